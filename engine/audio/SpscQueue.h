// A fixed ring that hands values from one thread to one other without a lock: one thread only
// pushes, the other only pops. Neither call waits or allocates, so the audio thread may pop.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>

namespace zk {

template <class T, std::size_t CAPACITY>
class SpscQueue {
    static_assert(std::has_single_bit(CAPACITY), "the ring's index wraps by mask");

public:
    // False, and nothing stored, when the ring is full.
    bool push(const T& value) {
        const std::size_t head = _head.load(std::memory_order_relaxed);
        if (head - _tail.load(std::memory_order_acquire) == CAPACITY) return false;
        _items[head & MASK] = value;
        _head.store(head + 1, std::memory_order_release);
        return true;
    }
    // False when empty.
    bool pop(T& out) {
        const std::size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail == _head.load(std::memory_order_acquire)) return false;
        out = _items[tail & MASK];
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::size_t MASK = CAPACITY - 1;

    std::array<T, CAPACITY> _items{};
    // Apart, so that the two threads do not share a cache line.
    alignas(64) std::atomic<std::size_t> _head{0};
    alignas(64) std::atomic<std::size_t> _tail{0};
};

}  // namespace zk
