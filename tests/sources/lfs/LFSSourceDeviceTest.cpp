#include <gtest/gtest.h>

#include "sources/factory/SourceFactory.h"
#include "sources/lfs/LFSSourceDevice.h"
#include "tests/sources/lfs/LFSDatagrams.h"
#include "tests/sources/udp/LoopbackSource.h"
#include "tests/support/CapturingLogger.h"

using lfstest::Motion;
using lfstest::outSim;

namespace {

testsupport::Datagram at(std::uint32_t time, float vx) {
    Motion m;
    m.time = time;
    m.velocity = core::matrix::GPVector3(vx, 0.0f, 0.0f);
    return outSim(m);
}

}  // namespace

TEST(LFSSourceDeviceTest, TheFactorysSourceListensWithItsNameAndKeepsTheLastDatagramOfATick) {
    testsupport::CapturingLogger::install();
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::LFS);
    ASSERT_NE(dynamic_cast<Source::LFS::LFSSourceDevice*>(run.device.get()), nullptr);
    ASSERT_TRUE(run.isListening());
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"Live For Speed Socket initialized. Listening.");

    ASSERT_TRUE(run.send(at(1000, 0.0f).bytes));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    // Three in one tick: the two before the last are lost.
    ASSERT_TRUE(run.send(at(1010, -50.0f).bytes));
    ASSERT_TRUE(run.send(at(1020, -70.0f).bytes));
    ASSERT_TRUE(run.send(at(1030, -0.3f).bytes));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.x, 0.3f / 0.03f * 0.101936795f, 1e-3f);

    // Longer than a datagram of the game, and longer than the receive buffer: both dropped.
    ASSERT_TRUE(run.send(std::vector<std::uint8_t>(69, 0)));
    ASSERT_TRUE(run.send(std::vector<std::uint8_t>(600, 0)));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    EXPECT_EQ(run.messages.lines.size(), 1u);
}
