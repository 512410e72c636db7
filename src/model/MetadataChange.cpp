// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/MetadataChange.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <string>
#include <utility>

namespace Quorl {

namespace {

// The object whose metadata changed, held so that it lives as long as the step.
struct MetadataPiece {
    AddRefWrapper<Node> node;
    AddRefWrapper<Port> port;
    AddRefWrapper<Compound> compound;

    // A map bound to an object yields one handle here; a plain copy yields none.
    explicit MetadataPiece(const Metadata& metadata)
        : node(metadata.getNode()),
          port(metadata.getPort()),
          compound(metadata.getCompound())
    {
    }

    bool operator==(const MetadataPiece& other) const
    {
        return node == other.node && port == other.port && compound == other.compound;
    }

    // Falls through to the compound when neither node nor port is set, so one of the three must
    // be. Metadata::set and remove see to that: recorderOf() gives an unbound map no recorder.
    const Metadata& read() const
    {
        if (node)
            return std::as_const(*node).metadata();
        return port ? std::as_const(*port).metadata() : std::as_const(*compound).metadata();
    }

    Metadata& write() const
    {
        if (node)
            return node->metadata();
        return port ? port->metadata() : compound->metadata();
    }
};

std::optional<MetadataValue> valueOf(const Metadata& metadata, const std::string& key)
{
    // get() points into the map's own entry, so the value is copied before a set or remove can
    // overwrite it.
    const MetadataValue* value = metadata.get(key.c_str());
    return value ? std::optional<MetadataValue>(*value) : std::nullopt;
}

class MetadataKeyChange final : public EditAction {
public:
    MetadataKeyChange(const Metadata& metadata, const char* key, std::optional<MetadataValue> before)
        : m_piece(metadata),
          m_key(key),
          m_other(std::move(before))
    {
    }

    // Exchanges the held value with the map's. After a key went from 1 to 2, m_other is 1: undo
    // sets 1 and keeps 2, then redo sets 2 and keeps 1.
    const char* undo() override
    {
        // Read first, as the set or remove below would lose it.
        std::optional<MetadataValue> current = valueOf(m_piece.read(), m_key);
        Metadata& metadata = m_piece.write();
        if (m_other)
            metadata.set(m_key.c_str(), *m_other);
        else
            metadata.remove(m_key.c_str());
        m_other = std::move(current);
        return nullptr;
    }
    const char* redo() override { return undo(); }

    // A later change of the same key in the same step is part of this one.
    Fold fold(const EditAction& later) override
    {
        // The value held here is already the oldest, so a later one adds nothing: 1 to 2 to 3
        // still keeps 1 for undo. An action of another class casts to null and is kept.
        const auto* same = dynamic_cast<const MetadataKeyChange*>(&later);
        return same && same->m_piece == m_piece && same->m_key == m_key ? Fold::kAbsorbed : Fold::kKept;
    }
    // True when the key is back where it began, as after 1 to 2 to 1, or absent both before and
    // now.
    bool changesNothing() const override { return valueOf(m_piece.read(), m_key) == m_other; }

private:
    MetadataPiece m_piece;
    std::string m_key;
    std::optional<MetadataValue> m_other;
};

} // namespace

EditRecorder* recorderOf(const Metadata& metadata)
{
    // Asked first, so that no handles are made while nothing records.
    if (!editRecordingActive())
        return nullptr;
    if (const AddRefWrapper<Node> node = metadata.getNode())
        return recorderOf(*node);
    if (const AddRefWrapper<Port> port = metadata.getPort())
        return recorderOf(*port);
    const AddRefWrapper<Compound> compound = metadata.getCompound();
    return compound ? recorderOf(*compound) : nullptr;
}

std::unique_ptr<EditAction> metadataChange(const Metadata& metadata, const char* key,
                                           std::optional<MetadataValue> before)
{
    return std::make_unique<MetadataKeyChange>(metadata, key, std::move(before));
}

} // namespace Quorl
