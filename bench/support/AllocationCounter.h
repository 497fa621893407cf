#pragma once
// Counts heap allocations of the benchmark program. Linking this file replaces the global
// allocation functions with counting ones that forward to malloc/free.

class AllocationCounter {
public:
    static long long Count();
};
