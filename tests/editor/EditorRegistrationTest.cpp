// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "editor/LoggingEditor.h"

#include <quorl/Compound.h>
#include <quorl/HostEditorNotifier.h>
#include <quorl/Node.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

// Registrations are kept on both sides. A side left pointing at a destroyed
// object shows up as an access to freed memory under the sanitizers, so these
// tests end by destroying both sides in the order that would reach a stale entry.

namespace {

void notify(Node& notifier)
{
    notifier.notifyNodeChange(kNodeChanged, AddRefWrapper<Compound>(), AddRefWrapper<Node>(&notifier));
}

} // namespace

TEST(EditorRegistration, RegisteringTwiceKeepsOneRegistrationOnBothSides)
{
    std::vector<std::string> calls;
    auto editor = std::make_unique<LoggingEditor>("E", calls);
    AddRefWrapper<Node> node = Node::createNew(nullptr, "N");

    node->registerEditor(editor.get());
    node->registerEditor(editor.get());
    notify(*node);
    EXPECT_EQ(calls, std::vector<std::string>{"E"});

    node->unregisterEditor(editor.get());
    notify(*node);
    EXPECT_EQ(calls.size(), 1u);

    // Had the editor listed the node twice, its destructor would reach the freed node.
    node = AddRefWrapper<Node>();
    editor.reset();
}

TEST(EditorRegistration, UnregisteringWhereNotRegisteredChangesNothing)
{
    std::vector<std::string> calls;
    auto editor = std::make_unique<LoggingEditor>("E", calls);
    AddRefWrapper<Node> registered = Node::createNew(nullptr, "N1");
    const AddRefWrapper<Node> stranger = Node::createNew(nullptr, "N2");
    registered->registerEditor(editor.get());

    stranger->unregisterEditor(editor.get());
    registered->unregisterEditor(nullptr);
    registered->registerEditor(nullptr);
    notify(*registered);
    notify(*stranger);
    EXPECT_EQ(calls, std::vector<std::string>{"E"});

    // The editor must still know about N1, or N1 would keep a destroyed editor.
    editor.reset();
    notify(*registered);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(EditorRegistration, DestroyedEditorLeavesEveryNotifier)
{
    std::vector<std::string> calls;
    auto gone = std::make_unique<LoggingEditor>("gone", calls);
    LoggingEditor stays("stays", calls);
    const AddRefWrapper<Node> notifiers[] = {Node::createNew(nullptr, "N1"), Node::createNew(nullptr, "N2"),
                                             Node::createNew(nullptr, "N3")};
    for (const AddRefWrapper<Node>& notifier : notifiers) {
        notifier->registerEditor(gone.get());
        notifier->registerEditor(&stays);
    }

    gone.reset();

    for (const AddRefWrapper<Node>& notifier : notifiers)
        notify(*notifier);
    EXPECT_EQ(calls, (std::vector<std::string>{"stays", "stays", "stays"}));
}

TEST(EditorRegistration, DestroyedNotifierLeavesEveryEditor)
{
    std::vector<std::string> calls;
    auto first = std::make_unique<LoggingEditor>("E1", calls);
    auto second = std::make_unique<LoggingEditor>("E2", calls);
    AddRefWrapper<Node> gone = Node::createNew(nullptr, "gone");
    AddRefWrapper<Node> stays = Node::createNew(nullptr, "stays");
    for (LoggingEditor* editor : {first.get(), second.get()}) {
        gone->registerEditor(editor);
        stays->registerEditor(editor);
    }

    gone = AddRefWrapper<Node>();
    first.reset(); // must unregister from `stays` only

    notify(*stays);
    EXPECT_EQ(calls, std::vector<std::string>{"E2"});
    stays = AddRefWrapper<Node>();
    second.reset();
}

// Leaving a notifier leaves a gap in its list, closed later: the order of
// delivery is that of registration, whatever left in between.
TEST(EditorRegistration, OrderOfRegistrationSurvivesManyDepartures)
{
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<LoggingEditor>> editors;
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    for (int index = 0; index < 8; ++index) {
        editors.push_back(std::make_unique<LoggingEditor>("E" + std::to_string(index), calls));
        node->registerEditor(editors.back().get());
    }
    for (int index : {1, 2, 4, 5, 6})
        node->unregisterEditor(editors[static_cast<std::size_t>(index)].get());
    editors[0].reset();
    node->registerEditor(editors[2].get());
    node->registerEditor(editors[3].get()); // already registered: keeps its place

    notify(*node);
    EXPECT_EQ(calls, (std::vector<std::string>{"E3", "E7", "E2"}));
}

// An editor watching many nodes: nodes going in any order leave the editor's
// list consistent, so that destroying it reaches only the nodes still there.
TEST(EditorRegistration, NodesLeavingAnEditorInAnyOrderKeepItsListExact)
{
    std::vector<std::string> calls;
    auto editor = std::make_unique<LoggingEditor>("E", calls);
    std::vector<AddRefWrapper<Node>> nodes;
    for (int index = 0; index < 64; ++index) {
        nodes.push_back(Node::createNew(nullptr, "N"));
        nodes.back()->registerEditor(editor.get());
    }
    for (std::size_t index = 0; index < nodes.size(); index += 3)
        nodes[index] = AddRefWrapper<Node>();
    for (std::size_t index = 1; index < nodes.size(); index += 3)
        nodes[index]->unregisterEditor(editor.get());

    for (const AddRefWrapper<Node>& node : nodes) {
        if (node)
            notify(*node);
    }
    EXPECT_EQ(calls.size(), 21u); // positions 2, 5, ..., 62
    editor.reset();
    for (const AddRefWrapper<Node>& node : nodes) {
        if (node)
            notify(*node);
    }
    EXPECT_EQ(calls.size(), 21u);
}
