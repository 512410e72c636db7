// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "foundation/NameObservation.h"
#include "foundation/PooledText.h"
#include "foundation/RecordPool.h"
#include "model/CompoundImpl.h"
#include "model/CrossingMarks.h"
#include "model/EditRecorder.h"
#include "model/ForgetParent.h"
#include "model/LooseChildren.h"
#include "model/MetadataTable.h"
#include "model/ModelRestore.h"
#include "model/NameLookup.h"
#include "model/NetworkDetach.h"
#include "model/NodeId.h"
#include "model/NodeIdAccess.h"
#include "model/NodeIdIndex.h"
#include "model/NodeIdTexts.h"
#include "model/Pooled.h"
#include "model/PortListImpl.h"
#include "model/StructureEdits.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorl {

// Keeps one node's state (two port lists, an optional compound of its own, the compound it stands
// in, type name and id) and keeps the tables outside the node in step with it. A setter usually
// finds the edit recorder first, hands it the old value, and only then writes the field. Changes
// of parent or owned compound also count a structure edit, and a node or compound that joins marks
// the id index stale. Destruction runs the other way: the node is taken out of each outside table
// before its record is freed.
struct Node::Impl {
    AddRefWrapper<PortList> inputs = PortList::createNew();
    AddRefWrapper<PortList> outputs = PortList::createNew();
    // A plain pointer, unlike ownedCompound: a node holds the compound below it but not the one
    // above. forgetParentCompound clears it when that compound lets go.
    Compound* parentCompound = nullptr;
    AddRefWrapper<Compound> ownedCompound;
    Container* container = nullptr;
    PooledText typeName;
    NodeId id = NodeId::random();
};

// The reference points into the node's record, so it reads the new id after setId and ends with
// the node. A caller that needs the old value must copy it first.
const NodeId& NodeIdAccess::idOf(const Node& node)
{
    return node.m_impl->id;
}

Node::Node(Container* container) : m_impl(newRecord<Impl>())
{
    m_impl->container = container;
    PortListAccess::setOwner(*m_impl->inputs, this, OwnerKind::kNode);
    m_impl->inputs->setPortIOType(kPortInput);
    PortListAccess::setOwner(*m_impl->outputs, this, OwnerKind::kNode);
    m_impl->outputs->setPortIOType(kPortOutput);
}

Node::~Node()
{
    // What a step could bring back, the journal keeps alive: this node is no such piece.
    const NotRecording quiet;
    if (editRecordingWatched())
        forgetRecordersBelow(*this);
    // A host may keep handles to the node's compound or ports past the node.
    if (m_impl->ownedCompound) {
        // A compound that somebody else holds lives on as a piece of its own.
        if (m_impl->ownedCompound->getRefCount() > 1)
            disconnectFromOutside(portsCrossingOut(*m_impl->ownedCompound));
        m_impl->ownedCompound->forgetOwner(this);
    }
    forgetParent(*m_impl->inputs, this);
    forgetParent(*m_impl->outputs, this);
    releaseLoosePorts(this);
    noteSettledNode(*this);
    // Reads the id from m_impl to find the node's entries, so it has to run before deleteRecord.
    forgetIndexedNode(*this);
    forgetIdText(*this);
    MetadataTable::release(this);
    deleteRecord(m_impl);
}

const AddRefWrapper<Node> Node::createNew(Container* container, const char* name)
{
    const AddRefWrapper<Node> node = Pooled<Node>::createNew(container);
    if (name)
        node->setName(name);
    return node;
}

PortList& Node::inputs()
{
    return *m_impl->inputs;
}

PortList& Node::outputs()
{
    return *m_impl->outputs;
}

Container* Node::getContainer() const
{
    return m_impl->container;
}

AddRefWrapper<Compound> Node::getParentCompound() const
{
    return AddRefWrapper<Compound>(m_impl->parentCompound);
}

namespace {

// Whether any port of `node` has a connection, read without taking handles.
bool hasConnectedPort(Node& node)
{
    for (PortList* ports : {&node.inputs(), &node.outputs()}) {
        for (const Port* port : PortListAccess::entries(*ports)) {
            if (port->isConnected())
                return true;
        }
    }
    return false;
}

} // namespace

