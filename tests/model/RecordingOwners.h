// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_RECORDINGOWNERS_H
#define QUORL_TESTS_RECORDINGOWNERS_H

// Owners that record every hook they are asked, with its arguments, and can be
// told to refuse any of them. A network built from them shows who was asked
// what, in which order, and what a refusal leaves behind.

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QuorlTest {

enum class Hook {
    AddConnection,
    RemoveConnection,
    SetDataType,
    PortAdded,
    PortRemoved,
    PortMove,
    PortMoved,
    GetDefaultValue,
    SetDefaultValue,
    SetName,
    NodeAdd,
    NodeRemove,
};

inline const char* hookName(Hook hook)
{
    static const char* const names[] = {
        "onPortAddConnection",   "onPortRemoveConnection", "onPortSetDataType",   "onPortListPortAdded",
        "onPortListPortRemoved", "onPortListPortMove",     "onPortListPortMoved", "onPortGetDefaultValue",
        "onPortSetDefaultValue", "onPortSetName",          "onNodeAdd",           "onNodeRemove",
    };
    return names[static_cast<int>(hook)];
}

inline void PrintTo(Hook hook, std::ostream* out)
{
    *out << hookName(hook);
}

// One question put to a recording owner. Fields a hook does not pass stay empty.
struct HookCall {
    Hook hook = Hook::AddConnection;
    const Quorl::PortNotification* owner = nullptr; // who was asked
    Quorl::Port* port = nullptr;                    // the port asked about; the initiating end
    Quorl::Port* other = nullptr;                   // the other end of a connection
    const Quorl::PortList* list = nullptr;
    Quorl::PortDataType* type = nullptr;
    Quorl::Node* node = nullptr;                   // onNodeAdd, onNodeRemove
    Quorl::PortNotification* portParent = nullptr; // the port's parent when asked
    Quorl::Compound* nodeParent = nullptr;         // the node's parent compound when asked
    int from = -1;
    int to = -1;
    std::string text; // a name or a value
};

// Shared by the owners of one network so the order of calls across owners shows.
struct HookLog {
    std::vector<HookCall> calls;
    int liveOwners = 0; // recording owners constructed and not yet destroyed

    std::vector<Hook> hooks() const
    {
        std::vector<Hook> result;
        for (const HookCall& call : calls)
            result.push_back(call.hook);
        return result;
    }
    int count(Hook hook) const
    {
        int n = 0;
        for (const HookCall& call : calls)
            n += call.hook == hook ? 1 : 0;
        return n;
    }
    void clear() { calls.clear(); }
};

// How one recording owner answers: the hooks in `refused` are refused, and
// `refuseWhen`, if set, refuses any further call it picks.
struct Answers {
    std::set<Hook> refused;
    std::function<bool(const HookCall&)> refuseWhen;
    const char* defaultValue = nullptr; // the answer of onPortGetDefaultValue
};

// The eleven port-owner hooks, recorded, on top of Node or Compound.
template <class Owner>
class Recording : public Owner {
public:
    template <class Arg>
    Recording(HookLog& hookLog, Arg&& arg) : Owner(std::forward<Arg>(arg)),
                                             log(hookLog)
    {
        ++log.liveOwners;
    }

    HookLog& log;
    Answers answers;

    bool onPortAddConnection(const Quorl::AddRefWrapper<Quorl::Port>& port,
                             const Quorl::AddRefWrapper<Quorl::Port>& other) override
    {
        return record(portCall(Hook::AddConnection, port, other));
    }
    bool onPortRemoveConnection(const Quorl::AddRefWrapper<Quorl::Port>& port,
                                const Quorl::AddRefWrapper<Quorl::Port>& other) override
    {
        return record(portCall(Hook::RemoveConnection, port, other));
    }
    bool onPortSetDataType(const Quorl::AddRefWrapper<Quorl::Port>& port,
                           const Quorl::AddRefWrapper<Quorl::PortDataType>& type) override
    {
        HookCall call = portCall(Hook::SetDataType, port);
        call.type = type.get();
        return record(call);
    }
    bool onPortListPortAdded(const Quorl::PortList& list, const Quorl::AddRefWrapper<Quorl::Port>& port) override
    {
        HookCall call = portCall(Hook::PortAdded, port);
        call.list = &list;
        return record(call);
    }
    bool onPortListPortRemoved(const Quorl::PortList& list, const Quorl::AddRefWrapper<Quorl::Port>& port) override
    {
        HookCall call = portCall(Hook::PortRemoved, port);
        call.list = &list;
        return record(call);
    }
    bool onPortListPortMove(const Quorl::PortList& list, int from, int to) override
    {
        return record(moveCall(Hook::PortMove, list, from, to));
    }
    void onPortListPortMoved(const Quorl::PortList& list, int from, int to) override
    {
        record(moveCall(Hook::PortMoved, list, from, to));
    }
    const char* onPortGetDefaultValue(const Quorl::AddRefWrapper<Quorl::Port>& port) override
    {
        record(portCall(Hook::GetDefaultValue, port));
        return answers.defaultValue;
    }
    bool onPortSetDefaultValue(const Quorl::AddRefWrapper<Quorl::Port>& port, const char* value) override
    {
        HookCall call = portCall(Hook::SetDefaultValue, port);
        call.text = value;
        return record(call);
    }
    bool onPortSetName(const Quorl::AddRefWrapper<Quorl::Port>& port, const char* name) override
    {
        HookCall call = portCall(Hook::SetName, port);
        call.text = name;
        return record(call);
    }

protected:
    ~Recording() override { --log.liveOwners; }

    bool record(HookCall call)
    {
        call.owner = this;
        log.calls.push_back(call);
        if (answers.refused.count(call.hook))
            return false;
        return !(answers.refuseWhen && answers.refuseWhen(call));
    }

private:
    static HookCall portCall(Hook hook, const Quorl::AddRefWrapper<Quorl::Port>& port,
                             const Quorl::AddRefWrapper<Quorl::Port>& other = Quorl::AddRefWrapper<Quorl::Port>())
    {
        HookCall call;
        call.hook = hook;
        call.port = port.get();
        call.other = other.get();
        call.portParent = port ? port->getParent() : nullptr;
        return call;
    }
    static HookCall moveCall(Hook hook, const Quorl::PortList& list, int from, int to)
    {
        HookCall call;
        call.hook = hook;
        call.list = &list;
        call.from = from;
        call.to = to;
        return call;
    }
};

class RecordingNode : public Recording<Quorl::Node> {
public:
    RecordingNode(HookLog& log, Quorl::Container* container) : Recording(log, container) {}
};

class RecordingCompound : public Recording<Quorl::Compound> {
public:
    RecordingCompound(HookLog& log, const Quorl::AddRefWrapper<Quorl::Node>& owner) : Recording(log, owner) {}

    bool onNodeAdd(const Quorl::AddRefWrapper<Quorl::Node>& node) override
    {
        return record(nodeCall(Hook::NodeAdd, node));
    }
    bool onNodeRemove(const Quorl::AddRefWrapper<Quorl::Node>& node) override
    {
        return record(nodeCall(Hook::NodeRemove, node));
    }

private:
    static HookCall nodeCall(Hook hook, const Quorl::AddRefWrapper<Quorl::Node>& node)
    {
        HookCall call;
        call.hook = hook;
        call.node = node.get();
        call.nodeParent = node->getParentCompound().get();
        return call;
    }
};

// The owner pointer a HookCall names for a node or a compound.
inline const Quorl::PortNotification* asOwner(const Quorl::Node* node)
{
    return node;
}
inline const Quorl::PortNotification* asOwner(const Quorl::Compound* compound)
{
    return compound;
}

// A recording node named `name` with the given ports, added to `parent`'s
// node list when `parent` is given.
inline Quorl::AddRefWrapper<RecordingNode> makeNode(HookLog& log, const char* name,
                                                    std::initializer_list<const char*> inputs = {},
                                                    std::initializer_list<const char*> outputs = {},
                                                    Quorl::Compound* parent = nullptr)
{
    Quorl::AddRefWrapper<RecordingNode> node(new RecordingNode(log, nullptr));
    node->setName(name);
    for (const char* input : inputs)
        node->inputs().addPort(input, Quorl::AddRefWrapper<Quorl::PortDataType>());
    for (const char* output : outputs)
        node->outputs().addPort(output, Quorl::AddRefWrapper<Quorl::PortDataType>());
    if (parent)
        parent->nodes().add(node);
    return node;
}

// A recording compound owned by `owner`.
inline Quorl::AddRefWrapper<RecordingCompound> makeCompound(HookLog& log,
                                                            const Quorl::AddRefWrapper<Quorl::Node>& owner)
{
    return Quorl::AddRefWrapper<RecordingCompound>(new RecordingCompound(log, owner));
}

// A small network of recording owners, with every kind of port end:
//
//   Root's compound holds A (outputs out, out2), B (inputs in, in2) and the
//   compound node Sub (input in, output out). Sub's compound has the inner
//   input and inner output of that pair and holds Inner (input i, output o).
//
// port() takes "Node.port" for a node's port and "Sub:in" / "Sub:out" for
// Sub's inner input and inner output. The log is cleared once it is built.
struct SampleNetwork {
    HookLog log; // first, so it outlives every owner
    Quorl::AddRefWrapper<RecordingNode> root;
    Quorl::AddRefWrapper<RecordingCompound> rootCompound;
    Quorl::AddRefWrapper<RecordingNode> a;
    Quorl::AddRefWrapper<RecordingNode> b;
    Quorl::AddRefWrapper<RecordingNode> sub;
    Quorl::AddRefWrapper<RecordingCompound> subCompound;
    Quorl::AddRefWrapper<RecordingNode> inner;

    SampleNetwork()
    {
        root = makeNode(log, "Root");
        rootCompound = makeCompound(log, root);
        a = makeNode(log, "A", {}, {"out", "out2"}, rootCompound.get());
        b = makeNode(log, "B", {"in", "in2"}, {}, rootCompound.get());
        sub = makeNode(log, "Sub", {}, {}, rootCompound.get());
        subCompound = makeCompound(log, sub);
        subCompound->createCompoundPort(Quorl::kPortInput, "in", Quorl::AddRefWrapper<Quorl::PortDataType>());
        subCompound->createCompoundPort(Quorl::kPortOutput, "out", Quorl::AddRefWrapper<Quorl::PortDataType>());
        inner = makeNode(log, "Inner", {"i"}, {"o"}, subCompound.get());
        log.clear();
    }

    Quorl::AddRefWrapper<Quorl::Port> port(const std::string& key) const
    {
        if (key == "Sub:in")
            return subCompound->innerInputs()["in"];
        if (key == "Sub:out")
            return subCompound->innerOutputs()["out"];
        const std::size_t dot = key.find('.');
        const Quorl::AddRefWrapper<RecordingNode> nodes[] = {a, b, sub, inner, root};
        for (const auto& node : nodes) {
            if (key.compare(0, dot, node->getName()) != 0)
                continue;
            const char* name = key.c_str() + dot + 1;
            const Quorl::AddRefWrapper<Quorl::Port> input = node->inputs()[name];
            return input ? input : node->outputs()[name];
        }
        return Quorl::AddRefWrapper<Quorl::Port>();
    }
};

// The entries of a port list, in order, for comparing whole lists.
inline std::vector<Quorl::Port*> entriesOf(const Quorl::PortList& list)
{
    std::vector<Quorl::Port*> entries;
    for (int index = 0; index < list.size(); ++index)
        entries.push_back(list[index].get());
    return entries;
}

// What `action` prints to standard output.
template <class Action>
std::string captureStdout(Action&& action)
{
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

} // namespace QuorlTest

#endif
