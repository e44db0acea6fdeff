#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/support/CapturingLogger.h"

namespace {

using Source::SourceOutput;
using testsupport::DispatcherRun;
using testsupport::EmulatedSeat;
using testsupport::ScriptedSource;

std::int16_t wordAt(const EmulatedSeat::Report& report, int offset) {
    return static_cast<std::int16_t>(report[offset] | (report[offset + 1] << 8));
}

bool isZeroForce(const EmulatedSeat::Report& report) {
    return wordAt(report, 2) == 0 && wordAt(report, 4) == 0 && wordAt(report, 6) == 0;
}

// A valid record every call, moving sideways; the run stops itself after stopAfter calls.
ScriptedSource::Script steadyScript(int stopAfter) {
    return [stopAfter](ScriptedSource& source, int call, SourceOutput& output) {
        output.trajectory.set(0.4f * std::sin(0.2f * static_cast<float>(call)), 0.2f, 0.0f);
        output.valid = true;
        output.hold = false;
        output.holdTime = 0.0f;
        if (call + 1 == stopAfter) {
            source.dispatcher->stop();
        }
        return true;
    };
}

class DispatcherThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        log = testsupport::CapturingLogger::install();
        seat.install();
        sourceProfile.setDefault();
        sourceProfile.groups[0].enabled = true;
    }
    void TearDown() override { seat.uninstall(); }

    std::vector<EmulatedSeat::Report> forceReports() const { return seat.writtenReports(0xB1); }

    testsupport::CapturingLogger* log = nullptr;
    EmulatedSeat seat;
    Source::Profile::SourceProfile_1 sourceProfile;
    Morva::Profile::MorvaProfile_2 seatProfile;
};

TEST_F(DispatcherThreadTest, RunSendsZeroFirstThenTicksThenClosingTicksAndZero) {
    const int ticks = 30;
    DispatcherRun run(sourceProfile, seatProfile, false, steadyScript(ticks));
    run.start();
    ASSERT_TRUE(run.listener.waitForEnd(30000));
    run.dispatcher->join();

    EXPECT_FALSE(run.listener.aborted);
    EXPECT_EQ(run.listener.endCount, 1);
    EXPECT_EQ(run.source->calls, ticks);
    const std::vector<EmulatedSeat::Report> reports = forceReports();
    // The reconnect pass's zero force, one send per tick, 200 closing ticks, the final zero.
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(1 + ticks + 200 + 1));
    EXPECT_TRUE(isZeroForce(reports.front()));
    EXPECT_TRUE(isZeroForce(reports.back()));
    for (std::size_t i = 1; i + 1 < reports.size(); ++i) {
        ASSERT_EQ(wordAt(reports[i], 6), 200) << i;
    }
    // The seat was connected by GET DEVICE INFO before any force.
    EXPECT_EQ(seat.writtenReports().front()[1], 0xFE);
    EXPECT_EQ(run.source->connects, 1);
    EXPECT_EQ(run.source->disconnects, 1);

    for (const testsupport::LineSink* sink : {static_cast<const testsupport::LineSink*>(&run.seatSink),
                                              static_cast<const testsupport::LineSink*>(&run.sourceSink)}) {
        ASSERT_FALSE(sink->lines().empty());
        EXPECT_EQ(sink->lines().front(), L"Initializing...");
        EXPECT_EQ(sink->lines().back(), L"Stopped.");
    }
    EXPECT_EQ(run.seatSink.lines(),
              (std::vector<std::wstring>{L"Initializing...", L"Searching for Morva...", L"Morva found!", L"Stopped."}));
    EXPECT_EQ(run.sourceSink.displayCount(), ticks + 200);
}

