// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/NodeIdTexts.h"

#include <array>
#include <unordered_map>

namespace Quorl {

namespace {

using IdText = std::array<char, NodeId::kTextLength + 1>;

// The library is used from one thread, like the model objects themselves.
// Map nodes do not move, so a text handed out stays where it is. The map is
// never destroyed: nodes that static objects hold may go after it would.
std::unordered_map<const Node*, IdText>& keptTexts()
{
    static auto* texts = new std::unordered_map<const Node*, IdText>;
    return *texts;
}

} // namespace

const char* keptIdText(const Node& node, const NodeId& id)
{
    const auto [entry, made] = keptTexts().try_emplace(&node);
    if (made)
        id.format(entry->second.data());
    return entry->second.data();
}

void idTextChanged(const Node& node, const NodeId& id)
{
    std::unordered_map<const Node*, IdText>& texts = keptTexts();
    if (texts.empty())
        return;
    const auto entry = texts.find(&node);
    if (entry != texts.end())
        id.format(entry->second.data());
}

void forgetIdText(const Node& node)
{
    std::unordered_map<const Node*, IdText>& texts = keptTexts();
    if (!texts.empty())
        texts.erase(&node);
}

} // namespace Quorl
