// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/EditRecorder.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "foundation/RecordPool.h"

#include <algorithm>
#include <vector>

namespace Quorl {

namespace EditRecording {
bool g_active = false;
} // namespace EditRecording

namespace {

struct Watched {
    const Node* root;
    EditRecorder* recorder;
};

// Few networks are recorded at a time: a list read front to back is enough.
struct RecordingState {
    std::vector<Watched> watched;
    int quiet = 0;

    void update() { EditRecording::g_active = !watched.empty() && quiet == 0; }
};

RecordingState& state()
{
    static RecordingState* const recording = new RecordingState;
    return *recording;
}

EditRecorder* watchedAt(const Node* node)
{
    for (const Watched& entry : state().watched) {
        if (entry.root == node)
            return entry.recorder;
    }
    return nullptr;
}

EditRecorder* recorderAbove(const Node* node)
{
    while (node) {
        if (EditRecorder* recorder = watchedAt(node))
            return recorder;
        const AddRefWrapper<Compound> parent = node->getParentCompound();
        if (!parent)
            return nullptr;
        // The owner holds its compound, so it outlives the handle.
        node = parent->getAsNode().get();
    }
    return nullptr;
}

EditRecorder* ownerRecorder(const PortNotification* owner)
{
    if (const Node* node = dynamic_cast<const Node*>(owner))
        return recorderAbove(node);
    if (const Compound* compound = dynamic_cast<const Compound*>(owner))
        return recorderAbove(compound->getAsNode().get());
    return nullptr;
}

} // namespace

void EditAction::tellEditors(bool) const {}

EditAction::Fold EditAction::fold(const EditAction&)
{
    return Fold::kKept;
}

bool EditAction::changesNothing() const
{
    return false;
}

void* EditAction::operator new(std::size_t size)
{
    return allocateBlock(size);
}

void EditAction::operator delete(void* block, std::size_t size) noexcept
{
    releaseBlock(block, size);
}

EditRecorder* recorderOf(const Port& port)
{
    return editRecordingActive() ? ownerRecorder(port.getParent()) : nullptr;
}

EditRecorder* recorderOf(const Node& node)
{
    return editRecordingActive() ? recorderAbove(&node) : nullptr;
}

EditRecorder* recorderOf(const Compound& compound)
{
    return editRecordingActive() ? recorderAbove(compound.getAsNode().get()) : nullptr;
}

EditRecorder* recorderOf(const PortList& list)
{
    return editRecordingActive() ? ownerRecorder(list.getParent()) : nullptr;
}

EditRecorder* recorderOf(const NodeList& nodes)
{
    if (!editRecordingActive())
        return nullptr;
    const AddRefWrapper<Compound> compound = nodes.getParentCompound();
    return compound ? recorderAbove(compound->getAsNode().get()) : nullptr;
}

EditRecorder* recorderOf(const Port& a, const Port& b)
{
    if (!editRecordingActive())
        return nullptr;
    EditRecorder* recorder = ownerRecorder(a.getParent());
    return recorder ? recorder : ownerRecorder(b.getParent());
}

EditRecorder* recorderOf(Container& container)
{
    if (!editRecordingActive())
        return nullptr;
    const AddRefWrapper<Node> root = container.getRootNode();
    return root ? recorderAbove(root.get()) : nullptr;
}

EditRecorder* recorderOfOwner(const PortNotification* owner)
{
    return editRecordingActive() ? ownerRecorder(owner) : nullptr;
}

bool startRecording(Node& root, EditRecorder& recorder)
{
    if (watchedAt(&root))
        return false;
    state().watched.push_back({&root, &recorder});
    state().update();
    return true;
}

void stopRecording(Node& root, EditRecorder& recorder)
{
    std::vector<Watched>& watched = state().watched;
    watched.erase(
        std::remove_if(watched.begin(), watched.end(),
                       [&](const Watched& entry) { return entry.root == &root && entry.recorder == &recorder; }),
        watched.end());
    state().update();
}

NotRecording::NotRecording() : m_engaged(editRecordingActive())
{
    if (!m_engaged)
        return;
    ++state().quiet;
    state().update();
}

NotRecording::~NotRecording()
{
    if (!m_engaged)
        return;
    --state().quiet;
    state().update();
}

} // namespace Quorl
