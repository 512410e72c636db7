// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "DotExport.h"

#include "MetadataText.h"
#include "PathLookup.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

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

// A point of the picture in Graphviz's coordinates, whose y grows upwards
// where an editor's grows downwards.
struct Point {
    double x;
    double y;
};

// The node's "ui:position" as a point, if it has one.
std::optional<Point> placeOf(const Quorl::Node& node)
{
    const Quorl::MetadataValue* position = node.metadata().get(Quorl::Metadata::kUiPosition);
    if (!position || position->asNumbers().size() != 2)
        return std::nullopt;
    return Point{position->asNumbers()[0], -position->asNumbers()[1]};
}

// A pinned position attribute for `neato -n`, or "" for no point.
std::string positionAttribute(const std::optional<Point>& point)
{
    return point ? "pos=\"" + shortestNumber(point->x) + "," + shortestNumber(point->y) + "!\", " : "";
}

// The box around the placed nodes inside a compound, at every depth, where
// the shell puts what it draws besides the nodes: the compound's port tables
// to the left and right, the legend above.
struct Bounds {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    bool placed = false;

    void add(const Point& point)
    {
        left = placed ? std::min(left, point.x) : point.x;
        right = placed ? std::max(right, point.x) : point.x;
        bottom = placed ? std::min(bottom, point.y) : point.y;
        top = placed ? std::max(top, point.y) : point.y;
        placed = true;
    }

    void add(const Bounds& other)
    {
        if (!other.placed)
            return;
        add(Point{other.left, other.bottom});
        add(Point{other.right, other.top});
    }

    std::optional<Point> leftOf() const
    {
        return placed ? std::optional<Point>({left - kMargin, middle()}) : std::nullopt;
    }
    std::optional<Point> rightOf() const
    {
        return placed ? std::optional<Point>({right + kMargin, middle()}) : std::nullopt;
    }
    std::optional<Point> above() const { return placed ? std::optional<Point>({left, top + kMargin}) : std::nullopt; }

private:
    static constexpr double kMargin = 120.0;
    double middle() const { return (bottom + top) / 2.0; }
};

using BoundsByCompound = std::unordered_map<const Quorl::Compound*, Bounds>;

// The bounds inside `top` and inside every compound below it, in one pass:
// each compound's come from its own nodes and from the compounds inside it,
// which are taken first.
BoundsByCompound boundsInside(Quorl::Compound& top)
{
    std::vector<Quorl::AddRefWrapper<Quorl::Compound>> order{Quorl::AddRefWrapper<Quorl::Compound>(&top)};
    for (std::size_t next = 0; next < order.size(); ++next) {
        Quorl::NodeList& nodes = order[next]->nodes();
        for (int i = 0; i < nodes.size(); ++i) {
            if (const Quorl::AddRefWrapper<Quorl::Compound> inner = nodes[i]->getAsCompound())
                order.push_back(inner);
        }
    }
    BoundsByCompound bounds;
    for (auto compound = order.rbegin(); compound != order.rend(); ++compound) {
        Bounds& inside = bounds[compound->get()];
        Quorl::NodeList& nodes = (*compound)->nodes();
        for (int i = 0; i < nodes.size(); ++i) {
            const Quorl::AddRefWrapper<Quorl::Node> node = nodes[i];
            if (const std::optional<Point> point = placeOf(*node))
                inside.add(*point);
            if (const Quorl::AddRefWrapper<Quorl::Compound> inner = node->getAsCompound())
                inside.add(bounds[inner.get()]);
        }
    }
    return bounds;
}

