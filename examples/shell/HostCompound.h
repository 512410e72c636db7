// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_HOSTCOMPOUND_H
#define QUORL_SHELL_HOSTCOMPOUND_H

#include <quorl/Compound.h>

namespace QuorlShell {

/// The compound class of the shell's documents. It makes compound nodes of its
/// own kind for the create-compound command, and its hooks enforce the host's
/// rules (see EditRules.h): unique node names, unique compound port names, and
/// connections of inner ports that join matching ports.
class HostCompound : public Quorl::Compound {
public:
    /// Makes `owner` a compound node: gives it a new compound whose inner ports
    /// mirror the owner's existing ports, so the two sides pair up by position.
    static Quorl::AddRefWrapper<Quorl::Compound> attachTo(const Quorl::AddRefWrapper<Quorl::Node>& owner);

    /// A new compound node in this compound, named `name` or, when a node of
    /// that name is here already, `name` with the first free number appended
    /// (Quorl::uniqueNodeName).
    Quorl::AddRefWrapper<Quorl::Compound> createNewCompound(const char* name) override;
    const char* getSpecializedCompoundTypeName() override;
    /// Writes the network of the owner node, with everything inside it, to the
    /// network file `target`; false if it cannot be written.
    bool saveAs(const char* target) override;

    bool onNodeAdd(const Quorl::AddRefWrapper<Quorl::Node>& node) override;
    bool onPortAddConnection(const Quorl::AddRefWrapper<Quorl::Port>& port,
                             const Quorl::AddRefWrapper<Quorl::Port>& other) override;
    bool onPortSetName(const Quorl::AddRefWrapper<Quorl::Port>& port, const char* name) override;

private:
    explicit HostCompound(const Quorl::AddRefWrapper<Quorl::Node>& owner);
    ~HostCompound() override = default;
};

} // namespace QuorlShell

#endif
