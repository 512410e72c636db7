// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODEDEFINITION_H
#define QUORL_NODEDEFINITION_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/Namable.h>
#include <quorl/ReferenceCounted.h>

namespace Quorl {

/// One kind of node that a runtime offers, an entry of a node library. It
/// carries only its name.
class QUORL_API NodeDefinition : public Namable, public ReferenceCounted {
public:
    /// Empty name.
    NodeDefinition();
    /// Named `name`, which must not be null.
    explicit NodeDefinition(const char* name);
    NodeDefinition(const NodeDefinition&) = delete;
    NodeDefinition& operator=(const NodeDefinition&) = delete;

    /// A new definition in a handle; a null name leaves the name empty.
    static const AddRefWrapper<NodeDefinition> createNew(const char* name);

protected:
    ~NodeDefinition() override;

private:
    struct Impl;
    Impl* m_impl;
};

} // namespace Quorl

#endif
