// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/ImageBuilder.h"

#include "diff/ChangeText.h"

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <array>
#include <utility>

namespace Quorl {

namespace {

using ChangeText::quoted;

// Turns a NetworkImage into live objects made by the factory, in three passes over the image. The
// first makes each node with its names, id, metadata and ports; the second puts nodes into their
// compounds; the third makes the connections. m_built runs parallel to the image's nodes, so child
// indices and port references of the image find their objects directly. A failure in the first two
// passes ends the build with a status that names the node's path, while a connection that cannot
// be made is noted and the build goes on.
struct Built {
    AddRefWrapper<Node> node;
    AddRefWrapper<Compound> compound;
    std::array<std::vector<AddRefWrapper<Port>>, 4> ports;
};

class Builder {
public:
    Builder(const NetworkImage& image, NetworkFactory& factory) : m_image(image), m_factory(factory) {}

    StatusStr build(std::size_t checkLoopsFrom, BuiltNetwork* out)
    {
        // Sized once up front, since buildNode and addPort hold references into m_built while they
        // work.
        m_built.resize(m_image.nodes.size());
        for (std::size_t i = 0; i < m_image.nodes.size(); ++i) {
            const std::string problem = buildNode(i);
            if (!problem.empty())
                return StatusStr((m_image.pathOf(static_cast<int>(i)) + ": " + problem).c_str());
        }
        // Each compound takes its nodes once they are whole, as a reader adds them.
        for (std::size_t i = m_image.nodes.size(); i-- > 0;) {
            // Running from the last index down fills a nested compound before it joins its parent,
            // provided the image lists parents before children. A node with children must be
            // flagged isCompound, because built.compound is set only then.
            for (const int child : m_image.nodes[i].children) {
                if (!m_built[i].compound->nodes().add(m_built[static_cast<std::size_t>(child)].node))
                    return StatusStr((m_image.pathOf(static_cast<int>(i)) + ": the compound refused the node " +
                                      quoted(m_image.nodes[static_cast<std::size_t>(child)].name))
                                         .c_str());
            }
        }
        for (std::size_t k = 0; k < m_image.connections.size(); ++k) {
            const AddRefWrapper<Port>& from = portOf(m_image.connections[k].from);
            const AddRefWrapper<Port>& to = portOf(m_image.connections[k].to);
            // The loop test sees the connections made so far, so the order matters. With
            // checkLoopsFrom at 5, connections 0 to 4 skip the test and those from 5 on take it
            // before addConnection is tried.
            const bool loop = k >= checkLoopsFrom && wouldCreateCycle(from, to);
            if (loop || !from->addConnection(to)) {
                // Both lists grow together, so loops[i] belongs to refused[i]; it is false when
                // the port itself refused.
                out->refused.push_back(k);
                out->loops.push_back(loop);
            }
        }
        // The root is the image's first node. An empty image yields an empty root and still the
        // plain success status.
        out->root = m_built.empty() ? AddRefWrapper<Node>() : m_built.front().node;
        return StatusStr();
    }

private:
    const AddRefWrapper<Port>& portOf(const PortRef& ref) const
    {
        // The indices are not checked here, so the image's references must name existing nodes and
        // ports.
        return m_built[static_cast<std::size_t>(ref.node)]
            .ports[static_cast<std::size_t>(ref.role)][static_cast<std::size_t>(ref.index)];
    }

