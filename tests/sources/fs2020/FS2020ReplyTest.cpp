#include "sources/fs2020/FS2020Reply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/records/FS2020BridgeCommand.h"

using Source::FS2020::FS2020Reply;
using Check = FS2020Reply::Check;

TEST(FS2020Reply, OnlyABlockOfExactlyTheRepliesLengthWithItsCodeIsTheReply) {
    struct Case {
        unsigned length;
        std::int32_t code;
        Check check;
    };
    const Case cases[] = {
        {152, 2, Check::ok},         {151, 2, Check::wrongLength}, {153, 2, Check::wrongLength},
        {7, 2, Check::wrongLength},  {0, 2, Check::wrongLength},   {152, 1, Check::wrongCode},
        {152, -2, Check::wrongCode},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> block(c.length + 4, 0);
        std::memcpy(block.data(), &c.code, sizeof c.code);
        std::int32_t received = 99;
        EXPECT_EQ(FS2020Reply::check(block.data(), c.length, FS2020BridgeCommand::READ_FS_TELEMETRY,
                                     sizeof(FS2020TelemetryReply), received),
                  c.check)
            << c.length << " " << c.code;
        EXPECT_EQ(received, c.check == Check::wrongLength ? 0 : c.code);
    }
    std::int32_t received = 0;
    EXPECT_EQ(FS2020Reply::check(nullptr, 8, 0, 8, received), Check::wrongLength);
    // The 8-byte replies of the other two commands.
    const unsigned char connect[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(FS2020Reply::check(connect, 8, FS2020BridgeCommand::CONNECT_FS2020, sizeof(FS2020BridgeReply), received),
              Check::ok);
    EXPECT_EQ(FS2020Reply::check(connect, 7, FS2020BridgeCommand::CONNECT_FS2020, sizeof(FS2020BridgeReply), received),
              Check::wrongLength);
}
