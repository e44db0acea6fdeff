#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/util/StringConversion.h"
#include "sources/forza/LoopbackForAppContainers.h"
#include "sources/forza/SystemLibrary.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// Where the build puts the probe and the planted library: a folder of their own.
std::wstring testProgramFolder() {
    return testsupport::executableFolder() + L"forza\\";
}

}  // namespace

TEST(PlantedLibraryTest, AFirewallApiBesideTheProgramIsNeverLoaded) {
    testsupport::TempFolder folder;
    const std::wstring target = core::util::utf8ToWString(folder.path()) + L"\\";
    ASSERT_TRUE(
        CopyFileW((testProgramFolder() + L"loopback_probe.exe").c_str(), (target + L"probe.exe").c_str(), FALSE));
    ASSERT_TRUE(
        CopyFileW((testProgramFolder() + L"firewallAPI.dll").c_str(), (target + L"firewallAPI.dll").c_str(), FALSE));
    // The plant works: a load by the bare name takes it.
    EXPECT_EQ(testsupport::runProgram(target + L"probe.exe", L"bare", L""), 1);
    EXPECT_EQ(testsupport::runProgram(target + L"probe.exe", L"exemption", L""), 0);
}

TEST(PlantedLibraryTest, WithoutTheSystemsLibraryTheExemptionFailsAndSaysWhy) {
    if (Source::Forza::SystemLibrary(L"firewallAPI.dll").isLoaded())
        GTEST_SKIP() << "this system has the network isolation interface";
    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    EXPECT_FALSE(Source::Forza::enableLoopbackForAppContainers(L"Forza"));
    EXPECT_TRUE(log->contains("firewallAPI.dll not loaded from the system folder, error 126")) << log->text();
}
