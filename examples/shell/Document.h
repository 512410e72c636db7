// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_DOCUMENT_H
#define QUORL_SHELL_DOCUMENT_H

#include <quorl/Container.h>

#include <string>

namespace Quorl {
class Node;
class Runtime;
} // namespace Quorl

namespace QuorlShell {

/// One network document: a root node named "Root" whose compound holds the
/// top-level nodes. For its lifetime it is registered with its runtime and
/// under a new random UUID; the destructor undoes both registrations, so the
/// runtime must outlive the document.
class Document : public Quorl::Container {
public:
    explicit Document(Quorl::Runtime& runtime);
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Quorl::AddRefWrapper<Quorl::Node> getRootNode() override;
    /// The shell's compounds hold no state derived from elsewhere, so there is
    /// nothing to rebuild.
    void rebuildCompounds() override;
    Quorl::Runtime* getRuntime() override;

    /// Makes `root`, a network made for this document, the document's network;
    /// the previous one goes when nothing else holds it.
    void replaceRootNode(const Quorl::AddRefWrapper<Quorl::Node>& root);

    const std::string& uuid() const;

private:
    Quorl::Runtime& m_runtime;
    std::string m_uuid;
    Quorl::AddRefWrapper<Quorl::Node> m_root;
};

} // namespace QuorlShell

#endif
