#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"
#include "core/records/RemoteProcessExplorer64Command.h"
#include "sources/processexplorer/RemoteProcessExplorer64Client.h"
#include "tests/support/CapturingLogger.h"

namespace {

using Bytes = std::vector<unsigned char>;

template <typename Record>
Bytes bytesOf(const Record& record, std::size_t length = sizeof(Record)) {
    Bytes bytes(length, 0);
    std::memcpy(bytes.data(), &record, std::min(length, sizeof record));
    return bytes;
}

// Plays the helper on a thread of its own: takes one request per scripted reply, keeps it,
// and answers with the scripted bytes (an empty reply sends nothing).
class ScriptedHelper {
public:
    explicit ScriptedHelper(std::vector<Bytes> replies) : script(std::move(replies)) {
        std::promise<bool> opened;
        auto ready = opened.get_future();
        thread = std::thread([this, &opened] { serve(opened); });
        EXPECT_TRUE(ready.get());
    }
    ~ScriptedHelper() {
        if (thread.joinable()) {
            thread.join();
        }
    }

    const std::vector<Bytes>& requests() {
        if (thread.joinable()) {
            thread.join();
        }
        return received;
    }

private:
    void serve(std::promise<bool>& opened) {
        core::memory::SyncSharedMemoryReader reader;
        core::memory::SyncSharedMemoryWriter writer;
        opened.set_value(reader.openMemory(L"Morva641") && writer.openMemory(L"Morva642"));
        for (const Bytes& reply : script) {
            Bytes request(2048);
            core::memory::SyncSharedMemoryReader::ReadResult read{0, -1};
            for (int attempt = 0; attempt < 100 && read.code != 0; ++attempt) {
                read = reader.readMemory(request.data(), 2048);
                if (read.code == -3) {
                    Sleep(20);
                }
            }
            request.resize(read.length);
            received.push_back(request);
            if (!reply.empty()) {
                int written = -2;
                for (int attempt = 0; attempt < 100 && written != 0; ++attempt) {
                    written = writer.writeMemory(reply.data(), static_cast<unsigned>(reply.size()));
                }
            }
        }
    }

    std::vector<Bytes> script;
    std::vector<Bytes> received;
    std::thread thread;
};

ConnectProcessReply connectReply(std::uint8_t ok) {
    ConnectProcessReply reply{};
    reply.code = CONNECT_PROCESS;
    reply.ok = ok;
    reply.fileVersionMS = 0x00070008;
    reply.fileVersionLS = 0x00090000;
    reply.is64 = 1;
    return reply;
}

Bytes readReply(std::int32_t code, std::uint8_t ok, std::int32_t size, const Bytes& data) {
    Bytes bytes(12 + data.size(), 0);
    std::memcpy(bytes.data(), &code, 4);
    bytes[4] = ok;
    std::memcpy(bytes.data() + 8, &size, 4);
    std::memcpy(bytes.data() + 12, data.data(), data.size());
    return bytes;
}

}  // namespace