TEST_F(DispatcherThreadTest, RampRisesOnValidTicksAndFallsFromThe51stInvalidOne) {
    const int validTicks = 60;
    const int invalidTicks = 80;
    DispatcherRun run(sourceProfile, seatProfile, false, [&](ScriptedSource& source, int call, SourceOutput& output) {
        if (call < validTicks) {
            output.trajectory.set(0.3f, 0.1f, 0.0f);
            output.valid = true;
            output.hold = false;
        } else {
            output.valid = false;
        }
        if (call + 1 == validTicks + invalidTicks) {
            source.dispatcher->stop();
        }
        return true;
    });
    run.useFakeClock();
    run.start();
    ASSERT_TRUE(run.finish());
    const std::vector<float>& ramp = run.source->rampBefore;
    ASSERT_EQ(ramp.size(), static_cast<std::size_t>(validTicks + invalidTicks));
    for (int k = 0; k <= validTicks; ++k) {
        ASSERT_NEAR(ramp[k], 0.005f * k, 1e-5f) << k;
    }
    // 50 invalid records keep the ramp, the 51st lowers it.
    for (int k = validTicks; k <= validTicks + 50; ++k) {
        ASSERT_NEAR(ramp[k], 0.3f, 1e-5f) << k;
    }
    EXPECT_NEAR(ramp[validTicks + 51], 0.295f, 1e-5f);
    EXPECT_NEAR(ramp.back(), 0.3f - 0.005f * (invalidTicks - 51), 1e-5f);

    // Invalid records still send the forces built from the last valid one, scaled.
    const std::vector<EmulatedSeat::Report> reports = forceReports();
    ASSERT_GT(reports.size(), static_cast<std::size_t>(validTicks + invalidTicks));
    EXPECT_NE(wordAt(reports[validTicks + invalidTicks], 2), 0);
}

TEST_F(DispatcherThreadTest, ClosingTicksFadeTheLastForcesToAQuarterBeforeTheZero) {
    // A full ramp after 200 valid ticks; then 150 of the 200 closing ticks lower it.
    const int ticks = 230;
    DispatcherRun run(sourceProfile, seatProfile, false, steadyScript(ticks));
    run.start();
    ASSERT_TRUE(run.finish());
    const std::vector<EmulatedSeat::Report> reports = forceReports();
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(1 + ticks + 200 + 1));
    // Closing ticks build from the same last record, so the builder settles: compare the
    // last closing send with one at full ramp near it in time.
    const std::size_t lastClosing = reports.size() - 2;
    const std::size_t fullRamp = 1 + ticks + 49;
    const double full = wordAt(reports[fullRamp], 4);
    const double quarter = wordAt(reports[lastClosing], 4);
    ASSERT_NE(full, 0.0);
    EXPECT_NEAR(quarter / full, 0.25, 0.03);
}

TEST_F(DispatcherThreadTest, HoldFreezesSentForcesWhileTheDisplayMoves) {
    const int holdAt = 220;  // the ramp is full by then
    DispatcherRun run(sourceProfile, seatProfile, false, [&](ScriptedSource& source, int call, SourceOutput& output) {
        output.trajectory.set(0.4f * std::sin(0.2f * static_cast<float>(call)), 0.2f, 0.0f);
        output.valid = true;
        output.hold = call == holdAt;
        output.holdTime = call == holdAt ? 0.15f : 0.0f;
        if (call + 1 == holdAt + 60) {
            source.dispatcher->stop();
        }
        return true;
    });
    run.useFakeClock();
    run.start();
    ASSERT_TRUE(run.finish());
    const std::vector<EmulatedSeat::Report> reports = forceReports();
    const std::vector<core::matrix::GPVector3> shown = run.sourceSink.displayedTrajectory();
    ASSERT_GT(reports.size(), static_cast<std::size_t>(holdAt + 60));
    // Report 1 + k belongs to call k; the held value is that of the call before the hold.
    const std::int16_t heldFirst = wordAt(reports[1 + holdAt - 1], 2);
    int frozen = 0;
    while (wordAt(reports[1 + holdAt + frozen], 2) == heldFirst) {
        ++frozen;
    }
    // The hold's own tick and the 15 ticks of 10.001 ms until its 0.15 s have passed.
    EXPECT_EQ(frozen, 16);
    EXPECT_NE(shown[holdAt + 1].x, shown[holdAt + 2].x);
    EXPECT_NE(shown[holdAt + 2].x, shown[holdAt + 3].x);
}

TEST_F(DispatcherThreadTest, FailedReadDisconnectsTheSourceAndReconnectsASecondLater) {
    const int failAt = 5;
    DispatcherRun run(sourceProfile, seatProfile, false, [&](ScriptedSource& source, int call, SourceOutput& output) {
        output.valid = true;
        if (call + 1 == 15) {
            source.dispatcher->stop();
        }
        return call != failAt;
    });
    run.start();
    ASSERT_TRUE(run.finish());
    EXPECT_TRUE(log->contains("Error retrieving source data        (Dispatcher::DispatcherThread::dispatch"));
    ScriptedSource& source = *run.source;
    EXPECT_EQ(source.connects, 2);
    EXPECT_EQ(source.disconnects, 2);  // the failure, and the end of the run
    ASSERT_EQ(source.connectTimes.size(), 2u);
    EXPECT_GT(source.connectTimes[1], source.callTimes[failAt]);
    EXPECT_GE(source.callTimes[failAt + 1] - source.callTimes[failAt], 0.99);
}