// The node's "ui:color", [r, g, b] or [r, g, b, a] in 0..1, as "#rrggbb" or
// "#rrggbbaa", or "" without one.
std::string fillOf(const Quorl::Node& node)
{
    const Quorl::MetadataValue* colour = node.metadata().get(Quorl::Metadata::kUiColor);
    if (!colour || colour->asNumbers().size() < 3 || colour->asNumbers().size() > 4)
        return "";
    std::string hex = "#";
    for (const double component : colour->asNumbers()) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x",
                      static_cast<unsigned>(std::clamp(component, 0.0, 1.0) * 255.0 + 0.5));
        hex += digits;
    }
    return hex;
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
        m_bounds = boundsInside(*root.getAsCompound());
        writeLegend(m_bounds[root.getAsCompound().get()].above());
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
    void writeLegend(const std::optional<Point>& place)
    {
        if (!m_runtime || m_runtime->getNumberOfPortDataTypes() == 0)
            return;
        m_out << "    \"data types\" [" << positionAttribute(place)
              << "label=<<table border=\"0\" cellborder=\"0\" cellspacing=\"0\">"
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

    // A compound node whose contents are being written, at `indent`, up to
    // the node at `next`.
    struct OpenCompound {
        AddRefWrapper<Quorl::Node> owner;
        std::string indent;
        int next;
    };

    // The contents of `top`'s compound at `indent`, and of every compound
    // inside it as a cluster; the compounds being written are kept on a stack
    // of their own, so any depth of nesting is written.
    void writeCompoundBody(Quorl::Node& top, const std::string& indent)
    {
        std::vector<OpenCompound> open;
        openBody(top, indent, open);
        while (!open.empty()) {
            OpenCompound& innermost = open.back();
            Quorl::NodeList& nodes = innermost.owner->getAsCompound()->nodes();
            if (innermost.next == nodes.size()) {
                const AddRefWrapper<Quorl::Node> owner = innermost.owner;
                open.pop_back();
                if (open.empty())
                    return;
                closeCluster(*owner, open.back().indent);
                addEdgesInto(owner->inputs());
                continue;
            }
            const AddRefWrapper<Quorl::Node> node = nodes[innermost.next++];
            if (node->isCompound()) {
                openCluster(*node, innermost.indent, open);
                continue;
            }
            writeNode(*node, innermost.indent);
            addEdgesInto(node->inputs());
        }
    }

    // The port tables of `owner`'s compound and the connections into its inner
    // outputs; its nodes follow, from `open`.
    void openBody(Quorl::Node& owner, const std::string& indent, std::vector<OpenCompound>& open)
    {
        AddRefWrapper<Quorl::Compound> compound = owner.getAsCompound();
        const Bounds& bounds = m_bounds[compound.get()];
        writePortTable(inputsTable(owner), "inputs", compound->innerInputs(), owner.inputs(), bounds.leftOf(), indent);
        writePortTable(outputsTable(owner), "outputs", compound->innerOutputs(), owner.outputs(), bounds.rightOf(),
                       indent);
        addEdgesInto(compound->innerOutputs());
        open.push_back({AddRefWrapper<Quorl::Node>(&owner), indent, 0});
    }

    // A column of compound ports under a title, shaded to set it apart from
    // the nodes; connections enter and leave each port's cell sideways. A
    // pair counts as connected when either half is.
    void writePortTable(const std::string& id, const char* title, const Quorl::PortList& inner,
                        const Quorl::PortList& outer, const std::optional<Point>& place, const std::string& indent)
    {
        if (inner.size() == 0)
            return;
        m_out << indent << quoted(id) << " [" << positionAttribute(place)
              << "label=<<table border=\"0\" cellborder=\"1\" cellspacing=\"0\" bgcolor=\"" << kCompoundPortFill
              << "\"><tr><td><i>" << title << "</i></td></tr>";
        for (int i = 0; i < inner.size(); ++i) {
            bool connected = inner[i]->isConnected() || (outer[i] && outer[i]->isConnected());
            m_out << "<tr>" << portCell(*inner[i], "p" + std::to_string(i), connected) << "</tr>";
        }
        m_out << "</table>>];\n";
    }

    // A compound node is a cluster labelled with its name and the kind it was
    // made from; one made by collapsing nodes has no kind of its own. Its
    // contents are written one level of indent deeper, from `open`.
    void openCluster(Quorl::Node& node, const std::string& indent, std::vector<OpenCompound>& open)
    {
        std::string kind = *node.getNodeTypeName() ? node.getNodeTypeName() : "compound";
        m_out << indent << "subgraph " << quoted("cluster_" + pathOf(node)) << " {\n"
              << indent << "    label=<<b>" << htmlText(node.getName()) << "</b><br/>" << htmlText(kind) << ">;\n";
        const std::string fill = fillOf(node);
        if (!fill.empty())
            m_out << indent << "    style=filled;\n" << indent << "    fillcolor=" << quoted(fill) << ";\n";
        openBody(node, indent + "    ", open);
    }

    void closeCluster(Quorl::Node& node, const std::string& indent)
    {
        // Graphviz draws no cluster without a node, so an empty compound gets
        // a placeholder rather than vanish from the picture.
        if (isEmpty(*node.getAsCompound()))
            m_out << indent << "    " << quoted(emptyPlaceholder(node)) << " [" << positionAttribute(placeOf(node))
                  << "label=\"(empty)\"];\n";
        m_out << indent << "}\n";
    }

    // A node is a table: its name and kind on top, then a row per port
    // position with the input on the left and the output on the right.
    void writeNode(Quorl::Node& node, const std::string& indent)
    {
        std::string title = "<b>" + htmlText(node.getName()) + "</b>";
        if (*node.getNodeTypeName())
            title += "<br/>" + htmlText(node.getNodeTypeName());
        const std::string fill = fillOf(node);
        m_out << indent << quoted(pathOf(node)) << " [" << positionAttribute(placeOf(node))
              << "label=<<table border=\"0\" cellborder=\"1\" cellspacing=\"0\" cellpadding=\"3\""
              << (fill.empty() ? "" : " bgcolor=\"" + fill + "\"") << ">"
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
    BoundsByCompound m_bounds;
};

} // namespace

void writeDot(Quorl::Container& document, std::ostream& out)
{
    DotWriter(out, document.getRuntime()).writeGraph(*document.getRootNode());
}

} // namespace QuorlShell
