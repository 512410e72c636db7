// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_JOURNALTESTSUPPORT_H
#define QUORL_TESTS_JOURNALTESTSUPPORT_H

#include <quorl/NetworkCheck.h>
#include <quorl/Node.h>

#include <gtest/gtest.h>

namespace QuorlTest {

// checkNetwork accepts the network below `root`; its fault is the message otherwise.
inline void expectSound(Quorl::Node& root)
{
    const Quorl::StatusStr status = Quorl::checkNetwork(root);
    EXPECT_FALSE(!status) << status.getErrorString();
}

} // namespace QuorlTest

#endif
