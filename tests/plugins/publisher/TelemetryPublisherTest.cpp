#include "plugins/publisher/TelemetryPublisher.h"

#include <aclapi.h>
#include <sddl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/records/TearFree.h"
#include "tests/support/CapturingLogger.h"

using Plugin::MutexVariant;
using Plugin::Publication;
using testing::HasSubstr;

namespace {

// A record of the rFactor family's size, counter first.
struct TestRecord {
    std::int32_t counter;
    std::uint8_t bytes[88];
};
static_assert(sizeof(TestRecord) == 92);

using TelemetryPublisher = Plugin::TelemetryPublisher<TestRecord>;

// Names of this process only, so that the tests need no other process's objects.
struct Names {
    explicit Names(const char* tag) {
        const std::wstring base = L"MORVA_PUBLISHER_TEST_" + std::wstring(tag, tag + strlen(tag)) + L"_" +
                                  std::to_wstring(GetCurrentProcessId());
        mapping = base + L"_MAP";
        mutex = base + L"_MUTEX";
    }
    Publication publication(MutexVariant variant) const { return {mapping.c_str(), mutex.c_str(), variant}; }
    std::wstring mapping;
    std::wstring mutex;
};

bool start(TelemetryPublisher& publisher) {
    return publisher.createMapping("TestStart") && publisher.createMutex("TestStart");
}

// Runs f on a thread of its own, as another host thread would.
template <typename F>
void onOtherThread(F f) {
    std::thread(f).join();
}

DWORD pollFromOtherThread(const std::wstring& mutexName) {
    DWORD result = WAIT_FAILED;
    onOtherThread([&] {
        const core::memory::KernelHandle m(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, mutexName.c_str()));
        result = WaitForSingleObject(m.get(), 0);
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
            ReleaseMutex(m.get());
        }
    });
    return result;
}

}  // namespace

TEST(TelemetryPublisher, AcceptingMutexIsHeldWhileActiveAndTakenOverWhenFree) {
    auto* log = testsupport::CapturingLogger::install();
    const Names names("ACCEPT");
    const Publication publication = names.publication(MutexVariant::Accepting);
    TelemetryPublisher first(publication);
    ASSERT_TRUE(start(first));
    EXPECT_TRUE(first.isActive());
    for (std::size_t i = 0; i < sizeof(TestRecord); ++i) {
        ASSERT_EQ(first.view()[i], 0);
    }
    EXPECT_EQ(pollFromOtherThread(names.mutex), static_cast<DWORD>(WAIT_TIMEOUT));

    // A second publisher on another thread finds the mutex held.
    onOtherThread([&] {
        TelemetryPublisher second(publication);
        EXPECT_FALSE(start(second));
        EXPECT_FALSE(second.isActive());
        second.stop();
    });
    EXPECT_THAT(log->text(), HasSubstr("Error: Unable to create mutex        (TestStart:"));

    // Stop frees the mutex and unmaps the view, so that a new start leaks nothing.
    core::memory::KernelHandle readerHandle(OpenMutexW(SYNCHRONIZE, FALSE, names.mutex.c_str()));
    const unsigned char* oldView = first.view();
    first.stop();
    EXPECT_FALSE(first.isActive());
    EXPECT_EQ(first.view(), nullptr);
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(VirtualQuery(oldView, &info, sizeof info), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));

    // The mutex still exists (a reader holds it open) and nobody owns it: it is taken over.
    onOtherThread([&] {
        TelemetryPublisher second(publication);
        EXPECT_TRUE(start(second));
        second.stop();
    });
    readerHandle.reset();
    EXPECT_TRUE(start(first));
    first.stop();
}

