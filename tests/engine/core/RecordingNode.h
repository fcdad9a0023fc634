// Node for tests: logs "name:hook" for every hook it gets, then runs that hook's callback if set.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zk::test {

class RecordingNode : public Node {
public:
    // The log is borrowed and must outlive the node, whose exit hook may write to it during
    // destruction. A null log turns recording off, but the callbacks still run.
    explicit RecordingNode(std::string name, std::vector<std::string>* log = nullptr)
        : Node(std::move(name)), _log(log) {}

    std::function<void()> on_enter;
    std::function<void()> on_ready;
    std::function<void()> on_exit;
    std::function<void(double)> on_process;
    std::function<void(double)> on_physics;

protected:
    void enter_tree() override { _record("enter", on_enter); }
    void ready() override { _record("ready", on_ready); }
    void exit_tree() override { _record("exit", on_exit); }
    void process(double delta) override {
        // The shared helper takes callbacks without arguments, so it only logs here, and the
        // callback that needs delta is called separately.
        _record("process", nullptr);
        if (on_process) {
            on_process(delta);
        }
    }
    void physics_process(double delta) override {
        _record("physics", nullptr);
        if (on_physics) {
            on_physics(delta);
        }
    }

private:
    // Logs before calling, so anything the callback writes comes after the node's own entry.
    void _record(const char* hook, const std::function<void()>& then) {
        if (_log != nullptr) {
            _log->push_back(name() + ":" + hook);
        }
        if (then) {
            then();
        }
    }

    std::vector<std::string>* _log;
};

}  // namespace zk::test
