// A key drawn on the screen with its caption, lit while its input action is held: how the
// tutorial coach shows which keys to press.
#pragma once

#include "engine/ui/Control.h"

#include <memory>
#include <string>

namespace zk {

class KeyCap : public Control {
public:
    static constexpr Vec2 SIZE{64.0, 64.0};
    static constexpr int CAPTION_PX = 30;
    static constexpr double CORNER = 12.0;
    static constexpr double BORDER = 3.0;
    static constexpr Color IDLE_FILL{0.16, 0.17, 0.2, 0.95};

    explicit KeyCap(std::string name = "KeyCap");

    // An empty action is never lit.
    static std::unique_ptr<KeyCap> make(const std::string& caption, const std::string& action);

    bool pressed() const { return _pressed; }

    std::string action;
    std::string caption;

protected:
    // Follows the action once per rendered frame.
    void process(double delta) override;
    void draw() override;

private:
    bool _pressed = false;
};

}  // namespace zk
