// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_SESSIONHOST_H
#define QUORL_FUZZ_SESSIONHOST_H

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/HostEditor.h>
#include <quorl/Node.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <cstdint>
#include <vector>

namespace QuorlFuzz {

using Quorl::AddRefWrapper;
using Quorl::Port;

/// Which owner hooks refuse, one bit per hook; hosts that refuse are what the
/// library's put-back paths exist for.
enum Refusal : std::uint32_t {
    kRefuseAddConnection = 1u << 0,
    kRefuseRemoveConnection = 1u << 1,
    kRefuseDataType = 1u << 2,
    kRefusePortAdded = 1u << 3,
    kRefusePortRemoved = 1u << 4,
    kRefusePortMove = 1u << 5,
    kRefuseDefaultValue = 1u << 6,
    kRefusePortName = 1u << 7,
    kRefuseNodeAdd = 1u << 8,
    kRefuseNodeRemove = 1u << 9,
};

/// What an owner does to the network while it is asked, before it answers, as
/// hosts that keep names unique, tidy up or react to a change do.
enum HookEdit : int {
    kEditNothing,
    kEditRename,         ///< renames the port (or node) asked about
    kEditRemoveOwnNode,  ///< takes its own node out of its compound
    kEditRemovePeerNode, ///< takes the other end's node (or the node asked about) out
    kEditConnect,        ///< makes the connection asked about itself
    kEditDisconnect,     ///< disconnects the port asked about from everything
    kEditAddPort,        ///< adds a port, or a compound port pair, to itself
    kEditRemovePort,     ///< removes the port asked about (a pair as a whole)
    kEditKinds
};

/// Shared by every host object of one session: undo runs with every hook
/// allowing and no hook editing, since a host that refuses or edits during an
/// undo cannot expect it to be exact; redo runs without edits too.
struct RefusalSwitch {
    bool suspended = false;
    bool editsSuspended = false;
    bool editing = false;    ///< an owner is editing now: the hooks it meets do not edit again
    std::uint64_t edits = 0; ///< edits the owners made, so a command can tell that its result is not its own
    std::vector<AddRefWrapper<Quorl::Node>> removed; ///< nodes the owners took out, held as a host would
};

/// The refusal mask of one host object, and the session's switch that
/// suspends it; the session's nodes and compounds answer their hooks from it.
class RefusingHooks {
public:
    explicit RefusingHooks(RefusalSwitch& refusals) : m_refusals(refusals) {}

    std::uint32_t refuse = 0;
    std::uint32_t editOn = 0; ///< the hooks (Refusal bits) at which the owner edits
    HookEdit edit = kEditNothing;

protected:
    /// Whether the hook with bit `hook` refuses now.
    bool refuses(std::uint32_t hook) const { return !m_refusals.suspended && (refuse & hook) != 0; }

    /// Runs the owner's edit if it edits at `hook`, then answers as refuses() does.
    /// `own` is the owner's node; `port` and `other` what the hook was asked about.
    bool answer(std::uint32_t hook, Quorl::Node* own, const AddRefWrapper<Port>& port,
                const AddRefWrapper<Port>& other = AddRefWrapper<Port>(),
                const AddRefWrapper<Quorl::Node>& node = AddRefWrapper<Quorl::Node>());

    RefusalSwitch& m_refusals;
};

/// A node whose port hooks refuse as its mask says.
class SessionNode : public Quorl::Node, public RefusingHooks {
public:
    SessionNode(Quorl::Container* container, RefusalSwitch& refusals);

    bool onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override;
    bool onPortRemoveConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override;
    bool onPortSetDataType(const AddRefWrapper<Port>& port, const AddRefWrapper<Quorl::PortDataType>& type) override;
    bool onPortListPortAdded(const Quorl::PortList& list, const AddRefWrapper<Port>& port) override;
    bool onPortListPortRemoved(const Quorl::PortList& list, const AddRefWrapper<Port>& port) override;
    bool onPortListPortMove(const Quorl::PortList& list, int from, int to) override;
    bool onPortSetDefaultValue(const AddRefWrapper<Port>& port, const char* value) override;
    bool onPortSetName(const AddRefWrapper<Port>& port, const char* name) override;
};

/// A compound whose hooks refuse as its mask says, and which makes new
/// compounds of its own kind in its node list, as a host's collapse needs.
class SessionCompound : public Quorl::Compound, public RefusingHooks {
public:
    SessionCompound(const AddRefWrapper<Quorl::Node>& owner, RefusalSwitch& refusals);

    AddRefWrapper<Quorl::Compound> createNewCompound(const char* name) override;
    bool onNodeAdd(const AddRefWrapper<Quorl::Node>& node) override;
    bool onNodeRemove(const AddRefWrapper<Quorl::Node>& node) override;
    bool onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override;
    bool onPortRemoveConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override;
    bool onPortListPortAdded(const Quorl::PortList& list, const AddRefWrapper<Port>& port) override;
    bool onPortListPortRemoved(const Quorl::PortList& list, const AddRefWrapper<Port>& port) override;
    bool onPortListPortMove(const Quorl::PortList& list, int from, int to) override;
    bool onPortSetName(const AddRefWrapper<Port>& port, const char* name) override;
};

/// The session's document: a root node "Root" with a session compound, and a
/// runtime that knows the data types "float" and "int".
class SessionDocument : public Quorl::Container {
public:
    SessionDocument();
    ~SessionDocument() override;

    AddRefWrapper<Quorl::Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Quorl::Runtime* getRuntime() override { return &runtime; }

    /// A new node of the session's kind, with a compound when `compound` is set.
    AddRefWrapper<Quorl::Node> makeNode(const char* name, bool compound);

    RefusalSwitch refusals;
    Quorl::Runtime runtime;
    AddRefWrapper<Quorl::Node> root;
};

/// An editor that, when called, registers or unregisters another editor with
/// the notifier that is delivering, as editors that open and close views do.
class SessionEditor : public Quorl::HostEditor {
public:
    /// What the editor does when called: nothing, register `other`, unregister
    /// `other` (which may be itself).
    enum Reaction { kNothing, kRegisterOther, kUnregisterOther };

    Reaction reaction = kNothing;
    SessionEditor* other = nullptr;
    Quorl::HostEditorNotifier** delivering = nullptr; ///< the notifier now delivering
    int calls = 0;

    void quorl_onConnectionChange(Quorl::ECnxChangeType type, const AddRefWrapper<Port>& first,
                                  const AddRefWrapper<Port>& second) override;
    void quorl_onCompoundConnectionChange(Quorl::ECnxChangeType type, const AddRefWrapper<Port>& first,
                                          const AddRefWrapper<Port>& second) override;
    void quorl_onCompoundPortChange(Quorl::ECompoundPortChangeType type, const AddRefWrapper<Port>& port) override;
    void quorl_onNodeChange(Quorl::ENodeChangeType type, const AddRefWrapper<Quorl::Compound>& compound,
                            const AddRefWrapper<Quorl::Node>& node) override;
    void quorl_onMetadataChange(Quorl::EMetadataChangeType type, const Quorl::Metadata& metadata,
                                const char* key) override;

private:
    void react();
};

} // namespace QuorlFuzz

#endif
