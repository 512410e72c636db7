// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "registry/ImplPluginInfo.h"

namespace Quorl {

ImplPluginInfo::ImplPluginInfo(UnregisterFunction unregisterFn) : m_unregister(unregisterFn) {}

void ImplPluginInfo::setName(const char* name)
{
    m_name = name;
}

const char* ImplPluginInfo::getName() const
{
    // Points into m_name, so it is valid only until the next setName or until this record is moved
    // or destroyed.
    return m_name.c_str();
}

void ImplPluginInfo::unregister() const
{
    if (m_unregister)
        m_unregister(*this);
}

} // namespace Quorl
