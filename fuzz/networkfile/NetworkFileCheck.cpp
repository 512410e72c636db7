// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "networkfile/NetworkFileCheck.h"

#include "networkfile/FragmentCheck.h"

#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>

#include <sstream>

namespace QuorlFuzz {

namespace {

// A factory without document: every data type name is accepted, so that more
// inputs get as far as the round trip.
Quorl::StatusStr load(const std::string& text, Quorl::AddRefWrapper<Quorl::Node>& root)
{
    Quorl::NetworkFactory factory(nullptr);
    std::istringstream in(text);
    return Quorl::NetworkReader::read(in, factory, &root);
}

Quorl::StatusStr save(const Quorl::AddRefWrapper<Quorl::Node>& root, std::string& text,
                      Quorl::NetworkWriter::Layout layout = Quorl::NetworkWriter::kIndented)
{
    std::ostringstream out;
    const Quorl::StatusStr status = Quorl::NetworkWriter::write(root, out, layout);
    text = out.str();
    return status;
}

} // namespace

std::string checkNetworkFile(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A clipboard fragment is the file format's too.
    if (text.find("quorl-fragment") != std::string::npos)
        return checkFragment(text);
    Quorl::AddRefWrapper<Quorl::Node> root;
    const Quorl::StatusStr read = load(text, root);
    // A text in memory can be read again, so every refusal names its line and column.
    if (!read)
        return std::string(read.getErrorString()).compare(0, 5, "line ") == 0
                   ? std::string()
                   : "the reader refused the input without its line and column: " +
                         std::string(read.getErrorString()).substr(0, 300);
    if (!root)
        return "the reader succeeded without a network";

    std::string first;
    Quorl::StatusStr status = save(root, first);
    if (!status)
        return std::string("a loaded network cannot be saved: ") + status.getErrorString();
    Quorl::AddRefWrapper<Quorl::Node> again;
    status = load(first, again);
    if (!status)
        return std::string("a saved network cannot be loaded: ") + status.getErrorString();
    std::string second;
    status = save(again, second);
    if (!status)
        return std::string("a reloaded network cannot be saved: ") + status.getErrorString();
    if (second != first)
        return "saving the reloaded network gives other bytes:\n" + first + "\n---\n" + second;

    // The compact layout holds the same network.
    std::string compact;
    status = save(again, compact, Quorl::NetworkWriter::kCompact);
    if (!status)
        return std::string("a reloaded network cannot be saved compact: ") + status.getErrorString();
    Quorl::AddRefWrapper<Quorl::Node> fromCompact;
    status = load(compact, fromCompact);
    if (!status)
        return std::string("a compact file cannot be loaded: ") + status.getErrorString();
    std::string third;
    status = save(fromCompact, third);
    if (!status || third != first)
        return "the compact file loads another network:\n" + first + "\n---\n" + third;
    return std::string();
}

} // namespace QuorlFuzz
