// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODE_H
#define QUORL_NODE_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/HostEditorNotifier.h>
#include <quorl/Namable.h>
#include <quorl/PortNotification.h>
#include <quorl/ReferenceCounted.h>

#include <array>

namespace Quorl {

/// @addtogroup model
/// @{

class Compound;
class Container;
class Metadata;
class Port;
class PortDataType;
class PortList;

/// One node of a network: a name, a node type name, owning lists of inputs and
/// outputs, the compound it sits in, the container it was made for and, for a
/// compound node, the compound it owns. It is the owner its ports ask before
/// every change (the base allows everything) and a notifier for editors.
/// Hosts derive from it to refuse changes or supply default values.
///
/// A node with typed ports, in the compound of a document's root node:
/// @snippet ReferenceSnippets.cpp node
class QUORL_API Node : public ReferenceCounted, public Namable, public PortNotification, public HostEditorNotifier {
public:
    /// Empty name and type name, empty port lists, no parent or owned compound,
    /// and a new random id. `container` (null allowed) is kept as a plain
    /// pointer, not owned.
    explicit Node(Container* container);
    Node(const Node&) = delete;

    /// A new node in a handle, named through setName unless `name` is null.
    static const AddRefWrapper<Node> createNew(Container* container, const char* name);

    /// The owning list of inputs (IO type kPortInput); its parent is this node.
    PortList& inputs();
    /// The owning list of outputs (IO type kPortOutput); its parent is this node.
    PortList& outputs();
    /// The container given at construction (not owned; possibly null).
    Container* getContainer() const;
    /// The compound whose node list holds this node, null if none; a list that
    /// removes the node does not reset it, but the compound's destruction does,
    /// so it never points to a destroyed compound.
    AddRefWrapper<Compound> getParentCompound() const;

    /// True when the node owns a compound.
    virtual bool isCompound();
    /// The owned compound, null if none.
    virtual AddRefWrapper<Compound> getAsCompound();
    /// The names of the node chain from the topmost ancestor down, joined by ".":
    /// a root node named `R` has the path `R`, its child `x` the path `R.x`. Empty
    /// only for an unnamed node without parent compound.
    virtual Namable getFullPathName();

    /// @name Identity
    /// Every node has an id that stays with it through renames, moves into
    /// other compounds, collapsing and saving: a UUID text of 36 lowercase
    /// characters ("0f8fad5b-d9cb-469f-a165-70867728950e"). A new node gets a
    /// random one (RFC 4122 version 4). Ids are not checked for uniqueness;
    /// checkNetwork reports two nodes of one network that share one.
    /// @{

    /// Characters of an id, without the terminating null.
    static constexpr int kIdLength = 36;
    /// The id. The text stays valid, and reads the current id, for as long as
    /// the node lives. Making it the first time keeps its 37 bytes aside for
    /// that, so code that reads the ids of many nodes uses getIdText instead.
    const char* getId() const;
    /// The id in a value of its own, null-terminated; nothing is kept.
    std::array<char, kIdLength + 1> getIdText() const;
    /// Gives the node the id `id`, as readers and hosts that keep ids do. No
    /// owner hook is asked.
    /// @return false, changing nothing, unless `id` is a UUID text in canonical
    /// lowercase form: 36 characters, hexadecimal digits 0-9 and a-f, with
    /// hyphens at positions 8, 13, 18 and 23 (any version is taken).
    bool setId(const char* id);
    /// @}

    /// The node type name, empty at first.
    virtual const char* getNodeTypeName() const;
    /// Replaces the node type name; `name` must not be null.
    virtual void setNodeTypeName(const char* name);
    /// Renames the node; nothing is asked. A null name does nothing.
    void setName(const char* name) override;
    /// Appends `text` to the name; nothing is asked. A null text does nothing.
    void appendString(const char* text) override;

    /// @name What the library itself calls
    /// Bookkeeping that keeps the network consistent. A host that calls these
    /// directly keeps the consistency rules itself.
    /// @{

    /// Stores the pointer and nothing else; node lists call it.
    void setParentCompound(Compound* compound);
    /// Takes `other`'s name (through setName), shares its port lists and owned
    /// compound, and copies its parent compound, container and type name; the
    /// count, the id and the editor registrations stay. The shared lists keep reporting
    /// to `other`, which must outlive this node's use of them.
    virtual const Node& operator=(const Node& other);
    /// Ends, at both ends and asking nobody, every connection between a port of
    /// this node or of anything inside its compound (at every depth) and a port
    /// outside them; connections among those ports stay. NodeList::remove calls
    /// it, so a node taken out of the network takes no connection with it.
    virtual void onThisNodeDeleted();
    /// @}

    /// Calls `fn(node, data)` for each node of the chain, the topmost ancestor
    /// first and this node last.
    void recurse_parent_first(void (*fn)(Node*, void*), void* data);

    /// The node's own metadata, made at the first call; its changes are
    /// announced to this node's editors. Assignment of nodes leaves it as it is.
    Metadata& metadata();
    /// The node's metadata, or an empty map if none was made; makes nothing.
    const Metadata& metadata() const;

    /// @name Hooks to override
    /// The owner hooks this node's ports and port lists ask before each change
    /// (PortNotification says when each is asked and what its default is).
    /// Override one to refuse a change or to supply default values.
    /// @{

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
    /// The node's own getFullPathName(), so a port's path is the node's path, ".", its name.
    Namable onGetParentFullPathName() override;
    /// @}

protected:
    /// Releases the port lists and the owned compound; no editor is told. Its
    /// ports (also those taken out of its lists earlier) and owned compound that
    /// live on forget it: their parent and owner become null. A port destroyed
    /// with it leaves its peers' connection lists.
    ~Node() override;

    /// Makes `compound` the owned compound (a handle assignment); the Compound
    /// constructor calls it on its owner node.
    void setOwnedCompound(Compound* compound);

private:
    friend class Compound;
    friend struct NodeIdAccess;
    // Reads the parent compound for the marks of connections across compound levels.
    friend struct CrossingMarks;
    // Puts the owned compound back as an edit journal replays a change.
    friend struct ModelRestore;

    /// Clears the parent compound if it is `compound`, which is being destroyed.
    void forgetParentCompound(const Compound* compound);

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
