// Typed multicast event. Receivers run in connection order and may connect, disconnect or free
// things (the signal's own owner included) while it is being emitted. Single-threaded.
#pragma once

#include "engine/core/Connection.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zk {

// Anything that can tell observers when it dies, like a Node.
template <class T>
concept HasLifetime = requires(const T& owner) {
    { owner.lifetime() } -> std::convertible_to<std::weak_ptr<const void>>;
};

template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal();

    template <class Fn>
    Connection connect(Fn&& fn);
    // The receiver is never called once owner is freed, so it may capture owner freely.
    template <HasLifetime Owner, class Fn>
    Connection connect(const Owner* owner, Fn&& fn);

    // Receivers connected during an emit are first called by the next emit.
    void emit(Args... args);

    void disconnect_all();
    std::size_t connection_count() const;

private:
    struct Slot {
        std::function<void(Args...)> fn;
        std::weak_ptr<const void> owner;
        std::uint64_t id = 0;
        bool tracks_owner = false;
        bool connected = true;

        bool live() const { return connected && !(tracks_owner && owner.expired()); }
    };

    // Dead receivers are only marked while an emit runs and are swept out after the outermost one,
    // so emitting never allocates or shifts the list under a running receiver.
    class Slots final : public Connection::Source {
    public:
        // Boxed so that a receiver connected mid-emit cannot move the one that is running.
        std::vector<std::unique_ptr<Slot>> list;
        std::uint64_t next_id = 1;
        int emit_depth = 0;
        bool has_tombstones = false;

        void disconnect(std::uint64_t id) override {
            if (Slot* slot = find(id)) {
                slot->connected = false;
                has_tombstones = true;
                compact_if_idle();
            }
        }
        bool is_connected(std::uint64_t id) const override {
            const Slot* slot = find(id);
            return slot != nullptr && slot->live();
        }
        void disconnect_all() {
            for (auto& slot : list) {
                slot->connected = false;
            }
            has_tombstones = !list.empty();
            compact_if_idle();
        }
        void compact_if_idle() {
            if (emit_depth == 0 && has_tombstones) {
                std::erase_if(list, [](const std::unique_ptr<Slot>& slot) { return !slot->live(); });
                has_tombstones = false;
            }
        }

    private:
        // Ids grow with connection order and compaction keeps that order, so the list stays sorted.
        Slot* find(std::uint64_t id) const {
            const auto it = std::lower_bound(list.begin(), list.end(), id,
                                             [](const std::unique_ptr<Slot>& slot, std::uint64_t key) { return slot->id < key; });
            return it != list.end() && (*it)->id == id ? it->get() : nullptr;
        }
    };

    Connection _add(std::function<void(Args...)> fn, std::weak_ptr<const void> owner, bool tracks_owner);

    std::shared_ptr<Slots> _slots;  // made on first connect, so silent signals cost nothing
};

template <class... Args>
Signal<Args...>::~Signal() {
    // An emit still running on the list stops before the next receiver; handles see it as gone.
    if (_slots) {
        _slots->disconnect_all();
    }
}

template <class... Args>
template <class Fn>
Connection Signal<Args...>::connect(Fn&& fn) {
    return _add(std::function<void(Args...)>(std::forward<Fn>(fn)), {}, false);
}

template <class... Args>
template <HasLifetime Owner, class Fn>
Connection Signal<Args...>::connect(const Owner* owner, Fn&& fn) {
    if (owner == nullptr) {
        return connect(std::forward<Fn>(fn));
    }
    return _add(std::function<void(Args...)>(std::forward<Fn>(fn)), owner->lifetime(), true);
}

template <class... Args>
void Signal<Args...>::emit(Args... args) {
    if (!_slots) {
        return;
    }
    // Our own reference keeps the list alive even if a receiver destroys this signal.
    const std::shared_ptr<Slots> slots = _slots;
    ++slots->emit_depth;
    const std::size_t count = slots->list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = *slots->list[i];
        if (!slot.live()) {
            slots->has_tombstones = true;
            continue;
        }
        slot.fn(args...);
    }
    --slots->emit_depth;
    slots->compact_if_idle();
}

template <class... Args>
void Signal<Args...>::disconnect_all() {
    if (_slots) {
        _slots->disconnect_all();
    }
}

template <class... Args>
std::size_t Signal<Args...>::connection_count() const {
    if (!_slots) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(_slots->list.begin(), _slots->list.end(),
                                                  [](const std::unique_ptr<Slot>& slot) { return slot->live(); }));
}

template <class... Args>
Connection Signal<Args...>::_add(std::function<void(Args...)> fn, std::weak_ptr<const void> owner, bool tracks_owner) {
    if (!_slots) {
        _slots = std::make_shared<Slots>();
    }
    auto slot = std::make_unique<Slot>();
    slot->fn = std::move(fn);
    slot->owner = std::move(owner);
    slot->id = _slots->next_id++;
    slot->tracks_owner = tracks_owner;
    const std::uint64_t id = slot->id;
    _slots->list.push_back(std::move(slot));
    return Connection(_slots, id);
}

}  // namespace zk
