// The plug-in loaded into the test process and handed streams that end right before a
// page the process may not read: whatever the host announces, nothing past the stream is
// touched.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "tests/plugins/aerofly/AeroflyTestTools.h"

using namespace aeroflytest;

namespace {

using InitFunction = bool (*)(HINSTANCE);
using ShutdownFunction = void (*)();
using UpdateFunction = void (*)(double, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint8_t*,
                                std::uint32_t&, std::uint32_t&, std::uint32_t);

// A readable page followed by one that faults on any access.
class GuardedPage {
public:
    GuardedPage() {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        pageSize = info.dwPageSize;
        base =
            static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 2 * pageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        guarded = base != nullptr && VirtualProtect(base + pageSize, pageSize, PAGE_NOACCESS, &old);
    }
    ~GuardedPage() { VirtualFree(base, 0, MEM_RELEASE); }
    // The bytes copied so that they end where the guard page begins.
    const std::uint8_t* place(const std::vector<std::uint8_t>& bytes) {
        std::uint8_t* at = base + pageSize - bytes.size();
        std::memcpy(at, bytes.data(), bytes.size());
        return at;
    }
    bool guarded = false;

private:
    std::uint8_t* base = nullptr;
    DWORD pageSize = 0;
};

class AeroflyPluginBounds : public testing::Test {
protected:
    void SetUp() override {
        plugin = LoadLibraryW(L"MorvaAeroflyPlugin64.dll");
        ASSERT_NE(plugin, nullptr);
        init = reinterpret_cast<InitFunction>(
            reinterpret_cast<void*>(GetProcAddress(plugin, "Aerofly_FS_2_External_DLL_Init")));
        shutdown = reinterpret_cast<ShutdownFunction>(
            reinterpret_cast<void*>(GetProcAddress(plugin, "Aerofly_FS_2_External_DLL_Shutdown")));
        update = reinterpret_cast<UpdateFunction>(
            reinterpret_cast<void*>(GetProcAddress(plugin, "Aerofly_FS_2_External_DLL_Update")));
        ASSERT_TRUE(init != nullptr && shutdown != nullptr && update != nullptr);
        ASSERT_TRUE(init(GetModuleHandleW(nullptr)));
        reader = std::make_unique<Reader>();
        ASSERT_TRUE(reader->open());
        ASSERT_TRUE(page.guarded);
    }
    void TearDown() override {
        reader.reset();
        if (shutdown != nullptr) {
            shutdown();
        }
        if (plugin != nullptr) {
            FreeLibrary(plugin);
        }
    }
    void run(const std::vector<std::uint8_t>& bytes, std::uint32_t count) {
        std::uint32_t sentSize = 1, sentCount = 1;
        std::uint8_t sent[16];
        update(0.02, page.place(bytes), static_cast<std::uint32_t>(bytes.size()), count, sent, sentSize, sentCount,
               sizeof sent);
        EXPECT_EQ(sentSize, 0u);
        EXPECT_EQ(sentCount, 0u);
    }
    AeroflyTelemetry published() const { return reader->record(); }

    GuardedPage page;
    HMODULE plugin = nullptr;
    InitFunction init = nullptr;
    ShutdownFunction shutdown = nullptr;
    UpdateFunction update = nullptr;
    std::unique_ptr<Reader> reader;
};

}  // namespace

TEST_F(AeroflyPluginBounds, AnnouncedMessagesPastTheEndAreNotRead) {
    run(flight(0.25, 0.0).bytes, 1000);
    EXPECT_EQ(published().pitch, 0.25f);
}

TEST_F(AeroflyPluginBounds, AHeadCutByTheEndIsNotRead) {
    Stream s = flight(0.5, 0.0);
    s.bytes.resize(s.bytes.size() + 40, Stream::marker);
    run(s.bytes, s.messages + 1);
    EXPECT_EQ(published().pitch, 0.5f);
}

TEST_F(AeroflyPluginBounds, APayloadCutByTheEndReadsZero) {
    Stream s = flight(0.75, 0.0);
    s.scalar(pitch, 0.125);
    s.bytes.resize(s.bytes.size() - 4);  // the double's high half is past the end
    run(s.bytes, s.messages);
    const AeroflyTelemetry r = published();
    double cut = 0.0;
    const double whole = 0.125;
    std::memcpy(&cut, &whole, 4);
    EXPECT_EQ(r.pitch, static_cast<float>(cut));
}

TEST_F(AeroflyPluginBounds, ASizeBeyondTheStreamEndsIt) {
    // The last head lies inside the stream: it is read, with no payload.
    Stream s = flight(0.375, 0.3);
    s.message(bank, 64);
    s.bytes[s.bytes.size() - 64 + 2] = 0xFF;
    s.bytes[s.bytes.size() - 64 + 3] = 0xFF;
    run(s.bytes, s.messages + 5);
    EXPECT_EQ(published().pitch, 0.375f);
    EXPECT_EQ(published().bank, 0.0f);
}