TEST(TelemetryPublisher, ExclusiveMutexRefusesAnExistingOneEvenWhenFree) {
    testsupport::CapturingLogger::install();
    const Names names("EXCLUSIVE");
    const Publication publication = names.publication(MutexVariant::Exclusive);
    TelemetryPublisher first(publication);
    ASSERT_TRUE(start(first));
    EXPECT_EQ(pollFromOtherThread(names.mutex), static_cast<DWORD>(WAIT_TIMEOUT));
    core::memory::KernelHandle readerHandle(OpenMutexW(SYNCHRONIZE, FALSE, names.mutex.c_str()));
    core::memory::KernelHandle readerMapping(OpenFileMappingW(FILE_MAP_READ, FALSE, names.mapping.c_str()));
    first.stop();

    TelemetryPublisher second(publication);
    EXPECT_FALSE(start(second));
    second.stop();
    readerHandle.reset();
    readerMapping.reset();
    EXPECT_TRUE(start(second));
    second.stop();
}

TEST(TelemetryPublisher, AbandonedMutexFailsTheStartAndIsGivenBack) {
    testsupport::CapturingLogger::install();
    const Names names("ABANDONED");
    const Publication publication = names.publication(MutexVariant::Accepting);
    TelemetryPublisher dead(publication);
    onOtherThread([&] { ASSERT_TRUE(start(dead)); });  // the thread ends holding the mutex

    TelemetryPublisher next(publication);
    EXPECT_FALSE(start(next));
    next.stop();
    // The failed start released the ownership the abandoned wait gave it.
    EXPECT_EQ(pollFromOtherThread(names.mutex), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(TelemetryPublisher, MutexGrantsEveryoneAndAnonymous) {
    testsupport::CapturingLogger::install();
    const Names names("SDDL");
    TelemetryPublisher publisher(names.publication(MutexVariant::Accepting));
    ASSERT_TRUE(start(publisher));
    const core::memory::KernelHandle m(OpenMutexW(READ_CONTROL, FALSE, names.mutex.c_str()));
    ASSERT_TRUE(m);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(m.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    wchar_t* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION, &text, nullptr));
    const std::wstring sddl(text);
    LocalFree(text);
    LocalFree(descriptor);
    // Wine applies the integrity label but does not give it back, so only the DACL is read.
    EXPECT_NE(sddl.find(L"D:(A;;GA;;;WD)(A;;GA;;;AN)"), std::wstring::npos) << std::string(sddl.begin(), sddl.end());
    publisher.stop();
}

TEST(TelemetryPublisher, MappingNameTakenByAnotherObjectFailsTheStart) {
    auto* log = testsupport::CapturingLogger::install();
    const Names names("TAKEN");
    const core::memory::KernelHandle squatter(CreateEventW(nullptr, TRUE, FALSE, names.mapping.c_str()));
    TelemetryPublisher publisher(names.publication(MutexVariant::Accepting));
    EXPECT_FALSE(publisher.createMapping("XPluginStart"));
    EXPECT_EQ(publisher.view(), nullptr);
    EXPECT_THAT(log->text(), HasSubstr("Error: Unable to create shared memory        (XPluginStart:"));
}

TEST(TelemetryPublisher, PublishesWholeRecordsOnlyIntoAMappedView) {
    testsupport::CapturingLogger::install();
    const Names names("PUBLISH");
    TelemetryPublisher publisher(names.publication(MutexVariant::Accepting));
    TestRecord record{};
    record.counter = 1;
    record.bytes[87] = 0xA5;
    publisher.publish(record);  // no view yet: nothing happens
    ASSERT_TRUE(start(publisher));

    TestRecord copy{};
    EXPECT_FALSE(core::records::readTearFree(publisher.view(), copy));  // zeroed: no record yet
    publisher.publish(record);
    ASSERT_TRUE(core::records::readTearFree(publisher.view(), copy));
    EXPECT_EQ(copy.counter, 1);
    EXPECT_EQ(copy.bytes[87], 0xA5);

    // Readers in other processes see the same bytes through the named mapping.
    const core::memory::KernelHandle mapping(OpenFileMappingW(FILE_MAP_READ, FALSE, names.mapping.c_str()));
    ASSERT_TRUE(mapping);
    const core::memory::MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    ASSERT_TRUE(view);
    EXPECT_EQ(std::memcmp(view.get(), &record, sizeof record), 0);
    publisher.stop();
}
