// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "foundation/PooledText.h"

namespace Quorl {

// Gives each non-empty text a block of its own, so copies never share one.
PooledText::PooledText(const PooledText& other) : m_block(other.m_block ? TextBlock::make(other.c_str()) : nullptr) {}

PooledText& PooledText::operator=(const PooledText& other)
{
    assign(other.c_str());
    return *this;
}

PooledText::~PooledText()
{
    TextBlock::release(m_block);
}

void PooledText::assign(const char* text)
{
    // Copied before the old block goes, which also makes self-assignment work.
    TextBlock* fresh = *text ? TextBlock::make(text) : nullptr;
    TextBlock::release(m_block);
    m_block = fresh;
}

} // namespace Quorl
