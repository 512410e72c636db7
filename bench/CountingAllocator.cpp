// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Replaces every form of the global operator new and delete. The shared library
// resolves these symbols to the program's definitions, so its allocations are
// counted as well.

#include "CountingAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Counts allocations and releases on their way to the C library's allocator. The throwing forms of
// new reach allocate through allocateOrThrow, the nothrow forms call it directly, and the forms of
// delete end in release. The counters start as constant zeros, so allocations by static
// constructors before main are counted too. They are not reset; readers compare two readings
// instead.
std::uint64_t g_calls = 0;
std::uint64_t g_bytes = 0;
std::uint64_t g_frees = 0;

void release(void* memory)
{
    // Deleting null is allowed and matches no allocation, so counting it would make
    // liveAllocations too low.
    if (memory)
        ++g_frees;
    std::free(memory);
}

void* allocate(std::size_t size, std::size_t alignment)
{
    // Counts the request before it is served, with the size asked for and not the rounded one.
    ++g_calls;
    g_bytes += size;
    // malloc(0) may return null, which allocateOrThrow would take for a failure.
    if (size == 0)
        size = 1;
    // The forms without an alignment pass 0 and so end here.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    // Size 100 with alignment 64 becomes 128. free accepts this memory as it does malloc's, so
    // release needs no alignment.
    return std::aligned_alloc(alignment, rounded);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* memory = allocate(size, alignment);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

} // namespace

namespace QuorlBench {

AllocationCount allocationCount()
{
    return {g_calls, g_bytes};
}

std::uint64_t liveAllocations()
{
    // Memory taken straight from malloc appears in neither counter.
    return g_calls - g_frees;
}

} // namespace QuorlBench

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, 0);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, 0);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Passes null on to the caller; an exception leaving this noexcept function would end the
    // program.
    return allocate(size, 0);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, 0);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept
{
    release(memory);
}

void operator delete[](void* memory) noexcept
{
    release(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    release(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    release(memory);
}

// A new expression with std::nothrow calls this form when the constructor throws.
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    release(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    release(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept
{
    release(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept
{
    release(memory);
}

// The size and alignment only select the overload; free needs neither.
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    release(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    release(memory);
}

void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(memory);
}

void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(memory);
}
