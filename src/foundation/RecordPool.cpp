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
// Slabs grow from the first size to the last, so that a size class used by a
// few records costs little and one used by millions needs few slabs.
constexpr std::size_t kFirstSlabBytes = 1024;
constexpr std::size_t kLargestSlabBytes = 16 * 1024;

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

    void addSlab(std::size_t blockSize)
    {
        const std::size_t bytes = std::max(m_slabBytes, blockSize);
        m_next = static_cast<char*>(::operator new(bytes));
        m_end = m_next + bytes;
        m_slabBytes = std::min(m_slabBytes * 2, kLargestSlabBytes);
    }

    FreeBlock* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_slabBytes = kFirstSlabBytes;
};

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
