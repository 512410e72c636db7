// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMATEXPORT_H
#define QUORL_FORMATEXPORT_H

// The file-format library is built with hidden visibility, like the core;
// QUORL_FORMAT_API marks the classes that form its public interface.
#if defined(_WIN32)
#if defined(QUORL_BUILDING_FORMAT_LIBRARY)
#define QUORL_FORMAT_API __declspec(dllexport)
#else
#define QUORL_FORMAT_API __declspec(dllimport)
#endif
#else
#define QUORL_FORMAT_API __attribute__((visibility("default")))
#endif

#endif
