// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "session/SessionClipboard.h"

#include <quorl/Node.h>
#include <quorl/Port.h>

#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkWriter.h>

#include <sstream>

namespace QuorlFuzz {

namespace {

// Makes the pasted nodes and compounds of the session's kinds.
class SessionFactory : public Quorl::NetworkFactory {
public:
    // The base gets the document as its container; the reference kept here gives access to
    // makeNode() and the shared refusals. The document must therefore outlive the factory.
    explicit SessionFactory(SessionDocument& document) : NetworkFactory(&document), m_document(document) {}

    // The type name is ignored. The node comes without a compound, since compounds are made by
    // createCompound().
    AddRefWrapper<Quorl::Node> createNode(const char* name, const char*) override
    {
        return m_document.makeNode(name, false);
    }
    // The compound gets the document's own switch, so that suspending refusals or edits reaches
    // pasted compounds too.
    AddRefWrapper<Quorl::Compound> createCompound(const AddRefWrapper<Quorl::Node>& owner) override
    {
        return AddRefWrapper<Quorl::Compound>(new SessionCompound(owner, m_document.refusals));
    }

private:
    SessionDocument& m_document;
};

} // namespace

bool SessionClipboard::clipboardBuilt()
{
    return true;
}

std::string SessionClipboard::copy(const std::vector<AddRefWrapper<Quorl::Node>>& nodes)
{
    return Quorl::NetworkClipboard::copy(nodes);
}

PasteOutcome SessionClipboard::paste(const std::string& text, const AddRefWrapper<Quorl::Compound>& target,
                                     SessionDocument& document, bool keepOutside)
{
    SessionFactory factory(document);
    PasteOutcome outcome;
    // The new nodes go straight into the outcome, but the counts come back in a report and are
    // copied over whatever the status says.
    Quorl::NetworkClipboard::PasteReport report;
    outcome.status =
        Quorl::NetworkClipboard::paste(text, target, factory, &outcome.pasted,
                                       keepOutside ? Quorl::NetworkClipboard::kKeepOutsideConnections : 0, &report);
    outcome.outsideMade = report.outsideConnectionsMade;
    outcome.outsideDropped = report.outsideConnectionsDropped;
    return outcome;
}

PasteOutcome SessionClipboard::duplicate(const std::vector<AddRefWrapper<Quorl::Node>>& nodes,
                                         SessionDocument& document)
{
    SessionFactory factory(document);
    PasteOutcome outcome;
    // No report is asked for here, so both outside counts stay 0 even if the nodes had connections
    // to others.
    outcome.status = Quorl::NetworkClipboard::duplicate(nodes, factory, &outcome.pasted);
    return outcome;
}

double SessionClipboard::duplicateOffset()
{
    return Quorl::NetworkClipboard::kDuplicateOffset;
}

bool SessionClipboard::fileCanHold(const AddRefWrapper<Quorl::Node>& root)
{
    // The written text is thrown away; only the writer's status counts, and the double negation
    // turns it into a bool.
    std::ostringstream out;
    return !!Quorl::NetworkWriter::write(root, out, Quorl::NetworkWriter::kCompact);
}

} // namespace QuorlFuzz
