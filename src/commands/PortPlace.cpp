// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "commands/PortPlace.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "model/NameLookup.h"

#include <cstdlib>
#include <vector>

namespace Quorl {

namespace {

// The list of `node` that the letter names, or null.
PortList* listOf(Node& node, char letter)
{
    AddRefWrapper<Compound> compound = node.getAsCompound();
    switch (letter) {
    case 'i':
        return &node.inputs();
    case 'o':
        return &node.outputs();
    case 'I':
        return compound ? &compound->innerInputs() : nullptr;
    case 'O':
        return compound ? &compound->innerOutputs() : nullptr;
    default:
        return nullptr;
    }
}

// Reads a count from `text` at `at`, moving past it; -1 if there is none.
int readPosition(const std::string& text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    // Nine digits at most keep the value within a 32-bit int, so 999999999 is read while a tenth
    // digit gives -1 instead of overflowing atoi. By then `at` has already moved past the digits.
    if (at == start || at - start > 9)
        return -1;
    return std::atoi(text.c_str() + start);
}

} // namespace

// Finds the port within its own node first, then climbs from that node to the root and writes the
// steps down in reverse. Returns an empty text when the port has no node, is in none of the node's
// lists, or the climb does not arrive at this container's root.
std::string placeOf(Container& container, const Port& port)
{
    const AddRefWrapper<Port> handle(const_cast<Port*>(&port));
    AddRefWrapper<Node> node = port.getParentNode();
    if (!node)
        return "";
    int portPosition = -1;
    char letter = 0;
    for (char candidate : {'i', 'o', 'I', 'O'}) {
        PortList* list = listOf(*node, candidate);
        // A null list, as for the inner letters on a node that is no compound, counts as not
        // found.
        portPosition = list ? list->findPort(handle) : -1;
        if (portPosition >= 0) {
            letter = candidate;
            break;
        }
    }
    if (!letter)
        return "";

    std::vector<int> nodePositions;
    const AddRefWrapper<Node> root = container.getRootNode();
    // The root adds no position, so a port of the root node itself gets a place such as ":i0".
    while (node != root) {
        AddRefWrapper<Compound> compound = node->getParentCompound();
        const int position = compound ? NameLookup::positionOf(compound->nodes(), *node) : -1;
        if (position < 0)
            return ""; // not in this container's network
        nodePositions.push_back(position);
        node = compound->getAsNode();
        if (!node)
            return "";
    }
    std::string place;
    // The climb collected the innermost position first: a node at 0 inside the node at 3 gives 0,
    // 3 and is written "3/0".
    for (auto position = nodePositions.rbegin(); position != nodePositions.rend(); ++position) {
        if (!place.empty())
            place += '/';
        place += std::to_string(*position);
    }
    place += ':';
    place += letter;
    place += std::to_string(portPosition);
    return place;
}

// Walks the text that placeOf writes. For "3/0:i1" it takes child 3 of the root, then child 0 of
// that, stops at the colon, picks the inputs and returns entry 1.
AddRefWrapper<Port> portAtPlace(Container& container, const std::string& place)
{
    AddRefWrapper<Node> node = container.getRootNode();
    std::size_t at = 0;
    while (node && at < place.size() && place[at] != ':') {
        const int position = readPosition(place, at);
        AddRefWrapper<Compound> compound = node->getAsCompound();
        // A failed read or a node without a compound makes `node` null, which also ends the loop
        // when no digit was consumed.
        node = position >= 0 && compound ? compound->nodes()[position] : AddRefWrapper<Node>();
        if (at < place.size() && place[at] == '/')
            ++at;
    }
    // Needs at least one character after the colon, which also turns away an empty place and one
    // without a colon.
    if (!node || at + 1 >= place.size())
        return AddRefWrapper<Port>();
    PortList* list = listOf(*node, place[at + 1]);
    at += 2;
    const int position = readPosition(place, at);
    // The number must end the text, so "3/0:i1x" gives null.
    if (!list || position < 0 || at != place.size())
        return AddRefWrapper<Port>();
    return (*list)[position];
}

} // namespace Quorl
