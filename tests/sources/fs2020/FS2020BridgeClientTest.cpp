#include "sources/fs2020/FS2020BridgeClient.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/WaitUntil.h"

using Source::FS2020::FS2020BridgeClient;

namespace {

std::vector<unsigned char> block(std::int32_t code, unsigned length, unsigned char fifthByte = 0) {
    std::vector<unsigned char> bytes(length, 0);
    std::memcpy(bytes.data(), &code, std::min<unsigned>(4, length));
    if (length > 4) {
        bytes[4] = fifthByte;
    }
    return bytes;
}

std::vector<unsigned char> telemetryReply(unsigned char connected, float bank) {
    FS2020TelemetryReply reply;
    reply.code = FS2020BridgeCommand::READ_FS_TELEMETRY;
    reply.connected = connected;
    reply.running = 1;
    reply.newData = 1;
    reply.telemetry.bank = bank;
    std::vector<unsigned char> bytes(sizeof reply);
    std::memcpy(bytes.data(), &reply, sizeof reply);
    return bytes;
}

// The bridge's side of the channel on a thread of its own: answers each command with the
// next scripted block, or with nothing for an empty one, and records the commands.
class Peer {
public:
    explicit Peer(std::vector<std::vector<unsigned char>> replies)
        : script(std::move(replies)), worker([this] { serve(); }) {
        testsupport::waitUntil([this] { return ready || done; }, 10000);
    }
    ~Peer() { finish(); }
    // The commands received once the script is served (at most 10 s); the peer serves no more.
    std::vector<std::vector<unsigned char>> commands() {
        testsupport::waitUntil([this] { return done.load(); }, 10000);
        finish();
        return received;
    }

private:
    void finish() {
        stop = true;
        if (worker.joinable()) {
            worker.join();
        }
    }
    void serve() {
        core::memory::SyncSharedMemoryReader reader;
        core::memory::SyncSharedMemoryWriter writer;
        if (!reader.openMemory(L"FS2020Bridge641") || !writer.openMemory(L"FS2020Bridge642")) {
            done = true;
            return;
        }
        ready = true;
        std::size_t next = 0;
        while (!stop && next < script.size()) {
            unsigned char buffer[2048];
            const auto read = reader.readMemory(buffer, sizeof buffer);
            if (read.code != 0) {
                Sleep(1);
                continue;
            }
            received.emplace_back(buffer, buffer + read.length);
            const std::vector<unsigned char>& reply = script[next++];
            if (reply.empty()) {
                continue;
            }
            int written = -2;
            while (!stop && (written == -2 || written == -1)) {
                written = writer.writeMemory(reply.data(), static_cast<unsigned>(reply.size()));
            }
        }
        done = true;
        while (!stop) {
            Sleep(5);
        }
    }

    std::vector<std::vector<unsigned char>> script;
    std::vector<std::vector<unsigned char>> received;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<bool> ready{false};
    std::thread worker;
};

class BridgeClient : public ::testing::Test {
protected:
    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    FS2020BridgeClient client;
};

}  // namespace

TEST_F(BridgeClient, ConnectFollowsTheStatusAndReadCopiesOnlyAConnectedReply) {
    Peer peer({block(0, 8, 1), block(0, 8, 0), telemetryReply(0, 0.5f), telemetryReply(1, 0.25f), block(1, 8)});
    ASSERT_TRUE(client.open());
    EXPECT_FALSE(client.isConnected());

    FS2020BridgeClient::Result result = client.connectFS2020();
    EXPECT_TRUE(result.exchanged && result.flag);
    EXPECT_TRUE(client.isConnected());
    // Status 0 leaves connected as it was.
    result = client.connectFS2020();
    EXPECT_TRUE(result.exchanged);
    EXPECT_FALSE(result.flag);
    EXPECT_TRUE(client.isConnected());

    FS2020TelemetryReply reply;
    reply.telemetry.bank = 9.0f;
    result = client.readFSTelemetry(reply);
    EXPECT_TRUE(result.exchanged);
    EXPECT_FALSE(result.flag);
    EXPECT_EQ(reply.telemetry.bank, 9.0f);
    result = client.readFSTelemetry(reply);
    EXPECT_TRUE(result.exchanged && result.flag);
    EXPECT_EQ(reply.telemetry.bank, 0.25f);
    EXPECT_EQ(reply.newData, 1);
    EXPECT_TRUE(client.isConnected());

    EXPECT_TRUE(client.disconnectFS2020());
    EXPECT_FALSE(client.isConnected());
    // Each command is 8 bytes with its code; the other 4 are zero.
    const auto commands = peer.commands();
    ASSERT_EQ(commands.size(), 5u);
    const std::int32_t codes[] = {0, 0, 2, 2, 1};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i], block(codes[i], 8)) << i;
    }
    EXPECT_EQ(log->text().find("WARNING"), std::string::npos) << log->text();
}

