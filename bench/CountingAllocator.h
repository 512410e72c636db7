// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_BENCH_COUNTINGALLOCATOR_H
#define QUORL_BENCH_COUNTINGALLOCATOR_H

#include <cstdint>

namespace QuorlBench {

/// What the program has asked of the system allocator so far. Linking
/// CountingAllocator.cpp into a program replaces the global operator new and
/// delete with versions that count, so the library's allocations are seen too.
/// The counts depend only on the code, not on the machine or its load.
struct AllocationCount {
    std::uint64_t calls = 0; ///< calls to any form of operator new
    std::uint64_t bytes = 0; ///< bytes those calls asked for
};

AllocationCount allocationCount();

/// True in a build with AddressSanitizer, where the library's pools are
/// bypassed and every record is an allocation of its own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolsBypassed = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPoolsBypassed = true;
#else
inline constexpr bool kPoolsBypassed = false;
#endif
#else
inline constexpr bool kPoolsBypassed = false;
#endif

/// Allocations made and not yet freed.
std::uint64_t liveAllocations();

/// The allocations made between construction and a call of `since`.
class AllocationMeter {
public:
    AllocationMeter() : m_start(allocationCount()) {}
    AllocationCount since() const
    {
        const AllocationCount now = allocationCount();
        return {now.calls - m_start.calls, now.bytes - m_start.bytes};
    }

private:
    AllocationCount m_start;
};

} // namespace QuorlBench

#endif
