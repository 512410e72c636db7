// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_COMPOUND_H
#define QUORL_COMPOUND_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/Namable.h>
#include <quorl/PortIOType.h>
#include <quorl/PortNotification.h>
#include <quorl/ReferenceCounted.h>
#include <quorl/StatusStr.h>

namespace Quorl {

/// @addtogroup model
/// @{

class Metadata;
class Node;
class NodeList;
class Port;
class PortDataType;
class PortList;

/// The sub-network inside its owner node: a node list and two inner port lists
/// that mirror the owner's inputs and outputs position by position. Inner inputs
/// report kPortOutput (they feed inner nodes) and inner outputs kPortInput. The
/// name and path are the owner node's; appendString still acts on a hidden name
/// of the compound's own. Hosts derive from it and override the hooks, whose
/// defaults allow every change and create nothing.
///
/// A compound node whose compound holds one node, fed through a port pair:
/// @snippet ReferenceSnippets.cpp compound
class QUORL_API Compound : public ReferenceCounted, public Namable, public PortNotification {
public:
    /// Creates the three lists and becomes the compound of `owner` (not null),
    /// which holds it by handle and releases the compound it had before. That
    /// compound leaves the network: every connection between a port inside it
    /// and one outside ends at both ends.
    explicit Compound(const AddRefWrapper<Node>& owner);
    Compound(const Compound&) = delete;

    /// A new compound for `owner`, renaming the owner to `name` unless it is null.
    static const AddRefWrapper<Compound> createNew(const AddRefWrapper<Node>& owner, const char* name);

    /// The node list; its parent compound is this compound.
    virtual NodeList& nodes();
    /// The inner inputs (IO type kPortOutput), paired by position with the owner's inputs.
    virtual PortList& innerInputs();
    /// The inner outputs (IO type kPortInput), paired by position with the owner's outputs.
    virtual PortList& innerOutputs();

    /// @name What the library itself calls
    /// Bookkeeping that keeps the network consistent. A host that calls it
    /// directly keeps the consistency rules itself.
    /// @{

    /// Renames the current owner node to `other`'s name, then shares `other`'s
    /// three lists and owner node; the count stays. The shared lists keep
    /// reporting to `other`, which must outlive this compound's use of them.
    virtual const Compound& operator=(const Compound& other);
    /// @}

    /// @name Hooks to override
    /// Asked by the node list and the commands; the defaults allow every change
    /// and create nothing.
    /// @{

    /// Asked by the node list before `node` joins; false refuses. Default: true.
    virtual bool onNodeAdd(const AddRefWrapper<Node>& node);
    /// Asked by the node list before `node` leaves; false refuses. Default: true.
    virtual bool onNodeRemove(const AddRefWrapper<Node>& node);
    /// A node made from a host-defined preset. Default: null.
    virtual AddRefWrapper<Node> createNodeFromPreset(const char* preset);
    /// A new compound whose owner node stands in this compound's node list; the
    /// create-compound command needs it. Default: null.
    virtual AddRefWrapper<Compound> createNewCompound(const char* name);
    /// Saves the compound to a host-defined target. Default: false.
    virtual bool saveAs(const char* target);
    /// @}

    /// Adds a port `name` to the owner's inputs (kPortInput) or outputs (any other
    /// type), then its inner counterpart; each list asks its owner. Returns the new
    /// inner port's position, or -1 with both sides unchanged if either is refused
    /// (a refused inner port takes the owner's port out again without asking).
    virtual int createCompoundPort(PortIOType type, const char* name, const AddRefWrapper<PortDataType>& dataType);
    /// Removes `innerPort` and the owner's port at the same position, inner side
    /// first, and takes both out of their peers' connection lists (asking nobody);
    /// returns the inner port's former position. Returns -1 with nothing changed
    /// for a null or non-inner port or a refusal (a refused owner-side removal
    /// puts the inner port back at its position without asking).
    virtual int deleteCompoundPort(AddRefWrapper<Port> innerPort);

    /// @name Hooks to override
    /// @{

