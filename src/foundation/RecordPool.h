// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_RECORDPOOL_H
#define QUORL_RECORDPOOL_H

#include <cstddef>
#include <new>
#include <utility>

namespace Quorl {

/// Memory for the library's many small records (private records, names, short
/// lists). Blocks of up to kLargestPooledBlock bytes come from slabs shared by
/// all blocks of their size class, and a freed block is kept for the next one
/// of that class: a million nodes cost a few hundred calls to the system
/// allocator instead of tens of millions, and no block carries a header.
/// Larger blocks go to the system allocator. A size class that has come down
/// to a quarter of what it holds gives its empty slabs back, so that memory
/// freed by a large network goes back to the system. Single-threaded, as the
/// library is.
///
/// Under AddressSanitizer every block is its own allocation, so that its
/// checks see each record.
constexpr std::size_t kLargestPooledBlock = 256;

/// `size` bytes, aligned for any record of that size up to 8-byte alignment.
void* allocateBlock(std::size_t size);
/// Gives back a block that allocateBlock(size) returned; null does nothing.
void releaseBlock(void* block, std::size_t size) noexcept;

/// Makes and destroys records in pooled memory.
template <class T, class... Args>
T* newRecord(Args&&... args)
{
    static_assert(alignof(T) <= 8, "pooled blocks are aligned to 8 bytes");
    void* memory = allocateBlock(sizeof(T));
    return new (memory) T(std::forward<Args>(args)...);
}

template <class T>
void deleteRecord(T* record) noexcept
{
    if (!record)
        return;
    record->~T();
    releaseBlock(record, sizeof(T));
}

/// A standard allocator on the pools, for the vectors in the records.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(allocateBlock(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { releaseBlock(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const PoolAllocator<U>&) const noexcept
    {
        return false;
    }
};

} // namespace Quorl

#endif
