// Drives the device model at chosen simulated times and decodes its status replies.
#include "ModelDriver.h"

#include <gtest/gtest.h>

#include <cstdio>

ActsReply ParseActs(const std::string& reply)
{
    ActsReply acts;
    int used = 0;
    int fields = std::sscanf(reply.c_str(), "g10:%x;%d;%d;%d;%d;%d;%u;%n", &acts.Status, &acts.Line, &acts.X, &acts.Y,
                             &acts.Z, &acts.U, &acts.Velocity, &used);
    EXPECT_EQ(fields, 7) << reply;
    EXPECT_EQ(static_cast<std::size_t>(used), reply.size()) << reply;
    return acts;
}
