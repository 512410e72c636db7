#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/PortNotification.h>

#include <cstring>
#include <string>

namespace Quorl {

namespace {

bool isPlainInput(const Port& port)
{
    return !port.isCompoundInternalPort() && port.getPortIOType() == kPortInput;
}

// The end whose owner decides about a new connection: the compound-internal end
// when exactly one is, else the output end, else `first`. Null when the rules
// would hand the decision back and forth for ever (two inner ports, two plain inputs).
Port* connectingEnd(Port& first, Port& second)
{
    if (first.isCompoundInternalPort() && second.isCompoundInternalPort())
        return nullptr;
    if (first.isCompoundInternalPort())
        return &first;
    if (second.isCompoundInternalPort())
        return &second;
    if (first.getPortIOType() == kPortOutput)
        return &first;
    return second.getPortIOType() == kPortOutput ? &second : nullptr;
}

// The end whose owner decides about removing a connection: `first` unless it is a
// plain input, then `second` unless that is a plain input too.
Port* disconnectingEnd(Port& first, Port& second)
{
    if (!isPlainInput(first))
        return &first;
    return isPlainInput(second) ? nullptr : &second;
}

} // namespace

struct Port::Impl {
    PortNotification* parent = nullptr;
    AddRefWrapper<PortList> connections = PortList::createNew();
    AddRefWrapper<PortDataType> dataType;
    std::string defaultValue;
    PortIOType ioType;
    bool hidden = false;
};

Port::Port(const char* name, PortIOType type) : m_impl(new Impl)
{
    m_impl->ioType = type;
    Namable::setName(name);
}

Port::~Port()
{
    delete m_impl;
}

const AddRefWrapper<Port> Port::createNew(const char* name, PortIOType type)
{
    return AddRefWrapper<Port>(new Port(name, type));
}

PortIOType Port::getPortIOType() const
{
    return m_impl->ioType;
}

PortNotification* Port::getParent() const
{
    return m_impl->parent;
}

void Port::setParent(PortNotification* parent)
{
    m_impl->parent = parent;
}

AddRefWrapper<Node> Port::getParentNode() const
{
    if (auto* node = dynamic_cast<Node*>(m_impl->parent))
        return AddRefWrapper<Node>(node);
    if (auto* compound = dynamic_cast<Compound*>(m_impl->parent))
        return compound->getAsNode();
    return AddRefWrapper<Node>();
}

AddRefWrapper<Compound> Port::getParentCompound() const
{
    return AddRefWrapper<Compound>(dynamic_cast<Compound*>(m_impl->parent));
}

bool Port::isCompoundInternalPort() const
{
    return dynamic_cast<Compound*>(m_impl->parent) != nullptr;
}

AddRefWrapper<PortDataType> Port::getDataType() const
{
    return m_impl->dataType;
}

bool Port::setDataType(const AddRefWrapper<PortDataType>& type)
{
    // Each question hands the owner a temporary handle, which keeps this port
    // alive while the owner runs.
    PortNotification* owner = m_impl->parent;
    if (owner && !owner->onPortSetDataType(AddRefWrapper<Port>(this), type))
        return false;
    m_impl->dataType = type;
    return true;
}

const char* Port::getPortDefaultValue()
{
    PortNotification* owner = m_impl->parent;
    if (owner) {
        if (const char* value = owner->onPortGetDefaultValue(AddRefWrapper<Port>(this)))
            return value;
    }
    return m_impl->defaultValue.c_str();
}

void Port::setPortDefaultValue(const char* value)
{
    if (!value)
        return;
    PortNotification* owner = m_impl->parent;
    if (owner && !owner->onPortSetDefaultValue(AddRefWrapper<Port>(this), value))
        return;
    m_impl->defaultValue = value;
}

bool Port::hidePort(bool hide)
{
    const bool previous = m_impl->hidden;
    m_impl->hidden = hide;
    return previous;
}

bool Port::isPortHidden() const
{
    return m_impl->hidden;
}

PortList& Port::connectedTo()
{
    return *m_impl->connections;
}

bool Port::isConnected() const
{
    return m_impl->connections->size() > 0;
}

bool Port::addConnection(const AddRefWrapper<Port>& other)
{
    if (!other)
        return false;
    const AddRefWrapper<Port> self(this);
    Port* initiator = connectingEnd(*this, *other);
    if (!initiator)
        return false;
    const AddRefWrapper<Port>& from = initiator == this ? self : other;
    const AddRefWrapper<Port>& to = initiator == this ? other : self;
    PortNotification* owner = from->getParent();
    if (owner && !owner->onPortAddConnection(from, to))
        return false;
    from->connectedTo().add(to);
    to->connectedTo().add(from);
    return true;
}

bool Port::removeConnection(const AddRefWrapper<Port>& other)
{
    if (!other)
        return false;
    const AddRefWrapper<Port> self(this);
    Port* initiator = disconnectingEnd(*this, *other);
    if (!initiator)
        return false;
    const AddRefWrapper<Port>& from = initiator == this ? self : other;
    const AddRefWrapper<Port>& to = initiator == this ? other : self;
    PortNotification* owner = from->getParent();
    if (owner && !owner->onPortRemoveConnection(from, to))
        return false;
    if (!from->connectedTo().remove(to))
        return false;
    return to->connectedTo().remove(from);
}

void Port::removeAllConnections()
{
    // An owner hook may drop the last outside reference to this port.
    const AddRefWrapper<Port> self(this);
    PortList& connections = connectedTo();
    for (int index = connections.size() - 1; index >= 0; --index) {
        // Removing a peer takes out all its entries, so lower indices may be gone.
        if (index < connections.size())
            removeConnection(connections[index]);
    }
}

void Port::onParentNodeDeleted()
{
    PortList& connections = connectedTo();
    for (int index = 0; index < connections.size(); ++index) {
        Port* peer = connections[index].get();
        // This port's own list stays as it is, also where it lists itself.
        if (peer != this)
            peer->removeFromConnectedList(this);
    }
}

Namable Port::getFullPathName() const
{
    if (!m_impl->parent)
        return Namable(getName());
    std::string path = m_impl->parent->onGetParentFullPathName().getName();
    path += '.';
    path += getName();
    return Namable(path.c_str());
}

void Port::setName(const char* name)
{
    if (!name || std::strcmp(name, getName()) == 0)
        return;
    PortNotification* owner = m_impl->parent;
    if (owner && !owner->onPortSetName(AddRefWrapper<Port>(this), name))
        return;
    Namable::setName(name);
}

void Port::removeFromConnectedList(Port* port)
{
    m_impl->connections->onPortDeleted(port);
}

} // namespace Quorl