// The old parent stays in m_impl until the recorder and NameLookup have been told, since both are
// given it. Setting the same parent again skips them, but still counts an edit and, if not null,
// marks the id index stale.
void Node::setParentCompound(Compound* compound)
{
    if (compound != m_impl->parentCompound && editRecordingWatched()) {
        // The recorder of the compound being joined comes first. When that has none, or `compound`
        // is null because the node is leaving, the node's own recorder takes the step.
        EditRecorder* recorder = compound ? recorderOf(*compound) : nullptr;
        if (EditRecorder* found = recorder ? recorder : recorderOf(*this))
            found->nodeParentChanged(*this, m_impl->parentCompound);
        recordersMoving(*this, compound);
    }
    noteSettledNode(*this);
    StructureEdits::count();
    if (m_impl->parentCompound && compound != m_impl->parentCompound && NameObservation::marked(*this))
        NameLookup::nodeLeaving(*this, *m_impl->parentCompound);
    const bool moved = compound != m_impl->parentCompound;
    m_impl->parentCompound = compound;
    if (compound) {
        compound->m_impl->named = true;
        noteIdIndexStale();
    }
    // A node with neither a compound nor a connected port brings no connection that could cross a
    // compound's edge, so its move leaves the marks alone.
    if (moved && (m_impl->ownedCompound || hasConnectedPort(*this)))
        CrossingMarks::nodeMoved(*this);
}

bool Node::isCompound()
{
    return !m_impl->ownedCompound.isNull();
}

AddRefWrapper<Compound> Node::getAsCompound()
{
    return m_impl->ownedCompound;
}

// Giving the compound already held cuts no connection and records nothing. Null gives the compound
// up without marking the index stale: a lookup checks each hit's chain of owners, so nodes that
// left are refused anyway.
void Node::setOwnedCompound(Compound* compound)
{
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Make compound");
    // The compound given up leaves the network with everything inside it.
    if (m_impl->ownedCompound && m_impl->ownedCompound != compound)
        disconnectFromOutside(portsCrossingOut(*m_impl->ownedCompound));
    StructureEdits::count();
    if (recorder && m_impl->ownedCompound != compound)
        recorder->ownedCompoundChanged(*this, m_impl->ownedCompound);
    m_impl->ownedCompound = compound;
    if (compound)
        noteIdIndexStale();
}

// Exchanges the handles, so `other` comes back with the compound the node had and a second call
// undoes the first. It neither records a step nor ends connections.
void ModelRestore::swapOwnedCompound(Node& node, AddRefWrapper<Compound>& other)
{
    StructureEdits::count();
    std::swap(node.m_impl->ownedCompound, other);
    if (node.m_impl->ownedCompound)
        noteIdIndexStale();
}

Compound* CrossingMarks::parentOf(const Node& node)
{
    return node.m_impl->parentCompound;
}

void Node::forgetParentCompound(const Compound* compound)
{
    // A node that has since moved to another compound keeps its new parent.
    if (m_impl->parentCompound == compound) {
        if (editRecordingWatched())
            forgetRecordersBelow(*this);
        StructureEdits::count();
        if (NameObservation::marked(*this))
            NameLookup::nodeLeaving(*this, *m_impl->parentCompound);
        m_impl->parentCompound = nullptr;
    }
}

Namable Node::getFullPathName()
{
    std::string path;
    recurse_parent_first(
        [](Node* node, void* data) {
            std::string& text = *static_cast<std::string*>(data);
            text += '.';
            text += node->getName();
        },
        &path);
    // Each name is added with a dot before it, outermost first: nodes a, b and c give ".a.b.c",
    // and skipping one character leaves "a.b.c". A lone node without a name gives just ".", which
    // becomes an empty path.
    return Namable(path.size() <= 1 ? "" : path.c_str() + 1);
}

// The text belongs to the table of kept texts: the pointer holds until the node is destroyed, and
// setId rewrites what it points at. getIdText gives a copy that does not change.
const char* Node::getId() const
{
    return keptIdText(*this, m_impl->id);
}

std::array<char, Node::kIdLength + 1> Node::getIdText() const
{
    // format writes kTextLength characters and a null into an array sized by kIdLength, so the two
    // must agree.
    static_assert(kIdLength == NodeId::kTextLength, "one length of an id text");
    std::array<char, kIdLength + 1> text{};
    m_impl->id.format(text.data());
    return text;
}

// False means only that the text is null or not a canonical id; the node then keeps its id. The
// present id returns true before any change scope opens.
bool Node::setId(const char* id)
{
    const std::optional<NodeId> parsed = NodeId::parse(id);
    if (!parsed)
        return false;
    if (*parsed == m_impl->id)
        return true;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Set node id");
    // getIdText rather than getId, which would add a kept text for a node nobody asked about.
    if (recorder)
        recorder->nodeIdChanged(*this, getIdText().data());
    // A copy, because the index finds the entry to drop under the old id after the field is
    // overwritten.
    const NodeId previous = m_impl->id;
    m_impl->id = *parsed;
    noteIdChanged(*this, previous);
    idTextChanged(*this, *parsed);
    return true;
}

