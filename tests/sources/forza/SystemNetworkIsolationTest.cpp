// The system's side of the loopback exemption, run against fake network-isolation entry
// points that allocate as the documentation says, with the system's own SID conversions.
#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>  // after windows.h, whose declarations it needs

#include <string>
#include <vector>

#include "sources/forza/SystemNetworkIsolation.h"
#include "tests/support/CapturingLogger.h"

using Source::Forza::InetFirewallAppContainer;

namespace {

struct FakeContainer {
    std::wstring displayName;
    std::wstring familyName;
    std::wstring sid;
};

// The enumeration: one block of containers with their strings and SIDs, freed in one call.
struct ContainerBlock {
    std::vector<InetFirewallAppContainer> entries;
    std::vector<std::wstring> strings;
    std::vector<PSID> sids;
};

// What the fake entry points answer and what they were given.
struct FakeSystem {
    DWORD enumerationResult = ERROR_SUCCESS;
    DWORD readResult = ERROR_SUCCESS;
    DWORD writeResult = ERROR_SUCCESS;
    std::vector<FakeContainer> containers;
    std::vector<std::wstring> exemptions;
    bool nullSidInList = false;

    int lists = 0;
    int listsFreed = 0;
    int writes = 0;
    std::vector<DWORD> writtenAttributes;
    ContainerBlock* block = nullptr;  // the enumeration's list until it is freed
};

FakeSystem fake;

PSID localSid(const std::wstring& text) {
    PSID sid = nullptr;
    EXPECT_TRUE(ConvertStringSidToSidW(text.c_str(), &sid)) << std::string(text.begin(), text.end());
    return sid;
}

std::wstring sidString(PSID sid) {
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return L"?";
    std::wstring result(text);
    LocalFree(text);
    return result;
}

DWORD WINAPI fakeEnum(DWORD flags, DWORD* count, InetFirewallAppContainer** containers) {
    EXPECT_EQ(flags, Source::Forza::appContainerEnumerationFlags);
    auto* block = new ContainerBlock;
    block->strings.reserve(fake.containers.size() * 2);
    for (const FakeContainer& c : fake.containers) {
        InetFirewallAppContainer entry{};
        block->strings.push_back(c.displayName);
        entry.displayName = block->strings.back().data();
        block->strings.push_back(c.familyName);
        entry.appContainerName = block->strings.back().data();
        PSID sid = localSid(c.sid);
        block->sids.push_back(sid);
        entry.appContainerSid = static_cast<SID*>(sid);
        block->entries.push_back(entry);
    }
    fake.block = block;
    ++fake.lists;
    *count = static_cast<DWORD>(fake.containers.size());
    *containers = block->entries.data();
    return fake.enumerationResult;
}

DWORD WINAPI fakeFree(InetFirewallAppContainer* containers) {
    // Only the list the enumeration gave may come back.
    EXPECT_TRUE(fake.block && containers == fake.block->entries.data());
    if (!fake.block || containers != fake.block->entries.data())
        return ERROR_INVALID_PARAMETER;
    ++fake.listsFreed;
    for (PSID sid : fake.block->sids)
        LocalFree(sid);
    delete fake.block;
    fake.block = nullptr;
    return ERROR_SUCCESS;
}

DWORD WINAPI fakeGet(DWORD* count, SID_AND_ATTRIBUTES** sids) {
    *count = 0;
    *sids = nullptr;
    if (fake.readResult != ERROR_SUCCESS)
        return fake.readResult;
    const HANDLE heap = GetProcessHeap();
    const std::size_t n = fake.exemptions.size() + (fake.nullSidInList ? 1 : 0);
    auto* array =
        static_cast<SID_AND_ATTRIBUTES*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(SID_AND_ATTRIBUTES) * (n + 1)));
    for (std::size_t i = 0; i < fake.exemptions.size(); ++i) {
        PSID sid = localSid(fake.exemptions[i]);
        const DWORD length = GetLengthSid(sid);
        array[i].Sid = HeapAlloc(heap, 0, length);
        CopySid(length, array[i].Sid, sid);
        LocalFree(sid);
    }
    *count = static_cast<DWORD>(n);
    *sids = array;
    return ERROR_SUCCESS;
}

DWORD WINAPI fakeSet(DWORD count, SID_AND_ATTRIBUTES* sids) {
    ++fake.writes;
    if (fake.writeResult != ERROR_SUCCESS)
        return fake.writeResult;
    fake.exemptions.clear();
    fake.writtenAttributes.clear();
    for (DWORD i = 0; i < count; ++i) {
        fake.exemptions.push_back(sidString(sids[i].Sid));
        fake.writtenAttributes.push_back(sids[i].Attributes);
    }
    return ERROR_SUCCESS;
}

