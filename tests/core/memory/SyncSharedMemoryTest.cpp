#include <gtest/gtest.h>
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/exception/StringException.h"
#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"
#include "tests/support/BackgroundChild.h"
#include "tests/support/CapturingLogger.h"

using core::memory::SyncSharedMemory;
using core::memory::SyncSharedMemoryReader;
using core::memory::SyncSharedMemoryWriter;
using testsupport::BackgroundChild;

namespace {

// A channel name of this test process alone, so that the tests may run side by side.
std::wstring uniqueName(const char* tag) {
    const std::string text = std::string("MorvaChannelTest_") + tag + "_" + std::to_string(GetCurrentProcessId());
    return std::wstring(text.begin(), text.end());
}

long long millisecondsOf(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

std::string sidText(PSID sid) {
    char* text = nullptr;
    if (!ConvertSidToStringSidA(sid, &text)) {
        return std::string();
    }
    std::string result(text);
    LocalFree(text);
    return result;
}

std::string currentUserSidText() {
    HANDLE opened = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened);
    const core::memory::KernelHandle token(opened);
    char storage[256];
    DWORD needed = 0;
    GetTokenInformation(token.get(), TokenUser, storage, sizeof storage, &needed);
    return sidText(reinterpret_cast<TOKEN_USER*>(storage)->User.Sid);
}

}  // namespace

TEST(SyncSharedMemory, NamesFromOneTo250CharactersAreAccepted) {
    struct Case {
        std::size_t length;
        bool valid;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{250, true}, Case{251, false}}) {
        const std::wstring name(c.length, L'n');
        SyncSharedMemoryReader reader;
        if (c.valid) {
            EXPECT_NO_THROW(reader.setName(name.c_str())) << c.length;
        } else {
            try {
                reader.setName(name.c_str());
                ADD_FAILURE() << c.length;
            } catch (const core::exception::StringException& e) {
                EXPECT_EQ(e.getMessage(), "Invalid name");
            }
        }
    }
    SyncSharedMemoryReader reader;
    EXPECT_THROW(reader.openMemory(std::wstring(251, L'n').c_str()), core::exception::StringException);

    // The longest name makes objects whose names carry two more characters.
    const std::wstring longest = uniqueName("long") + std::wstring(250 - uniqueName("long").size(), L'x');
    SyncSharedMemoryWriter writer;
    ASSERT_TRUE(reader.openMemory(longest.c_str()));
    ASSERT_TRUE(writer.openMemory(longest.c_str()));
    EXPECT_EQ(writer.writeMemory("abc", 3), 0);
    char block[8] = {};
    const auto read = reader.readMemory(block, sizeof block);
    EXPECT_EQ(read.code, 0);
    EXPECT_EQ(std::string(block, read.length), "abc");
}

TEST(SyncSharedMemory, EndsThatAreNotOpenOrHaveNoPeerFailAtOnce) {
    char block[16] = {};
    SyncSharedMemoryWriter writer;
    SyncSharedMemoryReader reader;
    EXPECT_EQ(writer.writeMemory("x", 1), -6);
    EXPECT_EQ(reader.readMemory(block, sizeof block).code, -6);

    ASSERT_TRUE(writer.openMemory(uniqueName("nopeerA").c_str()));
    ASSERT_TRUE(reader.openMemory(uniqueName("nopeerB").c_str()));
    int written = 0;
    SyncSharedMemoryReader::ReadResult read{};
    EXPECT_LT(millisecondsOf([&] { written = writer.writeMemory("x", 1); }), 500);
    EXPECT_LT(millisecondsOf([&] { read = reader.readMemory(block, sizeof block); }), 500);
    EXPECT_EQ(written, -2);
    EXPECT_EQ(read.code, -3);
    EXPECT_EQ(read.length, 0u);

    writer.closeMemory();
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(writer.writeMemory("x", 1), -6);
}

TEST(SyncSharedMemory, BlocksTravelBothWaysBetweenProcessesInOrder) {
    const std::wstring name = uniqueName("echo");
    SyncSharedMemoryWriter requests;
    SyncSharedMemoryReader replies;
    ASSERT_TRUE(requests.openMemory((name + L"1").c_str()));
    ASSERT_TRUE(replies.openMemory((name + L"2").c_str()));
    BackgroundChild peer(L"ChannelPeer.exe", L"echo " + name);
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(testsupport::waitForNamedMutex(name + L"2WM"));

    for (unsigned length : {1u, 24u, 2040u}) {
        std::vector<unsigned char> sent(length);
        for (unsigned i = 0; i < length; ++i) {
            sent[i] = static_cast<unsigned char>(i * 7 + length);
        }
        int written = -2;
        for (int attempt = 0; attempt < 100 && written == -2; ++attempt) {
            written = requests.writeMemory(sent.data(), length);
            if (written == -2) {
                Sleep(20);
            }
        }
        ASSERT_EQ(written, 0);
        std::vector<unsigned char> received(2048);
        const auto read = replies.readMemory(received.data(), 2048);
        ASSERT_EQ(read.code, 0);
        received.resize(read.length);
        EXPECT_EQ(received, sent);
    }
}

