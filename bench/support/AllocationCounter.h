#pragma once

namespace test {

// The number of allocations through operator new so far. A program that calls it links in the counting
// operator new and delete that replace the standard ones; other programs keep the standard ones.
long long AllocationCount();

}  // namespace test
