// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/NameRouting.h"

#include <quorl/Node.h>
#include <quorl/Port.h>

#include "model/NameIndex.h"
#include "model/NameLookup.h"

namespace Quorl {

namespace {

// Finds the indexes anew for each half of a rename, so it holds no state of its own and one router
// serves all marked objects.
class NameRouter final : public NameObserver {
public:
    void nameChanging(Namable& object) override { tell(object, &NameIndex::nameChanging); }
    void nameChanged(Namable& object) override { tell(object, &NameIndex::nameChanged); }

private:
    static void tell(Namable& object, void (NameIndex::*what)(Namable&))
    {
        // Two places, since a port can have two indexes; a node fills only the first, and an
        // object that is neither leaves both null, so no index is told.
        NameIndex* found[2] = {nullptr, nullptr};
        if (const Node* node = dynamic_cast<const Node*>(&object))
            found[0] = NameLookup::indexOf(*node);
        else if (const Port* port = dynamic_cast<const Port*>(&object))
            NameLookup::indexesOf(*port, found);
        // An index that does not hold the object lets it pass.
        for (NameIndex* index : found) {
            if (index)
                (index->*what)(object);
        }
    }
};

} // namespace

NameObserver& nameRouting()
{
    static NameRouter router;
    return router;
}

} // namespace Quorl
