// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// What a diff leaves allocated once it is gone, counted by the replaced global
// operator new of the benchmarks: it only reads the networks it compares, so
// it leaves nothing in them, in particular no connection list for a port
// that has none.

#include "CountingAllocator.h"
#include "NetworkEdits.h"

#include <quorl/NetworkDiff.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace QuorlTest;
using Quorl::NetworkDiff;
using QuorlBench::liveAllocations;

// Enough unconnected ports for lists made for them to need slabs of their own.
constexpr int kNodes = 5000;

TEST(DiffAllocations, ComparingUnconnectedNodesLeavesNothingInTheNetworks)
{
    const AddRefWrapper<Node> before = Node::createNew(nullptr, "root");
    Quorl::Compound::createNew(before, nullptr);
    for (int index = 0; index < kNodes; ++index)
        addNode(before, ("n" + std::to_string(index)).c_str(), {"x", "y"}, {"out"});
    const AddRefWrapper<Node> after = copyOf(before);
    nodeAt(after, "n7")->setName("renamed");

    const std::uint64_t live = liveAllocations();
    {
        NetworkDiff diff;
        const Quorl::StatusStr status = NetworkDiff::compare(before, after, &diff);
        ASSERT_FALSE(!status) << status.getErrorString();
        EXPECT_EQ(diff.size(), 1);
    }
    EXPECT_EQ(liveAllocations(), live);
}

} // namespace
