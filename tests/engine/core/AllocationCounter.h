// Counts heap allocations made while it is alive, to show a hot path allocates nothing.
// Works by replacing the global operators new and delete, in all their forms, for the whole test
// binary.
#pragma once

#include <cstddef>

namespace zk::test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const;
};

}  // namespace zk::test
