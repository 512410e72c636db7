// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_POOLED_H
#define QUORL_POOLED_H

#include <quorl/AddRefWrapper.h>

#include "foundation/RecordPool.h"

#include <utility>

namespace Quorl {

/// An object of the model class `Base` in pooled memory, as the library's own
/// factories make nodes, ports and port lists: a network of a million nodes
/// then costs few calls to the system allocator. It behaves as `Base` in every
/// way; its last release gives the block back to the pool.
template <class Base>
class Pooled final : public Base {
public:
    using Base::Base;

    template <class... Args>
    static AddRefWrapper<Base> createNew(Args&&... args)
    {
        return AddRefWrapper<Base>(newRecord<Pooled>(std::forward<Args>(args)...));
    }

    void deleteThis() override { deleteRecord(this); }
};

} // namespace Quorl

#endif
