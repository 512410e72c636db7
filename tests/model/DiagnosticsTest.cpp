// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Diagnostics.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Quorl;

namespace {

// Checks that the library's messages go to the handler set with setDiagnosticHandler(), and to
// standard output while none is set. The fixture builds a small connected document whose failed
// removals, failed lookups and dumps produce the messages; collectLines() gathers them in lines,
// while captureStdout() catches what is printed instead. The handler is not tied to a document, so
// it outlasts a test unless it is reset.
class Document : public Container {
public:
    AddRefWrapper<Node> root = Node::createNew(this, "Root");
    AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);

    AddRefWrapper<Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }
};

std::string captureStdout(const std::function<void()>& action)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Root holds A (output "out") and B (input "in"), connected, so that the dump
// has port and connection lines.
class Diagnostics : public testing::Test {
protected:
    // addNode() runs while a and b are being initialized and reads doc, so doc has to be declared
    // before them.
    Document doc;
    AddRefWrapper<Node> a = addNode("A", nullptr, "out");
    AddRefWrapper<Node> b = addNode("B", "in", nullptr);
    std::vector<std::string> lines;

    void SetUp() override { a->outputs()["out"]->addConnection(b->inputs()["in"]); }
    // The handler from collectLines() holds a pointer to this fixture and must be gone before the
    // fixture is destroyed.
    void TearDown() override { setDiagnosticHandler(nullptr); }

    // A null input or output name leaves the node without that port.
    AddRefWrapper<Node> addNode(const char* name, const char* input, const char* output)
    {
        const AddRefWrapper<Node> node = Node::createNew(&doc, name);
        if (input)
            node->inputs().addPort(input, nullptr);
        if (output)
            node->outputs().addPort(output, nullptr);
        doc.top->nodes().add(node);
        return node;
    }

    void collectLines()
    {
        setDiagnosticHandler([this](const char* line) { lines.emplace_back(line); });
    }
};

} // namespace

TEST_F(Diagnostics, EachFixedLineReachesTheHandlerExactlyAsItIsPrinted)
{
    struct Case {
        const char* what;
        std::function<void()> trigger;
    };
    // Each trigger runs twice and has to give the same text both times, so none of them may change
    // the document. The first fails because A has no inputs; the second names one output for both
    // ends and fails before the null result pointers matter.
    const Case cases[] = {
        {"a port missing from a list", [&] { a->inputs().remove(b->inputs()["in"]); }},
        {"two outputs to connect", [&] { doc.findPortsForConnection("Root.A.out", "Root.A.out", nullptr, nullptr); }},
        {"the dump", [&] { doc.top->debugPrint(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No handler is set at this point, so this run yields the reference text.
        const std::string printed = captureStdout(c.trigger);
        ASSERT_FALSE(printed.empty());

        lines.clear();
        collectLines();
        EXPECT_EQ(captureStdout(c.trigger), "");
        // The next case needs standard output again for its reference run.
        setDiagnosticHandler(nullptr);

        // One call per line, each ending in its newline; together the printed text.
        std::string joined;
        for (const std::string& line : lines) {
            // The first newline must also be the last character; for a blank line "\n" both
            // positions are 0.
            EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
            joined += line;
        }
        EXPECT_EQ(joined, printed);
    }
}

TEST_F(Diagnostics, SettingReturnsThePreviousHandlerAndEmptyRestoresStandardOutput)
{
    std::string first;
    // The result is empty because no handler was set before.
    EXPECT_FALSE(setDiagnosticHandler([&](const char* line) { first += line; }));
    DiagnosticHandler previous = setDiagnosticHandler([](const char*) {});
    ASSERT_TRUE(previous);
    previous("given back\n");
    EXPECT_EQ(first, "given back\n");

    // What comes back is the handler that does nothing, which still counts as set.
    EXPECT_TRUE(setDiagnosticHandler(nullptr));
    EXPECT_EQ(captureStdout([&] { a->inputs().remove(b->inputs()["in"]); }),
              "Quorl::did not find a connection to remove to Root.B.in\n");
}

TEST_F(Diagnostics, AHandlerMayReplaceItselfWhileItRuns)
{
    std::string seenByFirst;
    // The text appended after the replacement shows that the running handler and its captures stay
    // alive until it returns. It sees just the first line of the dump; the blank line after it
    // already goes to the new handler.
    setDiagnosticHandler([&](const char* line) {
        seenByFirst += line;
        collectLines(); // replaces the handler that is running
        seenByFirst += "|still here";
    });
    doc.top->debugPrint();
    EXPECT_EQ(seenByFirst, "Quorl Compound \"Root\"\n|still here");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "\n");
}

TEST_F(Diagnostics, LongLinesArriveWhole)
{
    const std::string longName(600, 'n');
    b->inputs()["in"]->setName(longName.c_str());
    collectLines();
    // The port was renamed, so it is looked up by its new name. A has no inputs, and the message
    // carries all 600 characters in a single call.
    a->inputs().remove(b->inputs()[longName.c_str()]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Quorl::did not find a connection to remove to Root.B." + longName + "\n");
}
