// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_SMALLSTACK_H
#define QUORL_TESTS_SMALLSTACK_H

// Runs a piece of a test on a thread with a small stack, as a host may run the
// library on a worker thread: a walk that recursed once per level of nesting
// would overflow it long before the main thread's 8 MB.

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace QuorlTest {

/// The stack the piece runs on: a quarter of a mebibyte.
inline constexpr std::size_t kSmallStackBytes = 256 * 1024;

/// Runs `piece` to its end on a new thread with a stack of kSmallStackBytes.
inline void runOnSmallStack(const std::function<void()>& piece)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStackBytes), 0);
    const auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&piece));
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(created, 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

} // namespace QuorlTest

#endif