TEST_F(DispatcherThreadTest, FailedSendDisconnectsTheSeatUntilItAnswersAgain) {
    DispatcherRun run(sourceProfile, seatProfile, false, [&](ScriptedSource&, int call, SourceOutput& output) {
        output.valid = true;
        if (call == 5) {
            seat.setWriteError(ERROR_GEN_FAILURE);
        }
        return true;
    });
    run.start();
    ASSERT_TRUE(testsupport::waitFor(
        [&]() { return run.seatSink.contains(L"Morva not found! Please check USB cable."); }, 10000));
    seat.setWriteError(0);
    ASSERT_TRUE(testsupport::waitFor([&]() { return run.source->calls.load() > 10; }, 10000));
    run.dispatcher->stop();
    ASSERT_TRUE(run.finish());

    const std::vector<std::wstring> lines = run.seatSink.lines();
    const std::vector<std::wstring> expected = {L"Initializing...",
                                                L"Searching for Morva...",
                                                L"Morva found!",
                                                L"Unable to send forces to Morva ...",
                                                L"Disconnecting",
                                                L"Searching for Morva...",
                                                L"Morva not found! Please check USB cable."};
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.begin() + expected.size()), expected);
    EXPECT_EQ(run.seatSink.count(L"Morva found!"), 2);
    EXPECT_FALSE(run.listener.aborted);
}

TEST_F(DispatcherThreadTest, SeatInBootLoaderModeIsRestartedIntoFirmware) {
    seat.setMode(1);
    seat.setRestartBehaviour(2);
    DispatcherRun run(sourceProfile, seatProfile, false, steadyScript(3));
    run.start();
    ASSERT_TRUE(run.finish());
    EXPECT_FALSE(run.listener.aborted);
    EXPECT_TRUE(run.seatSink.contains(L"Morva device firmware is not running. Restarting..."));
    EXPECT_TRUE(run.seatSink.contains(L"Morva device firmware successfully restarted."));
    const std::vector<EmulatedSeat::Report> restarts = seat.writtenReports(0xFF);
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0][2], 2);
    EXPECT_EQ(seat.mode(), 2);
    EXPECT_EQ(run.source->calls, 3);
}

TEST_F(DispatcherThreadTest, SeatThatStaysInItsBootLoaderAbortsTheRun) {
    seat.setMode(1);
    seat.setRestartBehaviour(1, 1);
    DispatcherRun run(sourceProfile, seatProfile, false, steadyScript(3));
    run.start();
    ASSERT_TRUE(run.finish());
    EXPECT_TRUE(run.listener.aborted);
    EXPECT_TRUE(run.seatSink.contains(
        L"Morva device firmware is not running. Please restart firmware (menu Morva->Restart Firmware)."));
}

TEST_F(DispatcherThreadTest, StopDuringASeatRestartEndsTheRunAtOnce) {
    // A seat that stays away after its restart: the run would wait ten seconds for it.
    seat.setMode(1);
    seat.setRestartBehaviour(1000);
    DispatcherRun run(sourceProfile, seatProfile, false, steadyScript(3));
    run.start();
    ASSERT_TRUE(testsupport::waitFor([&] { return seat.writtenReports(0xFF).size() == 1; }, 10000));
    const double stoppedAt = testsupport::counterSeconds();
    run.dispatcher->stop();
    ASSERT_TRUE(run.listener.waitForEnd(30000));
    // The closing ticks take one second; the restart wait adds at most a tick or two.
    EXPECT_LT(testsupport::counterSeconds() - stoppedAt, 3.0);
    EXPECT_FALSE(run.seatSink.contains(L"Unable to reconnect"));
    run.finish();
}