TEST(SyncSharedMemory, SecondWriteBeforeTheReaderTakesTheFirstTimesOut) {
    const std::wstring name = uniqueName("full");
    SyncSharedMemoryWriter writer;
    ASSERT_TRUE(writer.openMemory(name.c_str()));
    BackgroundChild peer(L"ChannelPeer.exe", L"hold-reader " + name);
    ASSERT_TRUE(testsupport::waitForNamedMutex(name + L"RM"));

    EXPECT_EQ(writer.writeMemory("one", 3), 0);
    int second = 0;
    const long long elapsed = millisecondsOf([&] { second = writer.writeMemory("two", 3); });
    EXPECT_EQ(second, -1);
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 3000);
}

TEST(SyncSharedMemory, PayloadLimitDependsOnTheWritersSizeType) {
    struct Case {
        unsigned length;
        unsigned sizeTypeBytes;
        bool fits;
    };
    for (const Case& c :
         {Case{2044, 4, true}, Case{2045, 4, false}, Case{2040, 8, true}, Case{2041, 8, false}, Case{0, 8, true}}) {
        EXPECT_EQ(SyncSharedMemory::fitsInBlock(c.length, 2048, c.sizeTypeBytes), c.fits)
            << c.length << " " << c.sizeTypeBytes;
    }
    EXPECT_FALSE(SyncSharedMemory::fitsInBlock(0, 2, 4));

    SyncSharedMemoryWriter writer;
    ASSERT_TRUE(writer.openMemory(uniqueName("limit").c_str()));
    std::vector<char> block(2048);
    EXPECT_EQ(writer.writeMemory(block.data(), sizeof(std::size_t) == 8 ? 2041 : 2045), -4);
    EXPECT_EQ(writer.writeMemory(block.data(), sizeof(std::size_t) == 8 ? 2040 : 2044), -2);  // fits; no reader
}

TEST(SyncSharedMemory, BlockTooLongForTheBufferOrTheMappingIsRefusedAndFreed) {
    const std::wstring name = uniqueName("oversize");
    SyncSharedMemoryReader reader;
    SyncSharedMemoryWriter writer;
    ASSERT_TRUE(reader.openMemory(name.c_str()));
    ASSERT_TRUE(writer.openMemory(name.c_str()));
    char buffer[2048] = {};

    // A buffer smaller than the block.
    ASSERT_EQ(writer.writeMemory("0123456789", 10), 0);
    EXPECT_EQ(reader.readMemory(buffer, 4).code, -4);

    // A length word that no writer could have written.
    ASSERT_EQ(writer.writeMemory("0123456789", 10), 0);
    core::memory::KernelHandle mapping(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()));
    ASSERT_TRUE(mapping);
    core::memory::MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 2048));
    ASSERT_TRUE(view);
    for (unsigned hostile : {2045u, 0xFFFFFFFFu}) {
        std::memcpy(view.get(), &hostile, 4);
        const auto read = reader.readMemory(buffer, sizeof buffer);
        EXPECT_EQ(read.code, -4) << hostile;
        EXPECT_EQ(read.length, 0u);
        // The block was freed: the writer is not left waiting.
        ASSERT_EQ(writer.writeMemory("0123456789", 10), 0) << hostile;
    }
    view.reset();
    mapping.reset();

    const auto read = reader.readMemory(buffer, sizeof buffer);
    EXPECT_EQ(read.code, 0);
    EXPECT_EQ(std::string(buffer, read.length), "0123456789");
}

TEST(SyncSharedMemory, SecondEndOfTheSameKindIsRefused) {
    auto* log = testsupport::CapturingLogger::install();
    const std::wstring name = uniqueName("second");
    BackgroundChild peer(L"ChannelPeer.exe", L"hold-reader " + name);
    ASSERT_TRUE(testsupport::waitForNamedMutex(name + L"RM"));
    SyncSharedMemoryReader reader;
    EXPECT_FALSE(reader.openMemory(name.c_str()));
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(log->contains("Another Reader already exists")) << log->text();

    SyncSharedMemoryWriter writer;
    ASSERT_TRUE(writer.openMemory(name.c_str()));
    EXPECT_TRUE(writer.openMemory(name.c_str()));
    EXPECT_TRUE(log->contains("This writer is already open")) << log->text();
    SyncSharedMemoryWriter secondWriter;
    EXPECT_FALSE(secondWriter.openMemory(name.c_str()));
    EXPECT_TRUE(log->contains("Another Writer already exists")) << log->text();
}

