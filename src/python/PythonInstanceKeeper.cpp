// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "PythonInstanceKeeper.h"

namespace QuorlPython {

void PythonInstanceKeeper::keep(PyObject* instance)
{
    if (m_instance)
        return;
    Py_INCREF(instance);
    m_instance = instance;
}

void PythonInstanceKeeper::letGo()
{
    PyObject* instance = m_instance;
    m_instance = nullptr;
    Py_XDECREF(instance);
}

namespace detail {

// Python calls this when the last reference to the instance goes, once per
// instance; taking a reference here keeps the instance.
void finalize(PyObject* instance, Quorl::ReferenceCounted* object, PythonInstanceKeeper* keeper)
{
    if (keeper && object && !onlyPythonHolds(*object))
        keeper->keep(instance);
}

} // namespace detail

} // namespace QuorlPython
