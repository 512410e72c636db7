// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "DotExport.h"

#include "PathLookup.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>

namespace QuorlShell {

namespace {

using Quorl::AddRefWrapper;

// Edge and type colours, given to the runtime's data types in their order.
const char* const kTypeColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
// Styles go with the colours, so that types stay apart in grey too.
const char* const kTypeStyles[] = {"solid", "dashed", "bold"};
constexpr const char* kUntypedColour = "#000000";
constexpr const char* kUnconnectedColour = "#a0a0a0";
constexpr const char* kCompoundPortFill = "#e8e8e8";

// A quoted DOT identifier. Backslashes are doubled so that a name ending in
// one cannot escape the closing quote.
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + "\"";
}

// Text inside an HTML-like label, where markup characters must be entities.
std::string htmlText(const std::string& text)
{
    std::string result;
    for (char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// The identifiers of a compound's two port tables and of the placeholder of an
// empty compound. Spaces cannot occur in node names, so these never clash
// with a node's path.
std::string inputsTable(Quorl::Node& owner)
{
    return pathOf(owner) + " inputs";
}

std::string outputsTable(Quorl::Node& owner)
{
    return pathOf(owner) + " outputs";
}

std::string emptyPlaceholder(Quorl::Node& owner)
{
    return pathOf(owner) + " empty";
}

bool isEmpty(Quorl::Compound& compound)
{
    return compound.nodes().size() == 0 && compound.innerInputs().size() == 0 && compound.innerOutputs().size() == 0;
}

class DotWriter {
public:
    DotWriter(std::ostream& out, Quorl::Runtime* runtime) : m_out(out), m_runtime(runtime) {}

    void writeGraph(Quorl::Node& root)
    {
        m_out << "digraph quorl {\n"
              << "    graph [rankdir=LR, fontname=\"Helvetica\"];\n"
              << "    node [shape=plaintext, fontname=\"Helvetica\", fontsize=10];\n"
              << "    edge [arrowsize=0.7];\n";
        writeLegend();
        writeCompoundBody(root, "    ");
        m_out << m_edges << "}\n";
    }

private:
    // The position of a data type in the runtime's list picks its colour and style.
    int typeIndex(const Quorl::Port& port) const
    {
        AddRefWrapper<Quorl::PortDataType> type = port.getDataType();
        if (!type || !m_runtime)
            return -1;
        for (int i = 0; i < m_runtime->getNumberOfPortDataTypes(); ++i) {
            if (m_runtime->getPortDataType(i) == type)
                return i;
        }
        return -1;
    }

    static const char* colourOf(int index)
    {
        return index < 0 ? kUntypedColour : kTypeColours[index % std::size(kTypeColours)];
    }

    static const char* styleOf(int index)
    {
        return index < 0 ? "solid" : kTypeStyles[(index / std::size(kTypeColours)) % std::size(kTypeStyles)];
    }

    // One line per data type in its colour, so that a reader can tell the edges apart.
    void writeLegend()
    {
        if (!m_runtime || m_runtime->getNumberOfPortDataTypes() == 0)
            return;
        m_out << "    \"data types\" [label=<<table border=\"0\" cellborder=\"0\" cellspacing=\"0\">"
              << "<tr><td><b>data types</b></td></tr>";
        for (int i = 0; i < m_runtime->getNumberOfPortDataTypes(); ++i)
            m_out << "<tr><td align=\"left\"><font color=\"" << colourOf(i) << "\">"
                  << htmlText(m_runtime->getPortDataType(i)->getName()) << "</font></td></tr>";
        m_out << "</table>>];\n";
    }

    // A port's cell: its name and data type, the type in its colour; a port
    // without connections is drawn lighter.
    std::string portCell(const Quorl::Port& port, const std::string& id, bool connected) const
    {
        AddRefWrapper<Quorl::PortDataType> type = port.getDataType();
        std::string typeName = type ? type->getName() : "?";
        std::string text = htmlText(port.getName()) + ": ";
        if (connected)
            text += "<font color=\"" + std::string(colourOf(typeIndex(port))) + "\">" + htmlText(typeName) + "</font>";
        else
            text = "<font color=\"" + std::string(kUnconnectedColour) + "\">" + text + htmlText(typeName) + "</font>";
        return "<td port=\"" + id + "\" align=\"left\">" + text + "</td>";
    }

    void writeCompoundBody(Quorl::Node& owner, const std::string& indent)
    {
        AddRefWrapper<Quorl::Compound> compound = owner.getAsCompound();
        writePortTable(inputsTable(owner), "inputs", compound->innerInputs(), owner.inputs(), indent);
        writePortTable(outputsTable(owner), "outputs", compound->innerOutputs(), owner.outputs(), indent);
        addEdgesInto(compound->innerOutputs());
        Quorl::NodeList& nodes = compound->nodes();
        for (int i = 0; i < nodes.size(); ++i) {
            AddRefWrapper<Quorl::Node> node = nodes[i];
            if (node->isCompound())
                writeCluster(*node, indent);
            else
                writeNode(*node, indent);
            addEdgesInto(node->inputs());
        }
    }

    // A column of compound ports under a title, shaded to set it apart from
    // the nodes; connections enter and leave each port's cell sideways. A
    // pair counts as connected when either half is.
    void writePortTable(const std::string& id, const char* title, const Quorl::PortList& inner,
                        const Quorl::PortList& outer, const std::string& indent)
    {
        if (inner.size() == 0)
            return;
        m_out << indent << quoted(id) << " [label=<<table border=\"0\" cellborder=\"1\" cellspacing=\"0\" bgcolor=\""
              << kCompoundPortFill << "\"><tr><td><i>" << title << "</i></td></tr>";
        for (int i = 0; i < inner.size(); ++i) {
            bool connected = inner[i]->isConnected() || (outer[i] && outer[i]->isConnected());
            m_out << "<tr>" << portCell(*inner[i], "p" + std::to_string(i), connected) << "</tr>";
        }
        m_out << "</table>>];\n";
    }

    // A compound node is a cluster labelled with its name and the kind it was
    // made from; one made by collapsing nodes has no kind of its own.
    void writeCluster(Quorl::Node& node, const std::string& indent)
    {
        std::string kind = *node.getNodeTypeName() ? node.getNodeTypeName() : "compound";
        m_out << indent << "subgraph " << quoted("cluster_" + pathOf(node)) << " {\n"
              << indent << "    label=<<b>" << htmlText(node.getName()) << "</b><br/>" << htmlText(kind) << ">;\n";
        writeCompoundBody(node, indent + "    ");
        // Graphviz draws no cluster without a node, so an empty compound gets
        // a placeholder rather than vanish from the picture.
        if (isEmpty(*node.getAsCompound()))
            m_out << indent << "    " << quoted(emptyPlaceholder(node)) << " [label=\"(empty)\"];\n";
        m_out << indent << "}\n";
    }

    // A node is a table: its name and kind on top, then a row per port
    // position with the input on the left and the output on the right.
    void writeNode(Quorl::Node& node, const std::string& indent)
    {
        std::string title = "<b>" + htmlText(node.getName()) + "</b>";
        if (*node.getNodeTypeName())
            title += "<br/>" + htmlText(node.getNodeTypeName());
        m_out << indent << quoted(pathOf(node))
              << " [label=<<table border=\"0\" cellborder=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
              << "<tr><td colspan=\"2\" bgcolor=\"#f4f4f4\">" << title << "</td></tr>";
        Quorl::PortList& inputs = node.inputs();
        Quorl::PortList& outputs = node.outputs();
        for (int i = 0; i < std::max(inputs.size(), outputs.size()); ++i) {
            m_out << "<tr>";
            m_out << (i < inputs.size() ? portCell(*inputs[i], "i" + std::to_string(i), inputs[i]->isConnected())
                                        : std::string("<td border=\"0\"></td>"));
            m_out << (i < outputs.size() ? portCell(*outputs[i], "o" + std::to_string(i), outputs[i]->isConnected())
                                         : std::string("<td border=\"0\"></td>"));
            m_out << "</tr>";
        }
        m_out << "</table>>];\n";
    }

    // Every connection has exactly one receiving end, so listing the sources
    // of every receiving port gives each connection once. The edge takes the
    // colour and style of the receiving port's data type.
    void addEdgesInto(Quorl::PortList& sinks)
    {
        for (int i = 0; i < sinks.size(); ++i) {
            Quorl::PortList& sources = sinks[i]->connectedTo();
            int type = typeIndex(*sinks[i]);
            for (int j = 0; j < sources.size(); ++j)
                m_edges += "    " + endpoint(sources[j]) + ":e -> " + endpoint(sinks[i]) + ":w [color=\"" +
                           colourOf(type) + "\", style=" + styleOf(type) + "];\n";
        }
    }

    // The table cell that stands for `port`.
    static std::string endpoint(const AddRefWrapper<Quorl::Port>& port)
    {
        AddRefWrapper<Quorl::Node> node = port->getParentNode();
        if (!node->isCompound()) {
            bool input = port->getPortIOType() == Quorl::kPortInput;
            Quorl::PortList& list = input ? node->inputs() : node->outputs();
            return quoted(pathOf(*node)) + ":" + (input ? "i" : "o") + std::to_string(list.findPort(port));
        }
        // A compound's inner input sends inside what its node's input receives.
        bool inner = port->isCompoundInternalPort();
        bool inputSide = (port->getPortIOType() == Quorl::kPortInput) != inner;
        AddRefWrapper<Quorl::Compound> compound = node->getAsCompound();
        Quorl::PortList& list = inner ? (inputSide ? compound->innerInputs() : compound->innerOutputs())
                                      : (inputSide ? node->inputs() : node->outputs());
        std::string table = inputSide ? inputsTable(*node) : outputsTable(*node);
        return quoted(table) + ":p" + std::to_string(list.findPort(port));
    }

    std::ostream& m_out;
    Quorl::Runtime* m_runtime;
    std::string m_edges;
};

} // namespace

void writeDot(Quorl::Container& document, std::ostream& out)
{
    DotWriter(out, document.getRuntime()).writeGraph(*document.getRootNode());
}

} // namespace QuorlShell