TEST(SyncSharedMemory, KilledPeerIsNoticedWithinOneWait) {
    char buffer[64] = {};
    {
        const std::wstring name = uniqueName("deadreader");
        SyncSharedMemoryWriter writer;
        ASSERT_TRUE(writer.openMemory(name.c_str()));
        BackgroundChild peer(L"ChannelPeer.exe", L"hold-reader " + name);
        ASSERT_TRUE(testsupport::waitForNamedMutex(name + L"RM"));
        ASSERT_EQ(writer.writeMemory("a", 1), 0);
        peer.kill();
        int written = 0;
        EXPECT_LT(millisecondsOf([&] { written = writer.writeMemory("b", 1); }), 500);
        EXPECT_EQ(written, -2);
        EXPECT_EQ(writer.writeMemory("c", 1), -2);  // stays gone
    }
    {
        const std::wstring name = uniqueName("deadwriter");
        SyncSharedMemoryReader reader;
        ASSERT_TRUE(reader.openMemory(name.c_str()));
        BackgroundChild peer(L"ChannelPeer.exe", L"write-hold " + name + L" hello");
        SyncSharedMemoryReader::ReadResult read{0, -3};
        for (int attempt = 0; attempt < 500 && read.code == -3; ++attempt) {
            read = reader.readMemory(buffer, sizeof buffer);
            if (read.code == -3) {
                Sleep(20);
            }
        }
        ASSERT_EQ(read.code, 0);
        EXPECT_EQ(std::string(buffer, read.length), "hello");
        peer.kill();
        EXPECT_LT(millisecondsOf([&] { read = reader.readMemory(buffer, sizeof buffer); }), 500);
        EXPECT_EQ(read.code, -3);
    }
}

TEST(SyncSharedMemory, ObjectsAdmitOnlyTheCurrentUserAndCarryTheMediumLabel) {
    const std::wstring name = uniqueName("acl");
    SyncSharedMemoryWriter writer;
    ASSERT_TRUE(writer.openMemory(name.c_str()));
    const std::string user = currentUserSidText();
    ASSERT_FALSE(user.empty());

    struct Named {
        const wchar_t* suffix;
        core::memory::KernelHandle handle;
    };
    const Named objects[] = {
        {L"", core::memory::KernelHandle(OpenFileMappingW(READ_CONTROL, FALSE, name.c_str()))},
        {L"EE", core::memory::KernelHandle(OpenEventW(READ_CONTROL, FALSE, (name + L"EE").c_str()))},
        {L"FE", core::memory::KernelHandle(OpenEventW(READ_CONTROL, FALSE, (name + L"FE").c_str()))},
        {L"WM", core::memory::KernelHandle(OpenMutexW(READ_CONTROL, FALSE, (name + L"WM").c_str()))},
    };
    for (const Named& object : objects) {
        ASSERT_TRUE(object.handle);
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_EQ(GetSecurityInfo(object.handle.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                  nullptr, &descriptor),
                  ERROR_SUCCESS);
        ASSERT_NE(dacl, nullptr);
        ASSERT_EQ(dacl->AceCount, 1);
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, 0, &ace));
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_EQ(sidText(&allowed->SidStart), user);
        LocalFree(descriptor);

        PACL sacl = nullptr;
        descriptor = nullptr;
        ASSERT_EQ(GetSecurityInfo(object.handle.get(), SE_KERNEL_OBJECT, LABEL_SECURITY_INFORMATION, nullptr, nullptr,
                                  nullptr, &sacl, &descriptor),
                  ERROR_SUCCESS);
        ASSERT_NE(sacl, nullptr);
        ASSERT_EQ(sacl->AceCount, 1);
        ASSERT_TRUE(GetAce(sacl, 0, &ace));
        auto* label = static_cast<SYSTEM_MANDATORY_LABEL_ACE*>(ace);
        EXPECT_EQ(label->Header.AceType, SYSTEM_MANDATORY_LABEL_ACE_TYPE);
        EXPECT_EQ(sidText(&label->SidStart), "S-1-16-8192");
        EXPECT_EQ(label->Mask, static_cast<ACCESS_MASK>(SYSTEM_MANDATORY_LABEL_NO_WRITE_UP));
        LocalFree(descriptor);
    }
}
