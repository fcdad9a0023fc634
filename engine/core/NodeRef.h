// Non-owning handle to a node (or anything with a lifetime) that reads null once its target is freed.
#pragma once

#include <memory>

namespace zk {

template <class T>
class NodeRef {
public:
    NodeRef() = default;
    // Implicit so a ref can stand wherever the plain pointer would.
    NodeRef(T* target) : _target(target) {
        if (target != nullptr) {
            _alive = target->lifetime();
        }
    }

    T* get() const { return _alive.expired() ? nullptr : _target; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _alive;
};

}  // namespace zk
