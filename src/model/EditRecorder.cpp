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
#include "model/RecorderCache.h"

#include <algorithm>
#include <vector>

namespace Quorl {

namespace EditRecording {
// Finds the recorder, if any, that should hear of a change, climbing from the changed piece
// through its parents to the nearest watched root. Starting and stopping edit the list of watched
// roots, and update() then derives both global flags from that list and the quiet count. Searches
// past a direct match go through a cache, which is told when roots or parents change, since its
// answers hold only for the chain they were found on.
bool g_active = false;
bool g_watching = false;
} // namespace EditRecording

namespace {

struct Watched {
    const Node* root;
    EditRecorder* recorder;
};

// Few networks are recorded at a time: a list read front to back is enough.
struct RecordingState {
    std::vector<Watched> watched;
    RecorderCache known;
    int quiet = 0;

    void update()
    {
        EditRecording::g_watching = !watched.empty();
        // With one root watched and quiet at 1, g_watching is true and g_active false: nothing is
        // recorded, yet moves can still keep the cache current.
        EditRecording::g_active = EditRecording::g_watching && quiet == 0;
    }
};

RecordingState& state()
{
    // Never deleted, so nodes destroyed during static destruction can still reach it.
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

// The recorder of what stands in `compound`: the one covering its owner.
EditRecorder* recorderInside(const Compound& compound)
{
    // The owner holds its compound, so it outlives the handle.
    const Node* owner = compound.getAsNode().get();
    if (!owner)
        return nullptr;
    // Most changes are made in the compound of a watched root itself.
    if (EditRecorder* recorder = watchedAt(owner))
        return recorder;
    return state().known.recorderOf(*owner, watchedAt);
}

// The innermost watched node's recorder on the chain from `node` up.
EditRecorder* recorderAbove(const Node* node)
{
    if (!node)
        return nullptr;
    // The node itself is tested before its parents, so a watched root nested in another network
    // keeps its own recorder.
    if (EditRecorder* recorder = watchedAt(node))
        return recorder;
    const AddRefWrapper<Compound> parent = node->getParentCompound();
    return parent ? recorderInside(*parent) : nullptr;
}

// A null owner fails both casts and gives null, like an owner that is neither node nor compound.
EditRecorder* ownerRecorder(const PortNotification* owner)
{
    if (const Node* node = dynamic_cast<const Node*>(owner))
        return recorderAbove(node);
    if (const Compound* compound = dynamic_cast<const Compound*>(owner))
        return recorderInside(*compound);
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

// The virtual destructor makes this size that of the derived action, matching what operator new
// was given.
void EditAction::operator delete(void* block, std::size_t size) noexcept
{
    releaseBlock(block, size);
}

namespace EditRecording {

EditRecorder* find(const Port& port)
{
    return ownerRecorder(port.getParent());
}

EditRecorder* find(const Node& node)
{
    return recorderAbove(&node);
}

EditRecorder* find(const Compound& compound)
{
    return recorderInside(compound);
}

EditRecorder* find(const PortList& list)
{
    return ownerRecorder(list.getParent());
}

EditRecorder* find(const NodeList& nodes)
{
    const AddRefWrapper<Compound> compound = nodes.getParentCompound();
    return compound ? recorderInside(*compound) : nullptr;
}

EditRecorder* find(Container& container)
{
    // The temporary handle lives until the search returns, so the raw pointer stays valid
    // throughout.
    return recorderAbove(container.getRootNode().get());
}

EditRecorder* find(const Port& a, const Port& b)
{
    EditRecorder* recorder = ownerRecorder(a.getParent());
    return recorder ? recorder : ownerRecorder(b.getParent());
}

EditRecorder* findOfOwner(const PortNotification* owner)
{
    return ownerRecorder(owner);
}

} // namespace EditRecording

bool startRecording(Node& root, EditRecorder& recorder)
{
    if (watchedAt(&root))
        return false;
    state().watched.push_back({&root, &recorder});
    // What was found below the root before it was watched no longer holds.
    state().known.forget(root);
    state().update();
    return true;
}

void stopRecording(Node& root, EditRecorder& recorder)
{
    std::vector<Watched>& watched = state().watched;
    // Both must match, so a recorder that startRecording turned down cannot remove the one already
    // watching this root.
    watched.erase(
        std::remove_if(watched.begin(), watched.end(),
                       [&](const Watched& entry) { return entry.root == &root && entry.recorder == &recorder; }),
        watched.end());
    // Once no root is watched, moves need not be reported, so entries kept here would go stale.
    if (watched.empty())
        state().known.clear();
    else
        state().known.forget(root);
    state().update();
}

void recordersMoving(const Node& node, const Compound* compound)
{
    state().known.moving(node, compound, watchedAt);
}

void forgetRecordersBelow(const Node& node)
{
    state().known.forget(node);
}

void forgetAllRecorders()
{
    state().known.clear();
}

// A nested instance finds recording already off and stays disengaged, so the outermost alone takes
// quiet from 0 to 1 and back.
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