TEST(RemoteProcessExplorer64Client, RequestsCarryCutNamesAndZeroPadding) {
    auto* log = testsupport::CapturingLogger::install();
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes fullRead = readReply(READ_MULTIPLE_LEVEL_MEMORY, 1, 8, data);
    fullRead.resize(fullRead.size() + 3);
    ScriptedHelper helper({bytesOf(connectReply(1)), fullRead, bytesOf(DisconnectProcessMessage{1, {}})});
    RemoteProcessExplorer64Client client;
    ASSERT_TRUE(client.open());

    const std::wstring longName(300, L'N');
    Source::ProcessExplorer::ProcessInfo info;
    const auto connected = client.connectProcess(longName.c_str(), info);
    EXPECT_TRUE(connected.exchanged);
    EXPECT_TRUE(connected.found);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(info.fileVersionMS, 0x00070008u);
    EXPECT_EQ(info.fileVersionLS, 0x00090000u);
    EXPECT_TRUE(info.is64);

    unsigned char buffer[8] = {};
    const auto read = client.readMultipleLevelMemory(buffer, 8, 3, L"Engine.dll", 0x10, -8, 0x7FFFFFFFFFLL, 4);
    EXPECT_TRUE(read.exchanged);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(Bytes(buffer, buffer + 8), data);
    EXPECT_TRUE(client.disconnectProcess());
    EXPECT_FALSE(client.isConnected());

    const std::vector<Bytes>& requests = helper.requests();
    ASSERT_EQ(requests.size(), 3u);
    ConnectProcessRequest connect{};
    ASSERT_EQ(requests[0].size(), sizeof connect);
    std::memcpy(&connect, requests[0].data(), sizeof connect);
    EXPECT_EQ(connect.code, CONNECT_PROCESS);
    EXPECT_EQ(std::wstring(connect.processName), std::wstring(259, L'N'));
    EXPECT_EQ(bytesOf(connect.reserved), Bytes(4, 0));

    ReadMultipleLevelMemoryRequest chain{};
    ASSERT_EQ(requests[1].size(), sizeof chain);
    std::memcpy(&chain, requests[1].data(), sizeof chain);
    EXPECT_EQ(chain.code, READ_MULTIPLE_LEVEL_MEMORY);
    EXPECT_EQ(chain.size, 8);
    EXPECT_EQ(chain.levels, 3);
    EXPECT_EQ(std::wstring(chain.moduleName), L"Engine.dll");
    for (std::size_t i = 11; i < 32; ++i) {
        EXPECT_EQ(chain.moduleName[i], L'\0') << i;
    }
    EXPECT_EQ(bytesOf(chain.reserved), Bytes(4, 0));
    const std::int64_t offsets[7] = {0x10, -8, 0x7FFFFFFFFFLL, 4, 0, 0, 0};
    EXPECT_EQ(bytesOf(chain.offsets), bytesOf(offsets));
    EXPECT_EQ(requests[2], bytesOf(DisconnectProcessMessage{1, {}}));
    EXPECT_EQ(log->text().find("WARNING"), std::string::npos) << log->text();
}

TEST(RemoteProcessExplorer64Client, RepliesThatDoNotFitAreRefused) {
    auto* log = testsupport::CapturingLogger::install();
    Bytes tooLong = bytesOf(connectReply(1), 30);
    ScriptedHelper helper({
        bytesOf(connectReply(1)),
        readReply(READ_MULTIPLE_LEVEL_MEMORY, 1, 8, {9, 9}),  // claims success with 2 of 8 bytes
        readReply(7, 1, 4, {1, 2, 3, 4, 0, 0, 0}),            // not the command asked
        tooLong,                                              // longer than a connect reply
    });
    RemoteProcessExplorer64Client client;
    ASSERT_TRUE(client.open());
    Source::ProcessExplorer::ProcessInfo info;
    ASSERT_TRUE(client.connectProcess(L"Game.exe", info).found);

    unsigned char buffer[8];
    std::memset(buffer, 0xCC, sizeof buffer);
    auto read = client.readMultipleLevelMemory(buffer, 8, 0, L"", 0, 0, 0, 0);
    EXPECT_TRUE(read.exchanged);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(Bytes(buffer, buffer + 8), (Bytes{9, 9, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}));

    read = client.readMultipleLevelMemory(buffer, 4, 0, L"", 0, 0, 0, 0);
    EXPECT_FALSE(read.exchanged);
    EXPECT_TRUE(log->contains("Wrong result received: 7")) << log->text();

    const auto connected = client.connectProcess(L"Game.exe", info);
    EXPECT_FALSE(connected.exchanged);
    EXPECT_TRUE(log->contains("Error reading result: -4")) << log->text();

    // Requests the helper's reply could not carry are not sent.
    read = client.readMultipleLevelMemory(buffer, 2026, 0, L"", 0, 0, 0, 0);
    EXPECT_TRUE(read.exchanged);
    EXPECT_FALSE(read.ok);
    read = client.readMultipleLevelMemory(buffer, 4, 7, L"", 0, 0, 0, 0);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(log->contains("Invalid read request: size 2026 levels 0")) << log->text();
    EXPECT_EQ(helper.requests().size(), 4u);
}

TEST(RemoteProcessExplorer64Client, ExchangeWithoutAHelperFails) {
    auto* log = testsupport::CapturingLogger::install();
    RemoteProcessExplorer64Client client;
    Source::ProcessExplorer::ProcessInfo info;
    EXPECT_FALSE(client.connectProcess(L"Game.exe", info).exchanged);
    EXPECT_FALSE(client.disconnectProcess());
    ASSERT_TRUE(client.open());
    EXPECT_FALSE(client.connectProcess(L"Game.exe", info).exchanged);
    EXPECT_TRUE(log->contains("Error writing command: -2")) << log->text();
    client.close();
    EXPECT_FALSE(client.isOpen());
}
