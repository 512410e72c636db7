// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/NetworkCheck.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quorl;
using testing::HasSubstr;

namespace {

// Root holds S, whose output feeds T and the compound node G; inside G the
// inner input x feeds A.
struct Network {
    // Member initializers run in declaration order and before the constructor body, so this type
    // and each owning node must stand above the compounds and ports made from them.
    AddRefWrapper<PortDataType> type = PortDataType::createNew("float");
    AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    AddRefWrapper<Node> s = Node::createNew(nullptr, "S");
    AddRefWrapper<Node> t = Node::createNew(nullptr, "T");
    AddRefWrapper<Node> g = Node::createNew(nullptr, "G");
    AddRefWrapper<Compound> inside = Compound::createNew(g, nullptr);
    AddRefWrapper<Node> a = Node::createNew(nullptr, "A");
    AddRefWrapper<Port> out = s->outputs().addPort("out", type);
    AddRefWrapper<Port> in = t->inputs().addPort("in", type);
    AddRefWrapper<Port> aIn = a->inputs().addPort("in", type);
    // Belongs to no node, so a walk from the root cannot reach it. The handle keeps it alive,
    // which makes a connection to it one to a live port outside the network.
    AddRefWrapper<Port> stray = Port::createNew("stray", kPortInput);
    // A bare address that owns nothing. The port it names is destroyed before the check runs, so
    // it may only be used to pick out the list entry and must not be dereferenced.
    Port* gone = nullptr;

    Network()
    {
        top->nodes().add(s);
        top->nodes().add(t);
        top->nodes().add(g);
        inside->nodes().add(a);
        // Creates x on both sides of G, as an outer input and the inner input paired with it. It
        // has to come before the connections below, which look up both by name.
        inside->createCompoundPort(kPortInput, "x", type);
        out->addConnection(in);
        out->addConnection(g->inputs()["x"]);
        inside->innerInputs()["x"]->addConnection(aIn);
    }
};

// One kind of damage: breakIt is applied to a sound network, and the check must then fail with the
// expected text.
struct BrokenNetwork {
    const char* what;
    std::function<void(Network&)> breakIt;
    // Matched as a substring, so it need not be the whole error string.
    const char* reported;
    // Puts right what the network's destruction would otherwise meet.
    std::function<void(Network&)> mend = [](Network&) {};
};

} // namespace

TEST(NetworkCheck, AcceptsASoundNetworkOfEveryDepth)
{
    Network net;
    net.out->addConnection(net.in);  // a doubled connection is recorded twice at both ends
    net.aIn->addConnection(net.out); // across levels
    // By now out has four entries to be matched at their peers: T's input twice, x of G once and
    // A's input once.
    const StatusStr status = checkNetwork(*net.root);
    // A status negates to true when it carries an error, so this expects success.
    EXPECT_FALSE(!status) << status.getErrorString();
}

TEST(NetworkCheck, ReportsTheFirstBrokenRuleWithThePathsInvolved)
{
    // Calling add on connectedTo() writes one end only, while addConnection records both. In the
    // multiplicity case the constructor gave each end one entry and the extra add makes it two at
    // T, hence 1 against 2.
    const BrokenNetwork cases[] = {
        {"one-sided connection", [](Network& n) { n.out->connectedTo().add(n.aIn); },
         "Root.S.out lists Root.G.A.in 1 time(s), but the peer lists it 0 time(s)",
         [](Network& n) { n.out->connectedTo().onPortDeleted(n.aIn.get()); }},
        {"multiplicity", [](Network& n) { n.in->connectedTo().add(n.out); },
         "Root.S.out lists Root.T.in 1 time(s), but the peer lists it 2 time(s)",
         [](Network& n) {
             // Both ends are cleared because the constructor's own connection stands there too;
             // clearing one would leave the other listing a peer that no longer lists it.
             n.in->connectedTo().onPortDeleted(n.out.get());
             n.out->connectedTo().onPortDeleted(n.in.get());
         }},
        {"peer of no network", [](Network& n) { n.out->addConnection(n.stray); },
         "Root.S.out lists a connection to a port that is not in this network"},
        {"destroyed peer",
         [](Network& n) {
             // Listed behind the library's back, so the port's destruction cannot take it out.
             const AddRefWrapper<Port> gone = Port::createNew("gone", kPortOutput);
             // Saved while the local handle still holds the port, which is destroyed when this
             // function returns.
             n.gone = gone.get();
             n.in->connectedTo().add(gone);
         },
         "Root.T.in lists a connection to a port that is not in this network",
         [](Network& n) { n.in->connectedTo().onPortDeleted(n.gone); }},
        {"pair count", [](Network& n) { n.g->inputs().addPort("extra", n.type); },
         "Root.G has 2 inputs but its compound 1 inner inputs"},
        {"pair name", [](Network& n) { n.inside->innerInputs()["x"]->setName("y"); },
         "Root.G inputs position 0: x is paired with the inner port y"},
        {"pair data type", [](Network& n) { n.g->inputs()["x"]->setDataType(PortDataType::createNew("int")); },
         "Root.G inputs position 0: x and its inner port differ in data type"},
        {"port parent", [](Network& n) { n.in->setParent(n.s.get()); },
         "Root.T holds in in its inputs, but the port names another parent"},
        {"port of another node", [](Network& n) { n.t->outputs().add(n.out); },
         "Root.S holds out in its outputs, but the port names another parent"},
        {"port of two lists", [](Network& n) { n.s->inputs().add(n.out); },
         "Root.S.out also stands in the outputs of Root.S"},
        {"node parent", [](Network& n) { n.a->setParentCompound(n.top.get()); },
         "A in Root.G names another parent compound"},
        {"node of another compound", [](Network& n) { n.inside->nodes().add(n.s); },
         "S in Root names another parent compound"},
        {"node listed twice", [](Network& n) { n.top->nodes().add(n.s); }, "S in Root stands more than once"},
        {"shared id",
         [](Network& n) {
             // S and A stand in different compounds, so this passes only if ids are compared
             // across the whole network. The error names A as the second holder.
             n.s->setId("0f8fad5b-d9cb-469f-a165-70867728950e");
             n.a->setId("0f8fad5b-d9cb-469f-a165-70867728950e");
         },
         "Root.G.A has the id 0f8fad5b-d9cb-469f-a165-70867728950e of Root.S"},
    };
    for (const BrokenNetwork& broken : cases) {
        SCOPED_TRACE(broken.what);
        // Built anew for each case, so no damage carries over to the next.
        Network net;
        broken.breakIt(net);
        const StatusStr status = checkNetwork(*net.root);
        // Ends the test if the damage goes unnoticed, since there would be no message to compare.
        // A wrong message only fails the expectation below, and the remaining cases still run.
        ASSERT_TRUE(!status);
        EXPECT_THAT(status.getErrorString(), HasSubstr(broken.reported));
        // Has to follow the check, which needs the damage in place, and precede the end of this
        // scope, where the network is destroyed.
        broken.mend(net);
    }
}
