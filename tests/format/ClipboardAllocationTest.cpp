// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// What copy and paste ask of the system allocator, counted by the replaced
// global operator new of the benchmarks: they cost what they copy, a small
// share of an allocation and under 1.6 kilobytes per node.

#include "CountingAllocator.h"

#include "format/FormatTestSupport.h"

#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;
using QuorlBench::AllocationCount;
using QuorlBench::AllocationMeter;

namespace {

constexpr int kNodes = 2000;

TEST(ClipboardAllocations, CopyAndPasteAskAShareOfAnAllocationAndUnderTwoKilobytesPerNode)
{
    if (QuorlBench::kPoolsBypassed)
        GTEST_SKIP() << "under AddressSanitizer every record is an allocation of its own";
    FormatDocument document;
    document.root = Node::createNew(&document, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(document.root, nullptr);
    std::vector<AddRefWrapper<Node>> nodes;
    for (int index = 0; index < kNodes; ++index) {
        nodes.push_back(document.addNode(top, ("N" + std::to_string(index)).c_str(), {"a", "b"}, {"out"}));
        if (index > 0) {
            nodes[index - 1]->outputs()[0]->addConnection(nodes[index]->inputs()[0]);
            nodes[index - 1]->outputs()[0]->addConnection(nodes[index]->inputs()[1]);
        }
    }

    const AllocationMeter copying;
    const std::string text = NetworkClipboard::copy(nodes);
    const AllocationCount copied = copying.since();
    ASSERT_FALSE(text.empty());
    EXPECT_LE(copied.calls, kNodes / 4);
    EXPECT_LE(copied.bytes, 1600u * kNodes);

    NetworkFactory factory(&document);
    std::vector<AddRefWrapper<Node>> pasted;
    const AllocationMeter pasting;
    const StatusStr status = NetworkClipboard::paste(text, top, factory, &pasted);
    const AllocationCount made = pasting.since();
    ASSERT_FALSE(!status) << status.getErrorString();
    ASSERT_EQ(pasted.size(), nodes.size());
    // The pasted nodes and ports come from the pools' slabs, which count in
    // full here: about 600 bytes a node of this shape, the rest is reading.
    EXPECT_LE(made.calls, kNodes / 4);
    EXPECT_LE(made.bytes, 1600u * kNodes);
}

} // namespace
