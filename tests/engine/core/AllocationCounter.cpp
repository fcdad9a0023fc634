#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every plain, array and nothrow form of new and delete is replaced together: a form left to the
// library (or to a sanitizer's allocator) would free with another allocator than it allocated.
namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};

void* counted_malloc(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* counted_new(std::size_t size) {
    if (void* memory = counted_malloc(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_malloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_malloc(size); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace zk::test {

AllocationCounter::AllocationCounter() {
    allocations.store(0, std::memory_order_relaxed);
    counting.store(true, std::memory_order_relaxed);
}

AllocationCounter::~AllocationCounter() {
    counting.store(false, std::memory_order_relaxed);
}

std::size_t AllocationCounter::count() const {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace zk::test
