/*
 * Starts the 64-bit helper as a child process against a fake 64-bit game and speaks its
 * shared-memory request/reply protocol raw, as the main program would. Each fixture test builds a
 * channel name from the test name and process id, starts the helper on it, waits for the helper's
 * named mutex and only then opens a ProtocolClient on the same name. A connect must come before
 * any memory read. A read follows a chain of offsets from a module's base, and the reply layout is
 * checked byte by byte: code, ok byte, echoed size, data. Malformed requests must fail without
 * stopping the helper, which writes Explorer64.log into the folder it was started in.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"
#include "core/records/RemoteProcessExplorer64Command.h"
#include "tests/core/memory/RawChannelClient.h"
#include "tests/helpers/explorer64/FakeGameProcess.h"
#include "tests/support/BackgroundChild.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

using testsupport::BackgroundChild;
using testsupport::FakeGameProcess;

namespace {

// The process id keeps channel names apart between concurrent runs, and the tag keeps them apart
// between tests.
std::wstring uniqueBase(const char* tag) {
    return testsupport::widen(std::string("MorvaExplorerTest_") + tag + "_" + std::to_string(GetCurrentProcessId()));
}

std::wstring folderOf(const testsupport::TempFolder& folder) {
    return std::filesystem::path(folder.path()).wstring();
}

using Reply = testsupport::RawReply;

// The main program's side of the protocol, spoken raw.
class ProtocolClient : public testsupport::RawChannelClient {
public:
    explicit ProtocolClient(const std::wstring& base) : RawChannelClient(base) {}

    // At most 259 characters are copied into the zeroed request, so a name that fills the field
    // still ends in a null. The reply must be exactly one ConnectProcessReply. The copy is limited
    // to the bytes received, so a short reply cannot overrun the result.
    ConnectProcessReply connect(const wchar_t* name) {
        ConnectProcessRequest request{};
        request.code = CONNECT_PROCESS;
        std::wcsncpy(request.processName, name, 259);
        const Reply reply = exchange(&request, sizeof request);
        ConnectProcessReply result{};
        EXPECT_EQ(reply.code, 0);
        EXPECT_EQ(reply.bytes.size(), sizeof result);
        std::memcpy(&result, reply.bytes.data(), std::min(sizeof result, reply.bytes.size()));
        EXPECT_EQ(result.code, CONNECT_PROCESS);
        return result;
    }

    // ok, and the data when ok.
    std::pair<bool, std::vector<unsigned char>> read(int size, int levels, const wchar_t* module,
                                                     std::vector<long long> offsets) {
        // Offsets past the seventh are dropped. The caller passes levels + 1 offsets: the first is
        // added to the module base, and each later one to the pointer read at the previous step.
        ReadMultipleLevelMemoryRequest request{};
        request.code = READ_MULTIPLE_LEVEL_MEMORY;
        request.size = size;
        request.levels = levels;
        std::wcsncpy(request.moduleName, module, 31);
        for (std::size_t i = 0; i < offsets.size() && i < 7; ++i) {
            request.offsets[i] = offsets[i];
        }
        const Reply reply = exchange(&request, sizeof request);
        EXPECT_EQ(reply.code, 0);
        // The reply carries the code at bytes 0 to 3, the ok flag at byte 4 and the echoed size at
        // bytes 8 to 11. Anything shorter cannot be read.
        if (reply.bytes.size() < 12) {
            ADD_FAILURE() << "short reply " << reply.bytes.size();
            return {false, {}};
        }
        std::int32_t code = 0;
        std::int32_t echoed = 0;
        std::memcpy(&code, reply.bytes.data(), 4);
        std::memcpy(&echoed, reply.bytes.data() + 8, 4);
        EXPECT_EQ(code, READ_MULTIPLE_LEVEL_MEMORY);
        EXPECT_EQ(echoed, size);
        const bool ok = reply.bytes[4] == 1;
        if (!ok) {
            return {false, {}};
        }
        // A successful reply is 15 bytes plus the data, and the data starts at byte 12. Reading 8
        // bytes, for example, gives a 23-byte reply.
        EXPECT_EQ(reply.bytes.size(), static_cast<std::size_t>(size) + 15);
        return {true, std::vector<unsigned char>(reply.bytes.begin() + 12, reply.bytes.begin() + 12 + size)};
    }
};

std::vector<float> floatsOf(const std::vector<unsigned char>& bytes) {
    // Any trailing bytes short of a whole float are ignored.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

class Explorer64Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.ready()) << game.failure();
        // Blanks around the name are not part of it.
        helper = std::make_unique<BackgroundChild>(L"MorvaExplorer64.exe", L"  " + base + L"  ", folderOf(folder));
        ASSERT_TRUE(helper->started());
        // The client opens the channel only after the helper has its named mutex, so the helper is
        // up before the first request.
        ASSERT_TRUE(testsupport::waitForNamedMutex(base + L"2WM"));
        client = std::make_unique<ProtocolClient>(base);
        ASSERT_TRUE(client->isOpen());
    }

    std::string helperLog() const { return testsupport::readWholeFile(folder.file("Explorer64.log")); }

    // The current test's name makes the channel name differ between the tests of this fixture.
    std::wstring base = uniqueBase(::testing::UnitTest::GetInstance()->current_test_info()->name());
    FakeGameProcess game{testsupport::FakeGameWidth::SixtyFour};
    testsupport::TempFolder folder;
    std::unique_ptr<BackgroundChild> helper;
    std::unique_ptr<ProtocolClient> client;
};

}  // namespace

TEST_F(Explorer64Test, ConnectsByProcessNameInAnyCaseWithVersionAndBitness) {
    // The process name matches in any case.
    const ConnectProcessReply found = client->connect(L"fAKEgAME.EXE");
    EXPECT_EQ(found.ok, 1);
    EXPECT_EQ(found.fileVersionMS, 0x00010002u);
    EXPECT_EQ(found.fileVersionLS, 0x00030004u);
    EXPECT_EQ(found.is64, 1);

    // A second connect to a process that does not run releases the first.
    const ConnectProcessReply missing = client->connect(L"NoSuchGame.exe");
    EXPECT_EQ(missing.ok, 0);
    EXPECT_EQ(missing.is64, 0);
    EXPECT_EQ(missing.fileVersionMS, 0u);
    // After the failed connect, a read at a valid offset fails, so the earlier connection was
    // released.
    EXPECT_FALSE(client->read(4, 0, L"", {game.at("gameValues")}).first);

    // A 64-bit executable without a version resource, under a name no other test uses.
    testsupport::TempFolder elsewhere;
    const std::wstring unversioned = L"Unversioned" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    const std::filesystem::path copy = std::filesystem::path(elsewhere.path()) / unversioned;
    // A 32-bit test build takes the 64-bit peer from its subfolder, so the copy is a 64-bit
    // executable either way.
    const wchar_t* const peer64 = sizeof(void*) == 4 ? L"channelpeer64\\ChannelPeer.exe" : L"ChannelPeer.exe";
    std::filesystem::copy_file(std::filesystem::path(testsupport::executableFolder()) / peer64, copy);
    BackgroundChild peer(copy.wstring(), L"hold-reader " + base + L"peer");
    ASSERT_TRUE(peer.started());
    // The peer's mutex shows it is running before the helper looks for it by name.
    ASSERT_TRUE(testsupport::waitForNamedMutex(base + L"peerRM"));
    const ConnectProcessReply plain = client->connect(unversioned.c_str());
    EXPECT_EQ(plain.ok, 1);
    EXPECT_EQ(plain.fileVersionMS, 0u);
    EXPECT_EQ(plain.fileVersionLS, 0u);
}

TEST_F(Explorer64Test, FollowsPointerChainsFromTheMainModuleOrANamedModule) {
    // Nothing is read before a connect; the size is echoed all the same.
    EXPECT_FALSE(client->read(8, 0, L"", {game.at("gameValues")}).first);
    ASSERT_EQ(client->connect(L"FakeGame.exe").ok, 1);

    const std::vector<float> expected = {-2.25f, 3.125f};
    for (int levels = 0; levels <= 6; ++levels) {
        // Start at the link that is levels steps from the floats; each pointer is 8 bytes
        // into its link, and the last offset selects gameValues[1].
        std::vector<long long> offsets;
        if (levels == 0) {
            offsets = {game.at("gameValues") + 4};
        } else {
            // Worked case, levels = 2: the offsets are {chain4, 8, 4}. The pointer at chain4 gives
            // a link, and the pointer 8 bytes into that link gives gameValues. Adding 4 reaches
            // gameValues[1], and 8 bytes from there are the two expected floats.
            offsets.push_back(game.at("chain" + std::to_string(6 - levels)));
            for (int i = 1; i < levels; ++i) {
                offsets.push_back(8);
            }
            offsets.push_back(4);
        }
        const auto [ok, data] = client->read(8, levels, L"", offsets);
        ASSERT_TRUE(ok) << levels;
        EXPECT_EQ(floatsOf(data), expected) << levels;
    }

    // A named module is used as the base instead of the main module.
    const auto [ok, data] = client->read(8, 1, L"FakeEngine.dll", {game.at("engineNode"), 0});
    ASSERT_TRUE(ok);
    EXPECT_EQ(floatsOf(data), (std::vector<float>{42.0f, -7.5f}));

    struct Failing {
        const char* what;
        int levels;
        const wchar_t* module;
        std::vector<long long> offsets;
    };
    // Module names match only in their exact case, unlike process names. A null link or an
    // unmapped address at any step fails the read.
    const Failing failing[] = {
        {"module name in another case", 1, L"fakeengine.dll", {game.at("engineNode"), 0}},
        {"module not loaded", 0, L"Missing.dll", {0}},
        {"null link", 2, L"", {game.at("broken"), 8}},
        {"unmapped final address", 1, L"", {game.at("wild"), 0}},
        {"unmapped link", 2, L"", {game.at("wild"), 0}},
    };
    for (const Failing& c : failing) {
        EXPECT_FALSE(client->read(4, c.levels, c.module, c.offsets).first) << c.what;
    }

    // The disconnect reply is 8 bytes, with the code in its first byte. Afterwards reads fail as
    // they do before a connect.
    DisconnectProcessMessage disconnect{DISCONNECT_PROCESS, {}};
    const Reply reply = client->exchange(&disconnect, sizeof disconnect);
    EXPECT_EQ(reply.code, 0);
    ASSERT_EQ(reply.bytes.size(), 8u);
    EXPECT_EQ(reply.bytes[0], DISCONNECT_PROCESS);
    EXPECT_FALSE(client->read(4, 0, L"", {game.at("gameValues")}).first);
}

TEST_F(Explorer64Test, RequestsOutsideTheProtocolFailAndTheHelperServesOn) {
    ASSERT_EQ(client->connect(L"FakeGame.exe").ok, 1);
    struct Bad {
        int size;
        int levels;
    };
    // Each case breaks a limit: 2026 bytes is one more than a reply carries, -1 and 100000 are out
    // of range, and 7 or -1 levels are beyond the seven offsets. Each still gets a 15-byte reply
    // with ok 0 and the size echoed.
    for (const Bad& bad : {Bad{2026, 0}, Bad{100000, 0}, Bad{-1, 0}, Bad{4, 7}, Bad{4, -1}}) {
        ReadMultipleLevelMemoryRequest request{};
        request.code = READ_MULTIPLE_LEVEL_MEMORY;
        request.size = bad.size;
        request.levels = bad.levels;
        request.offsets[0] = game.at("gameValues");
        const Reply reply = client->exchange(&request, sizeof request);
        ASSERT_EQ(reply.code, 0) << bad.size << " " << bad.levels;
        ASSERT_EQ(reply.bytes.size(), 15u);
        EXPECT_EQ(reply.bytes[4], 0);
        std::int32_t echoed = 0;
        std::memcpy(&echoed, reply.bytes.data() + 8, 4);
        EXPECT_EQ(echoed, bad.size);
    }
    // The largest read the reply can carry.
    EXPECT_TRUE(client->read(2025, 0, L"", {game.at("gameBase") - game.at("gameBase")}).first);

    // A read request cut short.
    ReadMultipleLevelMemoryRequest cut{};
    cut.code = READ_MULTIPLE_LEVEL_MEMORY;
    cut.size = 4;
    // Only 40 bytes are sent, fewer than a full read request, and the helper refuses it.
    Reply reply = client->exchange(&cut, 40);
    ASSERT_EQ(reply.code, 0);
    ASSERT_EQ(reply.bytes.size(), 15u);
    EXPECT_EQ(reply.bytes[4], 0);

    // A name without a terminator is cut at the end of its field.
    ConnectProcessRequest unterminated{};
    unterminated.code = CONNECT_PROCESS;
    // Every character is filled, so the name has no null within its field. The helper must stop at
    // the field's end and report no such process.
    for (wchar_t& c : unterminated.processName) {
        c = L'A';
    }
    std::memset(unterminated.reserved, 0x41, sizeof unterminated.reserved);
    reply = client->exchange(&unterminated, sizeof unterminated);
    ASSERT_EQ(reply.code, 0);
    ASSERT_EQ(reply.bytes.size(), 24u);
    EXPECT_EQ(reply.bytes[4], 0);

    // An unknown code gets no reply: the read times out.
    const std::int32_t unknown[2] = {9, 0};
    // -1 is the client's time-out code, because the helper sends nothing back for code 9.
    EXPECT_EQ(client->exchange(unknown, sizeof unknown).code, -1);

    // After all the refused requests, the same helper still connects and reads.
    ASSERT_EQ(client->connect(L"FakeGame.exe").ok, 1);
    const auto [ok, data] = client->read(4, 0, L"", {game.at("gameValues")});
    ASSERT_TRUE(ok);
    EXPECT_EQ(floatsOf(data), std::vector<float>{1.5f});
    EXPECT_TRUE(helper->isRunning());
    const std::string log = helperLog();
    EXPECT_NE(log.find("Error unsupported command: 9"), std::string::npos) << log;
    EXPECT_NE(log.find("Error invalid read request"), std::string::npos) << log;
}

// The channel's blocks are 2048 bytes with a length word of the writer's size type: the
// 32-bit main program sends at most 2044 payload bytes, the 64-bit helper replies with at
// most 2040.
TEST_F(Explorer64Test, LargestBlocksEachWayGoThroughAndOneByteMoreIsRefused) {
    ASSERT_EQ(client->connect(L"FakeGame.exe").ok, 1);
    // The block's length word is size_t wide, so the request payload is 2044 bytes in a 32-bit
    // build and 2040 in a 64-bit build. The extra byte is 0xA5 filler past the request.
    const unsigned largestRequest = 2048 - sizeof(std::size_t);
    std::vector<unsigned char> block(largestRequest + 1, 0xA5);
    ReadMultipleLevelMemoryRequest request{};
    request.code = READ_MULTIPLE_LEVEL_MEMORY;
    request.size = 4;
    request.offsets[0] = game.at("gameValues");
    std::memcpy(block.data(), &request, sizeof request);
    Reply reply = client->exchange(block.data(), largestRequest);
    ASSERT_EQ(reply.code, 0);
    // A 4-byte read gives 15 + 4 = 19 bytes, with the float at bytes 12 to 15.
    ASSERT_EQ(reply.bytes.size(), 19u);
    EXPECT_EQ(reply.bytes[4], 1);
    EXPECT_EQ(floatsOf({reply.bytes.begin() + 12, reply.bytes.begin() + 16}), std::vector<float>{1.5f});
    // One byte more never leaves this side.
    EXPECT_EQ(client->exchange(block.data(), largestRequest + 1).code, -4);

    // The largest reply: the game's image header, 2025 bytes in a 2040-byte block.
    const auto [ok, header] = client->read(2025, 0, L"", {0});
    ASSERT_TRUE(ok);
    EXPECT_EQ(header[0], 'M');
    EXPECT_EQ(header[1], 'Z');
    // One byte more is refused by the helper before its writer sees it.
    EXPECT_FALSE(client->read(2026, 0, L"", {0}).first);
    // The helper still serves ordinary reads after the refusal.
    EXPECT_EQ(floatsOf(client->read(4, 0, L"", {game.at("gameValues")}).second), std::vector<float>{1.5f});
    EXPECT_TRUE(helper->isRunning());
}

TEST_F(Explorer64Test, ReconnectingReleasesTheEarlierProcessHandle) {
    ASSERT_EQ(client->connect(L"FakeGame.exe").ok, 1);
    const int before = testsupport::handleCount(helper->processId());
    ASSERT_GT(before, 0);
    // Twenty reconnects add fewer than 5 handles, so each connect must close the process handle of
    // the one before.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(client->connect(L"FakeGame.exe").ok, 1);
    }
    const int after = testsupport::handleCount(helper->processId());
    EXPECT_LT(after, before + 5) << before << " -> " << after;
}

TEST_F(Explorer64Test, SecondHelperOnTheSameChannelsEndsAtOnce) {
    testsupport::TempFolder otherFolder;
    // The same channel name as the running helper. The second helper must exit with code 0, log
    // why, and leave the first one serving.
    BackgroundChild second(L"MorvaExplorer64.exe", base, folderOf(otherFolder));
    EXPECT_EQ(second.wait(10000), 0);
    const std::string log = testsupport::readWholeFile(otherFolder.file("Explorer64.log"));
    EXPECT_NE(log.find("Another Reader already exists"), std::string::npos) << log;
    EXPECT_NE(log.find("Failed to init Reader"), std::string::npos) << log;
    EXPECT_TRUE(helper->isRunning());
    EXPECT_EQ(client->connect(L"FakeGame.exe").ok, 1);
}

TEST(Explorer64Lifetime, HelperOutlivesItsClientAndEndsOnQuit) {
    FakeGameProcess game{testsupport::FakeGameWidth::SixtyFour};
    ASSERT_TRUE(game.ready()) << game.failure();
    testsupport::TempFolder folder;
    const std::wstring base = uniqueBase("lifetime");
    BackgroundChild helper(L"MorvaExplorer64.exe", base, folderOf(folder));
    ASSERT_TRUE(testsupport::waitForNamedMutex(base + L"2WM"));
    // A client whose thread ends abandons its mutexes, as a killed main program does.
    std::thread([&base] {
        // Never deleted, so the channel handles stay as a crash would leave them.
        auto* departing = new ProtocolClient(base);
        EXPECT_EQ(departing->connect(L"FakeGame.exe").ok, 1);
        // Deliberately not closed: the handles stay as a crash would leave them.
    }).join();
    // Nothing happens to observe: the helper must not end for several of its read
    // time-outs (a main program that starts again ends it and starts its own).
    const DWORD observation = 1500;
    // 1500 ms covers several of the helper's read time-outs, so an abandoned client must not make
    // it exit.
    EXPECT_EQ(WaitForSingleObject(static_cast<HANDLE>(helper.handle()), observation), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(helper.isRunning());
    const std::string log = testsupport::readWholeFile(folder.file("Explorer64.log"));
    // Any "Error" line would show the abandonment was treated as a failure.
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;

    // WM_QUIT is posted to the helper's main thread, and it must then exit with code 0 within 5
    // seconds.
    ASSERT_TRUE(PostThreadMessageW(helper.threadId(), WM_QUIT, 0, 0));
    EXPECT_EQ(helper.wait(5000), 0);
}