    std::string buildNode(std::size_t i)
    {
        const NodeImage& image = m_image.nodes[i];
        Built& built = m_built[i];
        built.node = m_factory.createNode(image.name.c_str(), image.type.c_str());
        if (!built.node)
            return "the factory made no node";
        // Ports that were there already would stand before the image's own and shift their
        // positions, so a node that is not bare fails the build.
        if (built.node->inputs().size() > 0 || built.node->outputs().size() > 0 || built.node->isCompound())
            return "the factory made a node that has ports or a compound already";
        // A null name counts as empty, and the setter is called only where the factory left
        // something else. The type name below is handled the same way.
        if (image.name != (built.node->getName() ? built.node->getName() : ""))
            built.node->setName(image.name.c_str());
        if (image.type != (built.node->getNodeTypeName() ? built.node->getNodeTypeName() : ""))
            built.node->setNodeTypeName(image.type.c_str());
        if (!built.node->setId(image.id.data()))
            return "the id " + quoted(image.id.data()) + " is no node id";
        setMetadata(*built.node, image.metadata);
        if (image.isCompound) {
            built.compound = m_factory.createCompound(built.node);
            // Inner ports and children are added through built.compound later, so it has to be the
            // very compound the node reports.
            if (!built.compound || built.node->getAsCompound() != built.compound)
                return "the factory made no compound for the node";
            setMetadata(*built.compound, image.compoundMetadata);
        }
        // Pair by pair, the owner node's port first, as a compound port is made.
        for (const auto& [outer, inner] : {std::pair(PortListRole::Inputs, PortListRole::InnerInputs),
                                           std::pair(PortListRole::Outputs, PortListRole::InnerOutputs)}) {
            const PortImages& outerPorts = image.ports[static_cast<std::size_t>(outer)];
            const PortImages& innerPorts = image.ports[static_cast<std::size_t>(inner)];
            // The longer list sets the count. With three outer ports and one inner, the order is
            // outer 0, inner 0, outer 1, outer 2. Inner ports require that the node is a compound.
            for (std::size_t k = 0; k < std::max(outerPorts.size(), innerPorts.size()); ++k) {
                std::string problem = k < outerPorts.size() ? addPort(built, outer, outerPorts[k]) : std::string();
                if (problem.empty() && k < innerPorts.size())
                    problem = addPort(built, inner, innerPorts[k]);
                if (!problem.empty())
                    return problem;
            }
        }
        return std::string();
    }

    std::string addPort(Built& built, PortListRole role, const PortImage& image)
    {
        const AddRefWrapper<Port> port = Port::createNew(image.name.c_str(), listDirection(role));
        if (image.hasDataType) {
            const AddRefWrapper<PortDataType> type = m_factory.findDataType(image.dataType.c_str());
            if (!type)
                return "unknown data type " + quoted(image.dataType);
            port->setDataType(type);
        }
        PortList& list = role == PortListRole::Inputs        ? built.node->inputs()
                         : role == PortListRole::Outputs     ? built.node->outputs()
                         : role == PortListRole::InnerInputs ? built.compound->innerInputs()
                                                             : built.compound->innerOutputs();
        if (!list.add(port))
            return "the owner refused the port " + quoted(image.name);
        // The value is set once the port is in its list, and read back afterwards because that is
        // how a refusal shows.
        if (image.defaultValue != port->getPortDefaultValue()) {
            port->setPortDefaultValue(image.defaultValue.c_str());
            if (image.defaultValue != port->getPortDefaultValue())
                return "the owner refused the default value " + quoted(image.defaultValue) + " of the port " +
                       quoted(image.name);
        }
        port->hidePort(image.hidden);
        setMetadata(*port, image.metadata);
        // Ports are pushed in image order and a failure ends the build, so a position in this list
        // equals the image's port index, which portOf needs.
        built.ports[static_cast<std::size_t>(role)].push_back(port);
        return std::string();
    }

    // Only an object with metadata is asked for its map, which makes one.
    template <typename Owner>
    static void setMetadata(Owner& owner, const MetadataImage& image)
    {
        for (const auto& [key, value] : image)
            owner.metadata().set(key.c_str(), value);
    }

    const NetworkImage& m_image;
    NetworkFactory& m_factory;
    std::vector<Built> m_built;
};

} // namespace

StatusStr buildNetwork(const NetworkImage& image, NetworkFactory& factory, std::size_t checkLoopsFrom,
                       BuiltNetwork* built)
{
    return Builder(image, factory).build(checkLoopsFrom, built);
}

} // namespace Quorl
