// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "foundation/RecordPool.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#define QUORL_POOLS_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORL_POOLS_BYPASSED 1
#endif
#endif

namespace Quorl {

#ifndef QUORL_POOLS_BYPASSED

namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kClassCount = kLargestPooledBlock / kGranule;
// A size class's slabs grow with what it holds: each new slab adds about a
// thirty-second of it, from the first size to the last. The unused end of the
// newest slab then stays a small part of what a class holds, so a network of
// a thousand nodes wastes little, while one of millions, its records in
// slabs of the largest size, needs few calls to the system allocator and
// finds the records of one kind side by side.
constexpr std::size_t kFirstSlabBytes = 1024;
constexpr std::size_t kLargestSlabBytes = 16 * 1024;
constexpr std::size_t kGrowthDivisor = 32;

// The blocks of one size class.
class SizeClass {
public:
    void* allocate(std::size_t blockSize)
    {
        if (m_free) {
            FreeBlock* block = m_free;
            m_free = block->next;
            return block;
        }
        if (static_cast<std::size_t>(m_end - m_next) < blockSize)
            addSlab(blockSize);
        void* block = m_next;
        m_next += blockSize;
        return block;
    }

    void release(void* block) noexcept
    {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = m_free;
        m_free = freed;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    // A slab is a whole number of blocks, so that none of it is left over.
    void addSlab(std::size_t blockSize)
    {
        const std::size_t wanted = std::clamp(m_held / kGrowthDivisor, kFirstSlabBytes, kLargestSlabBytes);
        const std::size_t bytes = wanted / blockSize * blockSize;
        m_next = static_cast<char*>(::operator new(bytes));
        m_end = m_next + bytes;
        m_held += bytes;
    }

    FreeBlock* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_held = 0; // bytes of all slabs taken
};

static_assert(kFirstSlabBytes >= kLargestPooledBlock, "every block fits in a slab");

// The size classes live as long as the process: records may be freed by static
// destructors of the host that run after the library's own.
SizeClass* sizeClasses()
{
    static SizeClass* const classes = new SizeClass[kClassCount];
    return classes;
}

std::size_t classIndex(std::size_t size)
{
    return (std::max<std::size_t>(size, 1) + kGranule - 1) / kGranule - 1;
}

} // namespace

void* allocateBlock(std::size_t size)
{
    if (size > kLargestPooledBlock)
        return ::operator new(size);
    const std::size_t index = classIndex(size);
    return sizeClasses()[index].allocate((index + 1) * kGranule);
}

void releaseBlock(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size > kLargestPooledBlock) {
        ::operator delete(block);
        return;
    }
    sizeClasses()[classIndex(size)].release(block);
}

#else

void* allocateBlock(std::size_t size)
{
    return ::operator new(size);
}

void releaseBlock(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

#endif

} // namespace Quorl
