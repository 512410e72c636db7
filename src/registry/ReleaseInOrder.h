// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_RELEASEINORDER_H
#define QUORL_RELEASEINORDER_H

#include <quorl/AddRefWrapper.h>

#include <vector>

namespace Quorl {

/// Releases every handle of `handles` from first to last, then empties it. A
/// vector's own destruction leaves the order of its elements unspecified, and
/// objects derived by plug-ins may observe the order in which they go.
template <class T>
void releaseInOrder(std::vector<AddRefWrapper<T>>& handles)
{
    for (AddRefWrapper<T>& handle : handles)
        handle = nullptr;
    handles.clear();
}

} // namespace Quorl

#endif
