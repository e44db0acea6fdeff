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

// Runs program with its argument, waits and returns its exit code (-1 when it did not end).
long runProgram(const std::wstring& program, const std::wstring& argument) {
    std::wstring commandLine = L"\"" + program + L"\" " + argument;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    long code = -1;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        code = static_cast<long>(exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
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
    EXPECT_EQ(runProgram(target + L"probe.exe", L"bare"), 1);
    EXPECT_EQ(runProgram(target + L"probe.exe", L"exemption"), 0);
}

TEST(PlantedLibraryTest, WithoutTheSystemsLibraryTheExemptionFailsAndSaysWhy) {
    if (Source::Forza::SystemLibrary(L"firewallAPI.dll").isLoaded())
        GTEST_SKIP() << "this system has the network isolation interface";
    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    EXPECT_FALSE(Source::Forza::enableLoopbackForAppContainers(L"Forza"));
    EXPECT_TRUE(log->contains("firewallAPI.dll not loaded from the system folder, error 126")) << log->text();
}