Source::Forza::NetworkIsolationApi fakeApi() {
    Source::Forza::NetworkIsolationApi api;
    api.enumAppContainers = &fakeEnum;
    api.freeAppContainers = &fakeFree;
    api.getAppContainerConfig = &fakeGet;
    api.setAppContainerConfig = &fakeSet;
    api.convertSidToStringSid = &ConvertSidToStringSidW;
    api.convertStringSidToSid = &ConvertStringSidToSidW;
    return api;
}

const FakeContainer horizon{L"Forza Horizon 4", L"Microsoft.SunriseBaseGame_8wekyb3d8bbwe",
                            L"S-1-15-2-1234567890-1234567890-1234567890-1234567890-1234567890-1234567890-1234567890"};
const FakeContainer calculator{L"Calculator", L"Microsoft.WindowsCalculator_8wekyb3d8bbwe",
                               L"S-1-15-2-111-222-333-444-555-666-777"};
const std::wstring alreadyExempt = L"S-1-15-2-999-888-777-666-555-444-333";

class SystemNetworkIsolationTest : public testing::Test {
protected:
    void SetUp() override {
        fake = FakeSystem();
        log = testsupport::CapturingLogger::install();
    }
    testsupport::CapturingLogger* log = nullptr;
};

}  // namespace

TEST_F(SystemNetworkIsolationTest, TheGameIsAddedToTheListReadFromTheSystem) {
    fake.containers = {calculator, horizon};
    fake.exemptions = {alreadyExempt};
    Source::Forza::SystemNetworkIsolation calls(fakeApi());
    EXPECT_TRUE(Source::Forza::addLoopbackExemptions(calls, L"Forza"));
    EXPECT_EQ(fake.exemptions, (std::vector<std::wstring>{alreadyExempt, horizon.sid}));
    EXPECT_EQ(fake.writtenAttributes, (std::vector<DWORD>{0, 0}));
    EXPECT_EQ(fake.lists, 1);
    EXPECT_EQ(fake.listsFreed, 1);
    EXPECT_TRUE(log->contains("Loopback exemption added for app container S-1-15-2-1234567890-"));

    // Run again: already exempt, nothing written.
    EXPECT_TRUE(Source::Forza::addLoopbackExemptions(calls, L"Forza"));
    EXPECT_EQ(fake.writes, 1);
    EXPECT_EQ(fake.listsFreed, 2);
}

TEST_F(SystemNetworkIsolationTest, EveryFailedCallLeavesTheListAsItWas) {
    struct Case {
        const char* name;
        DWORD enumeration, read, write;
        bool nullSid;
        int writes;
    };
    const Case cases[] = {
        {"enumeration refused", ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_SUCCESS, false, 0},
        {"read refused", ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS, false, 0},
        {"an entry of the list unreadable", ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, true, 0},
        {"write refused", ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED, false, 1},
    };
    for (const Case& c : cases) {
        fake = FakeSystem();
        fake.containers = {horizon};
        fake.exemptions = {alreadyExempt};
        fake.enumerationResult = c.enumeration;
        fake.readResult = c.read;
        fake.writeResult = c.write;
        fake.nullSidInList = c.nullSid;
        Source::Forza::SystemNetworkIsolation calls(fakeApi());
        EXPECT_FALSE(Source::Forza::addLoopbackExemptions(calls, L"Forza")) << c.name;
        EXPECT_EQ(fake.writes, c.writes) << c.name;
        EXPECT_EQ(fake.exemptions, std::vector<std::wstring>{alreadyExempt}) << c.name;
        EXPECT_EQ(fake.listsFreed, fake.lists) << c.name;
    }
    EXPECT_TRUE(log->contains("Writing the loopback exemptions failed with error 5"));
}

TEST_F(SystemNetworkIsolationTest, AStringThatIsNoSidIsNeverWritten) {
    Source::Forza::SystemNetworkIsolation calls(fakeApi());
    EXPECT_FALSE(calls.writeExemptions({alreadyExempt, L"not a SID"}));
    EXPECT_EQ(fake.writes, 0);
    EXPECT_TRUE(calls.writeExemptions({alreadyExempt}));
    EXPECT_EQ(fake.exemptions, std::vector<std::wstring>{alreadyExempt});
}