const char* Node::getNodeTypeName() const
{
    return m_impl->typeName.c_str();
}

void Node::setNodeTypeName(const char* name)
{
    if (!name)
        return;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Set node type");
    if (recorder && std::strcmp(name, m_impl->typeName.c_str()) != 0)
        recorder->nodeTypeNameChanged(*this, m_impl->typeName.c_str());
    m_impl->typeName.assign(name);
}

void Node::setName(const char* name)
{
    if (!name)
        return;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Rename node");
    if (recorder && std::strcmp(name, getName()) != 0)
        recorder->nodeRenamed(*this, getName());
    Namable::setName(name);
}

void Node::appendString(const char* text)
{
    if (!text)
        return;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Rename node");
    // Appending an empty text leaves the name as it is, so there is no step to record.
    if (recorder && *text)
        recorder->nodeRenamed(*this, getName());
    Namable::appendString(text);
}

// The node takes over the other's port lists, compounds, container and type name as shared handles
// and pointers, not as deep copies.
const Node& Node::operator=(const Node& other)
{
    Namable::operator=(other);
    // Take the new references before the old ones go: `other` may live inside
    // the compound this node gives up.
    Impl shared = *other.m_impl;
    // The id stays this node's own, so an assignment does not give two nodes one id.
    shared.id = m_impl->id;
    StructureEdits::count();
    // The lists this node gives up are no longer its own, and its renames
    // reach the compound it names now.
    if (m_impl->parentCompound && m_impl->parentCompound != shared.parentCompound && NameObservation::marked(*this))
        NameLookup::nodeLeaving(*this, *m_impl->parentCompound);
    if (m_impl->inputs != shared.inputs)
        NameLookup::dropIndex(*m_impl->inputs);
    if (m_impl->outputs != shared.outputs)
        NameLookup::dropIndex(*m_impl->outputs);
    if (editRecordingWatched())
        forgetAllRecorders();
    // `shared` now holds the old handles and releases them on return, when the node already stands
    // on the new ones.
    std::swap(shared, *m_impl);
    noteIdIndexStale();
    return *this;
}

// Covers the node's own ports and those inside its compound that reach out; connections wholly
// inside the leaving piece stay.
void Node::onThisNodeDeleted()
{
    disconnectFromOutside(portsReachingOut(*this));
}

void Node::recurse_parent_first(void (*fn)(Node*, void*), void* data)
{
    // Gathered first, so that a chain of any depth costs no stack.
    std::vector<Node*> chain{this};
    for (Compound* parent = m_impl->parentCompound; parent;) {
        Node* owner = parent->getAsNode().get();
        // A compound without an owner node ends the climb, so the chain starts at the topmost node
        // that can be reached.
        if (!owner)
            break;
        chain.push_back(owner);
        parent = owner->m_impl->parentCompound;
    }
    // Walked backwards: the topmost node is visited first and this node last.
    for (auto node = chain.rbegin(); node != chain.rend(); ++node)
        fn(*node, data);
}

Metadata& Node::metadata()
{
    return MetadataTable::of(*this);
}

const Metadata& Node::metadata() const
{
    return MetadataTable::peek(this);
}

// Like the other bool hooks below, it answers true whatever it is given and changes nothing in the
// node.
bool Node::onPortAddConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&)
{
    return true;
}

bool Node::onPortRemoveConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&)
{
    return true;
}

bool Node::onPortSetDataType(const AddRefWrapper<Port>&, const AddRefWrapper<PortDataType>&)
{
    return true;
}

bool Node::onPortListPortAdded(const PortList&, const AddRefWrapper<Port>&)
{
    return true;
}

bool Node::onPortListPortRemoved(const PortList&, const AddRefWrapper<Port>&)
{
    return true;
}

bool Node::onPortListPortMove(const PortList&, int, int)
{
    return true;
}

void Node::onPortListPortMoved(const PortList&, int, int) {}

const char* Node::onPortGetDefaultValue(const AddRefWrapper<Port>&)
{
    return nullptr;
}

bool Node::onPortSetDefaultValue(const AddRefWrapper<Port>&, const char*)
{
    return true;
}

bool Node::onPortSetName(const AddRefWrapper<Port>&, const char*)
{
    return true;
}

Namable Node::onGetParentFullPathName()
{
    return getFullPathName();
}

} // namespace Quorl
