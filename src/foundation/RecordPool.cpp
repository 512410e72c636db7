// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "foundation/RecordPool.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// A class keeps this much in slabs, empty or not, so that a host that builds
// and drops small networks over and over does not take fresh memory each
// time. A class that holds more than twice as much sweeps its slabs once at
// most a quarter of its blocks are in use.
constexpr std::size_t kReservedBytes = 256 * 1024;

// Beyond its own reserve, a sweeping class keeps empty slabs while all the
// classes together keep no more than this many bytes of them: a network of
// ten thousand nodes built again after it went finds its memory still there,
// while one of millions gives back all but this (and what the system
// allocator keeps).
constexpr std::size_t kSharedReserveBytes = 8 * 1024 * 1024;

// The empty slabs that the classes kept, beyond their own reserve, at their
// last sweep (an upper bound: blocks handed out since then are not told).
std::size_t g_sharedReserveUsed = 0;

// The system allocator may keep memory that is given back to it in the middle
// of its heap, where a small block that lives on below the top keeps it from
// shrinking. Once slabs worth this much have gone, or once more has gone since
// the last time than all classes still hold (the end of a network's
// teardown), it is asked to hand the free pages to the system.
constexpr std::size_t kTrimmedBytes = 32 * 1024 * 1024;

// Bytes of the slabs of all classes.
std::size_t g_heldBytes = 0;