    /// Links two host-defined ports. Default: false.
    virtual bool createLinkedPort(const char* first, const char* second, const AddRefWrapper<PortDataType>& dataType);
    /// The name of this kind of compound. Default: "Compound".
    virtual const char* getSpecializedCompoundTypeName();
    /// @}

    /// The owner node, null if there is none or it has been destroyed.
    AddRefWrapper<Node> getAsNode() const;
    /// Maps an inner port to the owner's port at the same position and back;
    /// null for a port of neither list or a position the other side lacks.
    AddRefWrapper<Port> getReversePort(const AddRefWrapper<Port>& port);
    /// Removes the first node named `name` through the node list (which asks
    /// onNodeRemove) and returns it; null if there is none or it is refused.
    AddRefWrapper<Node> removeNode(const char* name);
    /// Calls `fn(node, data)` for each node from the root node down to the owner node.
    void recurse_parent_first(void (*fn)(Node*, void*), void* data);
    /// Connects `first`'s output `firstPort` to `second`'s input `secondPort`; the
    /// owner node stands for the inner inputs (as `first`) and inner outputs (as
    /// `second`). Fails with "Missing first node in makeConnection", "Missing second
    /// node in makeConnection", "Can't find port %s on %s in makeConnection" (port,
    /// node name) or, when the port layer refuses, "Can't connect %s to %s in
    /// makeConnection" (delivering and receiving port paths), as for the owner
    /// node on both sides, since two inner ports cannot be connected.
    StatusStr makeConnection(AddRefWrapper<Node> first, const char* firstPort, AddRefWrapper<Node> second,
                             const char* secondPort);
    /// Prints the compound, its ports, its nodes with their connections and every
    /// nested compound, depth first, line by line to the diagnostic handler
    /// (standard output unless setDiagnosticHandler chose another). Missing data
    /// types, parents and compound names print as the empty text, and a compound
    /// without owner node shows empty "Inputs" and "Outputs".
    void debugPrint();

    /// The compound's own metadata (not its owner node's), made at the first
    /// call; its changes are announced to the owner node's editors. Assignment
    /// of compounds leaves it as it is.
    Metadata& metadata();
    /// The compound's metadata, or an empty map if none was made; makes nothing.
    const Metadata& metadata() const;

    /// The owner node's name.
    const char* getName() const override;
    /// Renames the owner node.
    void setName(const char* name) override;

    /// @name Hooks to override
    /// @{

    // The owner hooks of the inner ports and inner port lists; PortNotification
    // says when each is asked and what its default is.
    bool onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override;
    bool onPortRemoveConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override;
    bool onPortSetDataType(const AddRefWrapper<Port>& port, const AddRefWrapper<PortDataType>& type) override;
    bool onPortListPortAdded(const PortList& list, const AddRefWrapper<Port>& port) override;
    bool onPortListPortRemoved(const PortList& list, const AddRefWrapper<Port>& port) override;
    bool onPortListPortMove(const PortList& list, int from, int to) override;
    void onPortListPortMoved(const PortList& list, int from, int to) override;
    const char* onPortGetDefaultValue(const AddRefWrapper<Port>& port) override;
    bool onPortSetDefaultValue(const AddRefWrapper<Port>& port, const char* value) override;
    bool onPortSetName(const AddRefWrapper<Port>& port, const char* name) override;
    /// The owner node's path, so an inner port has the path of the owner's port
    /// of the same name.
    Namable onGetParentFullPathName() override;
    /// @}

protected:
    /// Releases the node list and the inner output and input lists; the owner
    /// node is not told. Its nodes and inner ports that live on, also those taken
    /// out of its lists earlier, forget it: their parent becomes null. When the
    /// owner's destruction runs it, getAsNode() is already null.
    ~Compound() override;

private:
    friend class Node;
    // Reads whether anything ever stood inside, before walking up for add().
    friend class NodeList;
    // Marks the compounds whose edges connections cross.
    friend struct CrossingMarks;

    /// Clears the owner node if it is `owner`, which is being destroyed.
    void forgetOwner(const Node* owner);

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
