#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/memory/KernelHandle.h"
#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"
#include "core/records/FS2020BridgeCommand.h"
#include "core/simconnect/SimConnectProtocol.h"
#include "tests/core/memory/RawChannelClient.h"
#include "tests/core/simconnect/FakeSimConnect.h"
#include "tests/core/simconnect/SimConnectMessages.h"
#include "tests/support/BackgroundChild.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

using fakesimconnect::FakeSimConnect;

namespace {

namespace fs = std::filesystem;

// A copy of the bridge in a folder of its own, with the fake "SimConnect.dll" beside it
// when asked, started there as the main program starts it.
class BridgeProcess {
public:
    explicit BridgeProcess(bool withSimConnect = true) {
        const fs::path bin(testsupport::executableFolder());
        fs::copy_file(bin / "MorvaFS2020Bridge64.exe", folder() / "MorvaFS2020Bridge64.exe");
        if (withSimConnect) {
            fs::copy_file(fs::path(FakeSimConnect::bridgeLibraryPath()), folder() / "SimConnect.dll");
        }
    }
    BridgeProcess(const BridgeProcess&) = delete;
    BridgeProcess& operator=(const BridgeProcess&) = delete;

    fs::path folder() const { return fs::path(temp.path()); }

    bool start() {
        process = std::make_unique<testsupport::BackgroundChild>((folder() / "MorvaFS2020Bridge64.exe").wstring(),
                                                                 L"", folder().wstring());
        return process->started();
    }
    // The exit code once it has ended within timeoutMs, else -1.
    long wait(unsigned long timeoutMs) { return process ? process->wait(timeoutMs) : -1; }
    bool postQuit() const { return process && PostThreadMessageW(process->threadId(), WM_QUIT, 0, 0) != 0; }
    std::string log() const { return testsupport::readWholeFile((folder() / "MorvaFS2020Bridge64.log").string()); }

private:
    testsupport::TempFolder temp;
    std::unique_ptr<testsupport::BackgroundChild> process;  // ends before its folder goes
};

using Reply = testsupport::RawReply;

// The main program's side of the protocol, spoken raw.
class RawClient : public testsupport::RawChannelClient {
public:
    RawClient() : RawChannelClient(L"FS2020Bridge64") {}

    Reply command(std::int32_t code) {
        FS2020BridgeCommand command;
        command.code = code;
        return exchange(&command, sizeof command);
    }
    FS2020BridgeReply connect() { return shortReply(FS2020BridgeCommand::CONNECT_FS2020); }
    FS2020BridgeReply disconnect() { return shortReply(FS2020BridgeCommand::DISCONNECT_FS2020); }
    FS2020TelemetryReply read() {
        const Reply reply = command(FS2020BridgeCommand::READ_FS_TELEMETRY);
        FS2020TelemetryReply result;
        EXPECT_EQ(reply.code, 0);
        EXPECT_EQ(reply.bytes.size(), sizeof result);
        std::memcpy(static_cast<void*>(&result), reply.bytes.data(), std::min(sizeof result, reply.bytes.size()));
        EXPECT_EQ(result.code, FS2020BridgeCommand::READ_FS_TELEMETRY);
        return result;
    }

private:
    FS2020BridgeReply shortReply(std::int32_t code) {
        const Reply reply = command(code);
        FS2020BridgeReply result;
        EXPECT_EQ(reply.code, 0);
        EXPECT_EQ(reply.bytes.size(), sizeof result);
        std::memcpy(static_cast<void*>(&result), reply.bytes.data(), std::min(sizeof result, reply.bytes.size()));
        EXPECT_EQ(result.code, code);
        return result;
    }
};

FS2020Telemetry cruising() {
    FS2020Telemetry t;
    t.worldVelocity[2] = 250.0;
    t.bank = 0.3f;
    t.totalWeight = 3300.0f;
    t.enginePercent[0] = 88.0f;
    t.surfaceType = 4;
    return t;
}

class FS2020Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fake.ready());
        ASSERT_TRUE(bridge.start());
        ASSERT_TRUE(testsupport::waitForOpenEnd(L"FS2020Bridge642WM"));
        ASSERT_TRUE(client.isOpen());
    }

    FakeSimConnect fake;
    BridgeProcess bridge;
    RawClient client;
};

