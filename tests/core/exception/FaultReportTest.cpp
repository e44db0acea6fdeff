#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

std::string runFaultingChild(const char* mode, long* exitCode) {
    testsupport::TempFolder folder;
    const std::wstring working = std::filesystem::path(folder.path()).wstring();
    const std::wstring arguments(mode, mode + std::strlen(mode));
    *exitCode = testsupport::runChild(L"FaultChild.exe", arguments, working);
    return testsupport::readWholeFile(folder.file("fault.log"));
}

void expectTraceBlock(const std::string& log, const char* function) {
    const auto banner = log.find("________________________STACK TRACE__________________________");
    ASSERT_NE(banner, std::string::npos) << log;
    const auto rule = log.find(std::string(61, '_'), banner + 61);
    ASSERT_NE(rule, std::string::npos) << log;
    EXPECT_NE(log.substr(banner, rule - banner).find(function), std::string::npos) << log;
}

// The 32-bit test run's processor emulation does not pass on what kind of fault a null write
// is: wine then reports it as an illegal instruction.
std::string nullWriteFaultName() {
    return std::getenv("MORVA_CPU_EMULATION") != nullptr ? "Illegal Instruction" : "Access Violation";
}

}  // namespace

TEST(FaultReport, AccessViolationIsNamedAndTracedFromTheFaultingFunction) {
    long exitCode = 0;
    const std::string log = runFaultingChild("access-violation", &exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(log.find("WARNING - Uncaught Structured Exception: " + nullWriteFaultName() +
                       "        (core::exception::UncaughtStructuredException::logException:"),
              std::string::npos)
        << log;
    expectTraceBlock(log, "faultByNullWrite");
}

TEST(FaultReport, UncaughtStringExceptionIsReportedWithoutItsMessage) {
    long exitCode = 0;
    const std::string log = runFaultingChild("throw", &exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(log.find("WARNING - Uncaught Structured Exception: Unknown C structured exception"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Invalid name"), std::string::npos) << log;
    expectTraceBlock(log, "throwInvalidName");
}
