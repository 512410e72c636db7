// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_VERBOSEEDITOR_H
#define QUORL_SHELL_VERBOSEEDITOR_H

#include <quorl/HostEditor.h>

namespace QuorlShell {

/// A stand-in for a graph editor: registered with the document's nodes, it
/// prints one line per change callback while verbose output is on, so the
/// notifications that a real editor would redraw from can be watched.
class VerboseEditor : public Quorl::HostEditor {
public:
    void setVerbose(bool verbose);

    void quorl_onConnectionChange(Quorl::ECnxChangeType type, const Quorl::AddRefWrapper<Quorl::Port>& first,
                                  const Quorl::AddRefWrapper<Quorl::Port>& second) override;
    void quorl_onCompoundConnectionChange(Quorl::ECnxChangeType type, const Quorl::AddRefWrapper<Quorl::Port>& first,
                                          const Quorl::AddRefWrapper<Quorl::Port>& second) override;
    void quorl_onCompoundPortChange(Quorl::ECompoundPortChangeType type,
                                    const Quorl::AddRefWrapper<Quorl::Port>& port) override;
    void quorl_onNodeChange(Quorl::ENodeChangeType type, const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                            const Quorl::AddRefWrapper<Quorl::Node>& node) override;
    void quorl_onMetadataChange(Quorl::EMetadataChangeType type, const Quorl::Metadata& metadata,
                                const char* key) override;

private:
    bool m_verbose = false;
};

} // namespace QuorlShell

#endif
