// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_POOLEDTEXT_H
#define QUORL_POOLEDTEXT_H

#include "foundation/RecordPool.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace Quorl {

/// A text in one pooled block sized to it: its length, a flag for the owner's
/// use, then the characters and a terminating null.
struct TextBlock {
    std::uint32_t length : 31;
    std::uint32_t flag : 1;

    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    char* text() { return reinterpret_cast<char*>(this + 1); }

    /// A block holding `first` followed by `second`, with the flag clear; `Block`
    /// is TextBlock or a record that derives from it and adds no member.
    template <class Block = TextBlock>
    static Block* make(std::string_view first, std::string_view second = {})
    {
        static_assert(sizeof(Block) == sizeof(TextBlock), "the characters follow the header");
        const std::size_t length = first.size() + second.size();
        Block* block = new (allocateBlock(blockSize(length))) Block();
        block->length = static_cast<std::uint32_t>(length);
        block->flag = 0;
        // An empty view may have no characters at all to copy from.
        if (!first.empty())
            std::memcpy(block->text(), first.data(), first.size());
        if (!second.empty())
            std::memcpy(block->text() + first.size(), second.data(), second.size());
        block->text()[length] = '\0';
        return block;
    }

    static void release(TextBlock* block) noexcept
    {
        if (block)
            releaseBlock(block, blockSize(block->length));
    }

private:
    static std::size_t blockSize(std::size_t length) { return sizeof(TextBlock) + length + 1; }
};

/// An owned text, for values that are mostly empty: the empty text takes no block.
class PooledText {
public:
    PooledText() = default;
    PooledText(const PooledText& other);
    PooledText& operator=(const PooledText& other);
    ~PooledText();

    const char* c_str() const { return m_block ? m_block->text() : ""; }
    /// Stores a copy of `text`, which may be this text's own.
    void assign(const char* text);

private:
    TextBlock* m_block = nullptr;
};

} // namespace Quorl

#endif
