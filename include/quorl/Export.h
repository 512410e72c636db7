// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_EXPORT_H
#define QUORL_EXPORT_H

// The library is built with hidden visibility; QUORL_API marks the classes and
// functions that form its public interface.
#if defined(_WIN32)
#if defined(QUORL_BUILDING_LIBRARY)
#define QUORL_API __declspec(dllexport)
#else
#define QUORL_API __declspec(dllimport)
#endif
#else
#define QUORL_API __attribute__((visibility("default")))
#endif

#endif