void slabsGone(std::size_t bytes) noexcept
{
    static std::size_t gone = 0;
    gone += bytes;
    if (gone == 0 || (gone < kTrimmedBytes && gone < g_heldBytes))
        return;
    gone = 0;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The blocks of one size class.
class SizeClass {
public:
    void* allocate(std::size_t blockSize)
    {
        ++m_live;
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

    void release(void* block, std::size_t blockSize) noexcept
    {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = m_free;
        m_free = freed;
        --m_live;
        if (m_live * blockSize < m_sweepBelow)
            sweep(blockSize);
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    // Each slab starts with this header, which links the slabs of a class so
    // that they need no list of their own; its blocks follow it.
    struct SlabHeader {
        SlabHeader* next;
        std::size_t bytes;
    };

    // A slab as a sweep sees it.
    struct Slab {
        char* begin;
        std::size_t bytes;
        std::size_t freeBlocks;
        bool released;
        SlabHeader* header() const { return reinterpret_cast<SlabHeader*>(begin); }
    };

    // A slab is its header and a whole number of blocks, so that none of it
    // is left over.
    void addSlab(std::size_t blockSize)
    {
        const std::size_t wanted = std::clamp(m_held / kGrowthDivisor, kFirstSlabBytes, kLargestSlabBytes);
        const std::size_t bytes = sizeof(SlabHeader) + (wanted - sizeof(SlabHeader)) / blockSize * blockSize;
        auto* header = static_cast<SlabHeader*>(::operator new(bytes));
        *header = {m_slabs, bytes};
        m_slabs = header;
        m_next = reinterpret_cast<char*>(header + 1);
        m_end = reinterpret_cast<char*>(header) + bytes;
        m_held += bytes;
        g_heldBytes += bytes;
        setSweepPoint();
    }

    static bool startsBefore(const Slab& left, const Slab& right) { return left.begin < right.begin; }

    // A class within twice its reserve does not sweep: what a sweep could give
    // back is not worth reading its free blocks.
    void setSweepPoint() { m_sweepBelow = m_held > 2 * kReservedBytes ? m_held / 4 : 0; }

    // Gives back every slab whose blocks are all free, so that a process that
    // let go of a large network gets its memory back. The free list is read
    // twice, each block placed in its slab by binary search: once to count
    // the free blocks of each slab, once to make the list again from the
    // blocks of the slabs kept. Nothing but the list of slabs is made, so a
    // sweep asks for little memory however many blocks are free; one that
    // cannot get even that leaves everything as it is.
    void sweep(std::size_t blockSize) noexcept
    {
        std::size_t givenBack = 0;
        try {
            std::vector<Slab> slabs;
            for (SlabHeader* header = m_slabs; header; header = header->next)
                slabs.push_back({reinterpret_cast<char*>(header), header->bytes, 0, false});
            std::sort(slabs.begin(), slabs.end(), startsBefore);
            // Blocks freed one after another mostly share a slab: the slab of
            // the previous block is tried before the search.
            auto slab = slabs.begin();
            const auto slabOf = [&slabs, &slab](char* address) {
                if (address < slab->begin || address >= slab->begin + slab->bytes)
                    slab = std::prev(
                        std::upper_bound(slabs.begin(), slabs.end(), Slab{address, 0, 0, false}, startsBefore));
                return slab;
            };
            for (FreeBlock* block = m_free; block; block = block->next)
                ++slabOf(reinterpret_cast<char*>(block))->freeBlocks;
            // The newest slab's unused end was never handed out.
            const auto isEmpty = [this, blockSize](const Slab& slab) {
                const bool newest = m_end == slab.begin + slab.bytes;
                const std::size_t unused = newest ? static_cast<std::size_t>(m_end - m_next) : 0;
                return sizeof(SlabHeader) + slab.freeBlocks * blockSize + unused == slab.bytes;
            };
            // Slabs in use are kept; empty ones fill the class's reserve, then
            // the shared one, and the rest go.
            g_sharedReserveUsed -= m_sharedReserve;
            m_sharedReserve = 0;
            std::size_t kept = 0;
            for (Slab& slab : slabs) {
                slab.released = isEmpty(slab);
                if (!slab.released)
                    kept += slab.bytes;
            }
            for (Slab& slab : slabs) {
                if (!slab.released)
                    continue;
                if (kept < kReservedBytes) {
                    kept += slab.bytes;
                } else if (g_sharedReserveUsed + slab.bytes <= kSharedReserveBytes) {
                    g_sharedReserveUsed += slab.bytes;
                    m_sharedReserve += slab.bytes;
                } else {
                    continue;
                }
                slab.released = false;
            }
            // The blocks of the slabs kept stay in the list, in their order.
            FreeBlock** tail = &m_free;
            for (FreeBlock* block = m_free; block;) {
                FreeBlock* next = block->next;
                if (!slabOf(reinterpret_cast<char*>(block))->released) {
                    *tail = block;
                    tail = &block->next;
                }
                block = next;
            }
            *tail = nullptr;
            m_slabs = nullptr;
            for (auto index = slabs.size(); index-- > 0;) {
                const Slab& each = slabs[index];
                if (!each.released) {
                    each.header()->next = m_slabs;
                    m_slabs = each.header();
                    continue;
                }
                if (m_end == each.begin + each.bytes)
                    m_next = m_end = nullptr;
                m_held -= each.bytes;
                g_heldBytes -= each.bytes;
                givenBack += each.bytes;
                ::operator delete(each.begin);
            }
        } catch (const std::bad_alloc&) {
        }
        slabsGone(givenBack);
        // A sweep reads every free block, so the next one waits until three
        // quarters of what is in use now have gone too: taking a network down
        // costs a few readings of its blocks, however large it was.
        setSweepPoint();
        m_sweepBelow = std::min(m_sweepBelow, m_live * blockSize / 4);
    }

    FreeBlock* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_held = 0;          // bytes of all slabs taken
    std::size_t m_live = 0;          // blocks handed out and not given back
    std::size_t m_sweepBelow = 0;    // a release that leaves fewer bytes in use sweeps
    std::size_t m_sharedReserve = 0; // empty slabs kept at the last sweep beyond the class's reserve
    SlabHeader* m_slabs = nullptr;   // newest first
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
    const std::size_t index = classIndex(size);
    sizeClasses()[index].release(block, (index + 1) * kGranule);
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
