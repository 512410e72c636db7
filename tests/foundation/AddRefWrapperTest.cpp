// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/AddRefWrapper.h>
#include <quorl/ReferenceCounted.h>

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

using namespace Quorl;

namespace {

// Counts destructions so tests can see exactly when an object goes.
class Tracked : public ReferenceCounted {
public:
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    // Copies take over the counter and share the child, but start with a reference count of their
    // own, as CountIsNotPartOfTheValue checks.
    Tracked(const Tracked& other) = default;
    Tracked& operator=(const Tracked& other) = default;
    // Lets one object hold the only reference to another, so destroying the parent releases the
    // child too.
    AddRefWrapper<Tracked> child;

protected:
    // Being protected, it keeps outside code from deleting a Tracked directly or placing one on
    // the stack; objects go through release().
    ~Tracked() override { ++*m_destroyed; }

private:
    // Borrowed from the test, which declares the counter before its handles so that it outlives
    // the objects.
    int* m_destroyed;
};

// Adds nothing but a second type, for the conversions from derived to base handles.
class DerivedTracked : public Tracked {
public:
    using Tracked::Tracked;
};

} // namespace

TEST(AddRefWrapper, HandleOwnsOneReferenceAndDestroysWithLastHandle)
{
    // Declared outside the block so that it can still be read after the last handle has gone.
    int destroyed = 0;
    {
        AddRefWrapper<Tracked> handle(new Tracked(&destroyed));
        EXPECT_EQ(handle->getRefCount(), 1);
        {
            AddRefWrapper<Tracked> copy = handle;
            EXPECT_EQ(handle->getRefCount(), 2);
            EXPECT_TRUE(copy == handle);
            EXPECT_TRUE(copy == handle.get());
        }
        EXPECT_EQ(handle->getRefCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(AddRefWrapper, SelfAssignmentAndSamePointerChangeNoCount)
{
    int destroyed = 0;
    AddRefWrapper<Tracked> handle(new Tracked(&destroyed));
    const AddRefWrapper<Tracked>& alias = handle;
    handle = alias;
    // Assigning the raw pointer already held is the risky case: releasing before adding a
    // reference would take the count from 1 to 0 and destroy the object.
    handle = handle.get();
    EXPECT_EQ(handle->getRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(AddRefWrapper, NullHandles)
{
    int destroyed = 0;
    AddRefWrapper<Tracked> empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    AddRefWrapper<Tracked> copyOfEmpty = empty;
    EXPECT_TRUE(copyOfEmpty.isNull());

    AddRefWrapper<Tracked> handle(new Tracked(&destroyed));
    EXPECT_TRUE(handle != empty);
    handle = empty;
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(handle.isNull());

    handle = new Tracked(&destroyed);
    // The cast gives the argument the type Tracked*, so this goes through a raw pointer, unlike
    // the empty handle above. The counter then stands at 2, one for each object made here.
    handle = static_cast<Tracked*>(nullptr);
    EXPECT_EQ(destroyed, 2);
}

// The handle owns the parent and the parent alone owns the child. If assignment released the
// parent before securing the child, the child would die with it. Copying takes the child's count
// from 1 to 2 and back to 1 when the parent goes; moving leaves it at 1.
TEST(AddRefWrapper, AssigningChildHeldOnlyByParentKeepsChildAlive)
{
    struct Case {
        const char* how;
        void (*assign)(AddRefWrapper<Tracked>& handle);
    };
    const Case cases[] = {
        {"copy", [](AddRefWrapper<Tracked>& handle) { handle = handle->child; }},
        {"move", [](AddRefWrapper<Tracked>& handle) { handle = std::move(handle->child); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        int parentDestroyed = 0;
        int childDestroyed = 0;
        AddRefWrapper<Tracked> handle(new Tracked(&parentDestroyed));
        handle->child = new Tracked(&childDestroyed);
        // A raw pointer adds no reference, so it can identify the child later without keeping it
        // alive.
        Tracked* child = handle->child.get();

        c.assign(handle);

        EXPECT_EQ(parentDestroyed, 1);
        EXPECT_EQ(childDestroyed, 0);
        EXPECT_EQ(handle.get(), child);
        EXPECT_EQ(handle->getRefCount(), 1);
    }
}

TEST(AddRefWrapper, DerivedHandleConvertsToBaseHandle)
{
    int destroyed = 0;
    AddRefWrapper<DerivedTracked> derived(new DerivedTracked(&destroyed));
    AddRefWrapper<Tracked> base = derived;
    EXPECT_EQ(base->getRefCount(), 2);
    EXPECT_TRUE(base == derived.get());

    // Moved, the reference is handed over and the derived handle left empty.
    AddRefWrapper<DerivedTracked> moved(new DerivedTracked(&destroyed));
    DerivedTracked* object = moved.get();
    AddRefWrapper<Tracked> constructed(std::move(moved));
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(object->getRefCount(), 1);
    // Both handles hold the same object with a count of 2. The base handle gives up its old
    // reference and takes over the derived one's, which leaves 1 and destroys nothing.
    base = std::move(derived);
    EXPECT_TRUE(derived.isNull());
    EXPECT_EQ(base->getRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

// Containers of handles move them when they grow only if moving cannot throw.
static_assert(std::is_nothrow_move_constructible_v<AddRefWrapper<Tracked>>);
static_assert(std::is_nothrow_move_assignable_v<AddRefWrapper<Tracked>>);

TEST(AddRefWrapper, MovingHandsTheReferenceOverAndEmptiesTheSource)
{
    int destroyed = 0;
    AddRefWrapper<Tracked> source(new Tracked(&destroyed));
    Tracked* object = source.get();

    AddRefWrapper<Tracked> constructed(std::move(source));
    // Reading the source after the move is intended: a moved-from handle is required to be null,
    // not merely valid.
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(constructed.get(), object);
    EXPECT_EQ(object->getRefCount(), 1);

    // Assigning releases the target's old object and empties the source.
    AddRefWrapper<Tracked> assigned(new Tracked(&destroyed));
    assigned = std::move(constructed);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(constructed.isNull());
    EXPECT_EQ(assigned.get(), object);
    EXPECT_EQ(object->getRefCount(), 1);

    // Into itself: nothing changes.
    AddRefWrapper<Tracked>& alias = assigned;
    assigned = std::move(alias);
    EXPECT_EQ(assigned.get(), object);
    EXPECT_EQ(object->getRefCount(), 1);

    // An empty source empties the target.
    AddRefWrapper<Tracked> empty;
    assigned = std::move(empty);
    // The first destruction was the target's old object; the second is the moved object, whose
    // last handle has just been emptied.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(assigned.isNull());
}

TEST(ReferenceCounted, ObjectNeverHandledIsDestroyedByBalancedRelease)
{
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    // A new object starts at 0 and the first handle raises it to 1. Here addRef and release do the
    // same by hand, and the object must not be used after the release.
    EXPECT_EQ(object->getRefCount(), 0);
    object->addRef();
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceCounted, CountIsNotPartOfTheValue)
{
    int destroyed = 0;
    AddRefWrapper<Tracked> original(new Tracked(&destroyed));
    AddRefWrapper<Tracked> copy(new Tracked(*original));
    // A copied count would give 2 here: 1 taken from the original and 1 for the new handle.
    EXPECT_EQ(copy->getRefCount(), 1);

    // Makes the two counts differ before the assignment, 2 against 1, so that an assignment which
    // copied the count would be noticed.
    AddRefWrapper<Tracked> extra = copy;
    *copy = *original;
    EXPECT_EQ(copy->getRefCount(), 2);
    EXPECT_EQ(original->getRefCount(), 1);
}