bool sameTelemetry(const FS2020Telemetry& a, const FS2020Telemetry& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST_F(FS2020Bridge, ConnectWhileTheSimulatorIsNotRunningGivesStatusZero) {
    fake.setOpenResult(core::simconnect::resultFail);
    EXPECT_EQ(client.connect().status, 0);
    const FS2020TelemetryReply reply = client.read();
    EXPECT_EQ(reply.connected, 0);
    EXPECT_EQ(fake.setUpCalls(), std::vector<std::string>{"SimConnect_Open(Morva Manager, 0, 0, 0, 0) -> E_FAIL"});

    // Once the simulator runs, the next connect gets through.
    fake.setOpenResult(core::simconnect::resultOk);
    EXPECT_EQ(client.connect().status, 1);
    EXPECT_EQ(client.read().connected, 1);
}

TEST_F(FS2020Bridge, ConnectSetsUpTheDefinitionAndDisconnectCloses) {
    ASSERT_EQ(client.connect().status, 1);
    const FS2020TelemetryReply first = client.read();
    EXPECT_EQ(first.connected, 1);
    EXPECT_EQ(first.running, 1);  // the "Sim" state
    EXPECT_EQ(first.newData, 0);
    EXPECT_EQ(client.disconnect().code, FS2020BridgeCommand::DISCONNECT_FS2020);
    EXPECT_EQ(client.read().connected, 0);

    const std::vector<std::string> calls = fake.setUpCalls();
    const std::string handle = fake.openedHandle();
    ASSERT_FALSE(handle.empty());
    std::vector<std::string> expected = FakeSimConnect::expectedConnect(handle, 2, 0);
    expected.push_back("SimConnect_Close(" + handle + ") -> 0");
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(bridge.log().find("State: FS2020 started") != std::string::npos, true) << bridge.log();
}

TEST_F(FS2020Bridge, SecondConnectClosesTheFirstConnection) {
    ASSERT_EQ(client.connect().status, 1);
    const std::string first = fake.openedHandle();
    ASSERT_EQ(client.connect().status, 1);
    const std::string second = fake.openedHandle();
    ASSERT_NE(first, second);
    const std::vector<std::string> calls = fake.setUpCalls();
    const auto close = std::find(calls.begin(), calls.end(), "SimConnect_Close(" + first + ") -> 0");
    const auto reopen = std::find_if(calls.begin(), calls.end(), [&](const std::string& line) {
        return line.find("handle " + second) != std::string::npos;
    });
    ASSERT_NE(close, calls.end());
    EXPECT_LT(close, reopen);
}

TEST_F(FS2020Bridge, NewDataIsReportedOnceAndTheBlockEndsInZeros) {
    ASSERT_EQ(client.connect().status, 1);
    FS2020Telemetry sent = cruising();
    fake.setAircraft(sent);
    fake.sendStates(1);
    // The bridge serves a command only after handling every message it has taken; one that
    // is already waiting for a command takes them after its read times out.
    ASSERT_TRUE(fake.waitUntilTaken(5000));
    const FS2020TelemetryReply withData = client.read();
    EXPECT_EQ(withData.newData, 1);
    EXPECT_TRUE(sameTelemetry(withData.telemetry, sent));
    const FS2020TelemetryReply again = client.read();
    EXPECT_EQ(again.newData, 0);
    EXPECT_TRUE(sameTelemetry(again.telemetry, sent));

    // A data message of another size is logged and leaves telemetry and newData alone.
    FS2020Telemetry other = cruising();
    other.bank = -1.0f;
    fake.queue(simconnecttest::dataMessage(0, other, 136));
    ASSERT_TRUE(fake.waitUntilTaken(5000));
    const FS2020TelemetryReply wrong = client.read();
    EXPECT_EQ(wrong.newData, 0);
    EXPECT_TRUE(sameTelemetry(wrong.telemetry, sent));
    EXPECT_NE(bridge.log().find("SimConnect Wrong Packet Size"), std::string::npos);
    for (unsigned char b : wrong.telemetry.zero) {
        EXPECT_EQ(b, 0);
    }
}

TEST_F(FS2020Bridge, EventsAndQuitReachTheFlags) {
    ASSERT_EQ(client.connect().status, 1);
    struct Step {
        std::vector<unsigned char> message;
        int running, paused, quit;
        const char* logLine;
    };
    const Step steps[] = {
        {simconnecttest::eventMessage(2), 1, 1, 0, "Event: FS2020 paused"},
        {simconnecttest::eventMessage(3), 1, 0, 0, "Event: FS2020 unpaused"},
        {simconnecttest::eventMessage(1), 0, 0, 0, "Event: FS2020 stop"},
        {simconnecttest::eventMessage(0), 1, 0, 0, "Event: FS2020 start"},
        {simconnecttest::eventMessage(9), 1, 0, 0, nullptr},
        {simconnecttest::stateMessage(1, 0), 0, 0, 0, "State: FS2020 stopped"},
        {simconnecttest::stateMessage(1, 1), 1, 0, 0, "State: FS2020 started"},
        {simconnecttest::quitMessage(), 1, 0, 1, nullptr},
    };
    for (const Step& step : steps) {
        fake.queue(step.message);
        ASSERT_TRUE(fake.waitUntilTaken(5000));
        const FS2020TelemetryReply reply = client.read();
        EXPECT_EQ(reply.connected, 1);
        EXPECT_EQ(reply.running, step.running) << (step.logLine ? step.logLine : "");
        EXPECT_EQ(reply.paused, step.paused) << (step.logLine ? step.logLine : "");
        EXPECT_EQ(reply.quit, step.quit) << (step.logLine ? step.logLine : "");
        if (step.logLine != nullptr) {
            EXPECT_NE(bridge.log().find(step.logLine), std::string::npos) << step.logLine;
        }
    }
    EXPECT_NE(bridge.log().find("(FS2020BridgeServer::retrieveFS2020Packets:"), std::string::npos);
    client.disconnect();
    const FS2020TelemetryReply after = client.read();
    EXPECT_EQ(after.connected + after.running + after.paused + after.quit + after.newData, 0);
}

TEST_F(FS2020Bridge, CommandsOutsideTheProtocolGetNoReplyAndServingGoesOn) {
    const std::string before = bridge.log();
    // An empty block: ignored without a reply or a message.
    const char nothing = 0;
    Reply empty = client.exchange(&nothing, 0);
    EXPECT_EQ(empty.code, -1);
    EXPECT_EQ(bridge.log(), before);

    EXPECT_EQ(client.command(7).code, -1);
    EXPECT_EQ(client.command(-1).code, -1);
    const std::string log = bridge.log();
    EXPECT_NE(log.find("Error unsupported command: 7"), std::string::npos) << log;
    EXPECT_NE(log.find("Error unsupported command: 4294967295"), std::string::npos) << log;
    EXPECT_NE(log.find("(FS2020BridgeServer::loop:"), std::string::npos) << log;
    EXPECT_EQ(client.connect().status, 1);
}

// A block holds 2048 bytes with a length word of the writer's size type: the 32-bit main
// program's largest command is 2044 bytes.
TEST_F(FS2020Bridge, LargestCommandBlockGoesThroughAndOneByteMoreIsRefused) {
    const unsigned largest = 2048 - sizeof(std::size_t);
    std::vector<unsigned char> block(largest + 1, 0xA5);
    const std::int32_t connect = FS2020BridgeCommand::CONNECT_FS2020;
    std::memcpy(block.data(), &connect, sizeof connect);
    const Reply reply = client.exchange(block.data(), largest);
    ASSERT_EQ(reply.code, 0);
    ASSERT_EQ(reply.bytes.size(), sizeof(FS2020BridgeReply));
    EXPECT_EQ(reply.bytes[4], 1);
    // One byte more never leaves this side, and the bridge serves on.
    EXPECT_EQ(client.exchange(block.data(), largest + 1).code, -4);
    const FS2020TelemetryReply telemetry = client.read();
    EXPECT_EQ(telemetry.connected, 1);
    EXPECT_EQ(telemetry.running, 1);
}

TEST_F(FS2020Bridge, ASimConnectExceptionEndsTheBridge) {
    ASSERT_EQ(client.connect().status, 1);
    fake.queue(simconnecttest::exceptionMessage(1, 2, 3));
    // Taken, it ends the bridge before the bridge reads another command.
    ASSERT_TRUE(fake.waitUntilTaken(5000));
    EXPECT_EQ(client.command(FS2020BridgeCommand::READ_FS_TELEMETRY).code, -3);
    EXPECT_EQ(bridge.wait(10000), 0);
    EXPECT_NE(bridge.log().find("SimConnect Exception: 1 2 3"), std::string::npos) << bridge.log();
}

TEST_F(FS2020Bridge, WmQuitEndsItWithExitCodeZero) {
    ASSERT_TRUE(bridge.postQuit());
    EXPECT_EQ(bridge.wait(5000), 0);
}

TEST(FS2020BridgeStart, WithoutSimConnectEveryConnectGetsStatusZero) {
    FakeSimConnect fake;
    BridgeProcess bridge(false);
    ASSERT_TRUE(bridge.start());
    ASSERT_TRUE(testsupport::waitForOpenEnd(L"FS2020Bridge642WM"));
    RawClient client;
    EXPECT_EQ(client.connect().status, 0);
    EXPECT_EQ(client.connect().status, 0);
    EXPECT_EQ(client.read().connected, 0);
    const std::string log = bridge.log();
    const std::string line = "SimConnect DLL not found: " + (bridge.folder() / "SimConnect.dll").string();
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("SimConnect DLL not found"), log.rfind("SimConnect DLL not found"));
    EXPECT_TRUE(fake.calls().empty());
}

TEST(FS2020BridgeStart, ALogThatCannotBeWrittenStopsTheStart) {
    BridgeProcess bridge;
    fs::create_directory(bridge.folder() / "MorvaFS2020Bridge64.log");
    ASSERT_TRUE(bridge.start());
    EXPECT_NE(bridge.wait(10000), 0);
    EXPECT_FALSE(core::memory::KernelHandle(OpenMutexW(SYNCHRONIZE, FALSE, L"FS2020Bridge641RM")));
}

TEST(FS2020BridgeStart, AChannelThatCannotOpenEndsTheBridge) {
    core::memory::SyncSharedMemoryReader squatter;
    ASSERT_TRUE(squatter.openMemory(L"FS2020Bridge641"));
    BridgeProcess bridge;
    ASSERT_TRUE(bridge.start());
    EXPECT_EQ(bridge.wait(10000), 0);
    EXPECT_NE(bridge.log().find("Failed to init Reader"), std::string::npos) << bridge.log();
    EXPECT_NE(bridge.log().find("(FS2020BridgeServer::open:"), std::string::npos) << bridge.log();
}
