// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The library's load entry. Where the loader sends a notice to the library for
// every thread that starts or ends, the entry turns those notices off: the
// library keeps no per-thread state and has nothing to do on them. Other
// loaders send no such notices, and there the library has no load entry.
#if defined(_WIN32)

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}

#endif