TEST_F(DispatcherThreadTest, FailedSetUpsAbortTheRun) {
    struct Case {
        const char* name;
        bool seatPresent;
        bool noSource;
        bool sourceInit;
        const char* logLine;
    };
    const Case cases[] = {
        {"no seat", false, false, true, "Connecting Morva failed        (Dispatcher::DispatcherThread::init"},
        {"no source", true, true, true, "No source device for source id 0"},
        {"source init", true, false, false, "Error in source device init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = testsupport::CapturingLogger::install();
        seat.clearRecords();
        if (c.seatPresent) {
            seat.plugIn();
        } else {
            seat.unplug();
        }
        DispatcherRun run(sourceProfile, seatProfile, false, steadyScript(1000));
        run.giveNoSource = c.noSource;
        run.sourceInitResult = c.sourceInit;
        run.start();
        ASSERT_TRUE(run.listener.waitForEnd(30000));
        run.dispatcher->join();
        EXPECT_TRUE(run.listener.aborted);
        EXPECT_TRUE(log->contains(c.logLine)) << log->text();
        EXPECT_TRUE(forceReports().empty() || (forceReports().size() == 1 && isZeroForce(forceReports()[0])));
        EXPECT_EQ(run.seatSink.lines().back(), L"Stopped.");
        EXPECT_EQ(run.sourceSink.lines().back(), L"Stopped.");
        if (!c.seatPresent) {
            EXPECT_TRUE(run.seatSink.contains(L"Morva not found! Please check USB cable."));
            EXPECT_EQ(run.source, nullptr);
        }
        if (run.source != nullptr) {
            EXPECT_EQ(run.source->calls, 0);
        }
    }
}

TEST_F(DispatcherThreadTest, StopAtOnceStillEndsTheRun) {
    for (bool stopBeforeStart : {true, false}) {
        SCOPED_TRACE(stopBeforeStart ? "before start" : "after start");
        DispatcherRun run(sourceProfile, seatProfile, false, steadyScript(1000000));
        if (stopBeforeStart) {
            run.dispatcher->stop();
        }
        run.start();
        run.dispatcher->stop();
        ASSERT_TRUE(run.listener.waitForEnd(10000));
        run.dispatcher->join();
        EXPECT_FALSE(run.listener.aborted);
        EXPECT_EQ(run.source->calls, 0);
        EXPECT_EQ(run.seatSink.lines().back(), L"Stopped.");
    }
}

TEST_F(DispatcherThreadTest, DestructionWaitsForTheThreadToReturnFromThreadEnded) {
    auto* run = new DispatcherRun(sourceProfile, seatProfile, false, steadyScript(1));
    run->listener.lingerMilliseconds = 300;
    run->start();
    ASSERT_TRUE(run->listener.waitForEnd(30000));
    EXPECT_FALSE(run->listener.returned);
    run->dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>();
    EXPECT_TRUE(run->listener.returned);
    EXPECT_FALSE(log->contains("Thread Destroyed when still running!"));
    delete run;
}

TEST_F(DispatcherThreadTest, OnlyInvalidRecordsSendOnlyZeroForces) {
    DispatcherRun run(sourceProfile, seatProfile, false, [](ScriptedSource& source, int call, SourceOutput& output) {
        output.valid = false;
        if (call == 20) {
            source.dispatcher->stop();
        }
        return true;
    });
    run.start();
    ASSERT_TRUE(run.finish());
    const std::vector<EmulatedSeat::Report> reports = forceReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(isZeroForce(reports[0]));
    EXPECT_TRUE(isZeroForce(reports[1]));
    EXPECT_EQ(run.sourceSink.displayCount(), 0);
}

TEST_F(DispatcherThreadTest, VirtualSeatWarnsAtEveryPassAndMakesNoTraffic) {
    DispatcherRun run(sourceProfile, seatProfile, true, [](ScriptedSource& source, int call, SourceOutput& output) {
        output.valid = true;
        if (call == 4) {
            source.dispatcher->stop();
        }
        return call != 1;  // one lost read: a second reconnect pass
    });
    run.start();
    ASSERT_TRUE(run.finish());
    EXPECT_FALSE(run.listener.aborted);
    // Set-up and two reconnect passes, two lines each.
    EXPECT_EQ(run.seatSink.count(L"##### WARNING VIRTUAL MORVA ######"), 6);
    EXPECT_FALSE(run.seatSink.contains(L"Searching for Morva..."));
    EXPECT_EQ(seat.writeCount(), 0u);
    EXPECT_EQ(seat.searchCount(), 0);
    EXPECT_EQ(run.sourceSink.displayCount(), 4 + 200);  // calls 0, 2, 3 and 4, and the closing ticks
}

}  // namespace