TEST_F(BridgeClient, RepliesOfAnyOtherLengthOrCodeFailTheExchange) {
    struct Case {
        const char* what;
        int command;  // 0 connect, 1 disconnect, 2 read
        std::vector<unsigned char> reply;
        const char* line;
    };
    const Case cases[] = {
        {"151 bytes", 2, block(2, 151, 1), "Error reading result: -4"},
        {"153 bytes", 2, block(2, 153, 1), "Error reading result: -4"},
        {"7 bytes", 0, block(0, 7, 1), "Error reading result: -4"},
        {"9 bytes", 1, block(1, 9), "Error reading result: -4"},
        {"another command's", 2, block(5, 152, 1), "Wrong result received: 5"},
        {"none", 0, {}, "Error reading result: -1"},
    };
    for (const Case& c : cases) {
        Peer peer({c.reply});
        ASSERT_TRUE(client.open()) << c.what;
        FS2020TelemetryReply reply;
        reply.telemetry.pitch = 3.0f;
        bool exchanged = true;
        if (c.command == 0) {
            exchanged = client.connectFS2020().exchanged;
        } else if (c.command == 1) {
            exchanged = client.disconnectFS2020();
        } else {
            const FS2020BridgeClient::Result result = client.readFSTelemetry(reply);
            exchanged = result.exchanged;
            EXPECT_FALSE(result.flag) << c.what;
        }
        EXPECT_FALSE(exchanged) << c.what;
        EXPECT_EQ(reply.telemetry.pitch, 3.0f) << c.what;
        EXPECT_FALSE(client.isConnected()) << c.what;
        EXPECT_TRUE(log->contains(c.line)) << c.what << "\n" << log->text();
        // The channel stays open: closing it is the source's decision.
        EXPECT_TRUE(client.isOpen()) << c.what;
        client.close();
    }
    EXPECT_TRUE(log->contains("(FS2020BridgeClient::readFSTelemetry:"));
    EXPECT_TRUE(log->contains("(FS2020BridgeClient::connectFS2020:"));
    EXPECT_TRUE(log->contains("(FS2020BridgeClient::disconnectFS2020:"));
}

TEST_F(BridgeClient, ClosedChannelFailsSilentlyAndDisconnectStillClearsConnected) {
    EXPECT_FALSE(client.disconnectFS2020());
    EXPECT_FALSE(client.connectFS2020().exchanged);
    FS2020TelemetryReply reply;
    EXPECT_FALSE(client.readFSTelemetry(reply).exchanged);
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(log->text(), "");
}

TEST_F(BridgeClient, OpenFailsWhenAnEndIsTaken) {
    {
        core::memory::SyncSharedMemoryWriter squatter;
        ASSERT_TRUE(squatter.openMemory(L"FS2020Bridge641"));
        EXPECT_FALSE(client.open());
        EXPECT_TRUE(log->contains("Failed to init Writer")) << log->text();
        EXPECT_FALSE(client.isOpen());
    }
    core::memory::SyncSharedMemoryReader squatter;
    ASSERT_TRUE(squatter.openMemory(L"FS2020Bridge642"));
    EXPECT_FALSE(client.open());
    EXPECT_TRUE(log->contains("Failed to init Reader")) << log->text();
    EXPECT_TRUE(log->contains("(FS2020BridgeClient::open:"));
    EXPECT_FALSE(client.isOpen());
}
