// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTDATATYPE_H
#define QUORL_PORTDATATYPE_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/Namable.h>
#include <quorl/ReferenceCounted.h>

namespace Quorl {

/// @addtogroup model
/// @{

/// A named type that ports refer to by handle. Runtimes create and keep them;
/// two types are equal when their names are.
class QUORL_API PortDataType : public ReferenceCounted, public Namable {
public:
    /// Named `name`; a null name leaves the name empty.
    explicit PortDataType(const char* name);
    PortDataType(const PortDataType&) = delete;
    PortDataType& operator=(const PortDataType&) = delete;

    /// A new data type named `name` (null gives the empty name), in a handle.
    static const AddRefWrapper<PortDataType> createNew(const char* name);

    /// True when the two names are equal byte for byte.
    virtual bool operator==(const PortDataType& other) const;

private:
    /// Only deleteThis destroys a data type, when its last handle goes.
    ~PortDataType() override;

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
