#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace zk {
namespace {

// Hides an allocation's use from the optimiser, which may otherwise drop a new and its delete.
template <class T>
T* kept(T* p) {
    asm volatile("" : : "r"(p) : "memory");
    return p;
}

// Under AddressSanitizer a form left unreplaced allocates with the sanitizer and frees here,
// which it reports as a mismatch; std::stable_sort's buffer is such a nothrow allocation.
TEST(AllocationCounter, CountsEveryFormOfNewAndFreesEachWithItsPair) {
    std::vector<int> values(64);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>((i * 37) % 64);
    std::size_t counted = 0;
    {
        test::AllocationCounter allocations;
        delete kept(new int(1));
        delete[] kept(new int[4]);
        delete kept(new (std::nothrow) int(2));
        delete[] kept(new (std::nothrow) int[4]);
        std::stable_sort(values.begin(), values.end());
        counted = allocations.count();
    }
    EXPECT_GE(counted, 5u) << "four news and the sort's buffer";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

}  // namespace
}  // namespace zk
