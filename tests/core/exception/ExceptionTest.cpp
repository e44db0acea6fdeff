#include <gtest/gtest.h>

#include "core/exception/StackTraceGenerator.h"
#include "core/exception/StringException.h"
#include "core/exception/StructuredException.h"
#include "core/exception/UncaughtStructuredException.h"
#include "core/log/Log.h"
#include "tests/support/CapturingLogger.h"

using core::exception::StructuredException;
using core::thread::StackTraceGenerator;

TEST(StructuredException, CodesAreNamedByTheTable) {
    const std::pair<unsigned int, const char*> cases[] = {
        {0xC0000005u, "Access Violation"},
        {0xC0000094u, "Integer divide by zero"},
        {0xC0000092u, "Float Stack Overflow/Underflow"},
        {0x80000002u, "Datatype Misalignment"},
        {0xC00000FDu, "Stack Overflow"},
        {0xC0000017u, "Unknown C structured exception"},
        {0u, "Unknown C structured exception"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(StructuredException::nameOfCode(code), name) << std::hex << code;
    }
}

TEST(StackTraceGenerator, FrameWithLineInformation) {
    core::thread::StackWalker::CallstackEntry e;
    e.offset = 0x1234;
    e.name = "_ZN1A1bEv";
    e.undecoratedName = "A::b()";
    e.undecoratedFullName = "A::b()";
    e.lineFileName = "C:\\src\\a.cpp";
    e.lineNumber = 42;
    EXPECT_EQ(StackTraceGenerator::formatFrame(e), "C:\\src\\a.cpp (42): A::b()\n");
}

TEST(StackTraceGenerator, FrameWithoutLineInformation) {
    core::thread::StackWalker::CallstackEntry e;
    e.offset = 0x1234;
    e.name = "main";
    e.moduleName = "app";
    const std::string line = StackTraceGenerator::formatFrame(e);
    EXPECT_NE(line.find("1234 (app): (filename not available): main\n"), std::string::npos) << line;

    e.name.clear();
    e.moduleName.clear();
    const std::string bare = StackTraceGenerator::formatFrame(e);
    EXPECT_NE(bare.find("((module-name not available)): (filename not available): (function-name not available)\n"),
              std::string::npos)
        << bare;
}

TEST(StringException, CarriesMessageAndLogsItWithTheTrace) {
    auto* logger = testsupport::CapturingLogger::install();
    core::exception::StringException e("only boost >=0 allowed");
    EXPECT_STREQ(e.what(), "only boost >=0 allowed");
    ASSERT_GE(e.getTrace().size(), 2u);
    EXPECT_EQ(e.getTrace().front(), "________________________STACK TRACE__________________________\n");
    EXPECT_EQ(e.getTrace().back(), std::string(61, '_') + "\n");
    e.logException();
    const auto lines = logger->lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("WARNING - String Exception: only boost >=0 allowed        "
                            "(core::exception::StringException::logException:"),
              std::string::npos);
    // Trace lines carry the time-and-thread prefix but no level word.
    EXPECT_NE(lines[1].find("________________________STACK TRACE"), std::string::npos);
    EXPECT_EQ(lines[1].find("WARNING"), std::string::npos);
    core::log::setLogger(nullptr);
}

TEST(UncaughtStructuredException, LogsTheNameNotAMessage) {
    auto* logger = testsupport::CapturingLogger::install();
    core::exception::UncaughtStructuredException(0xC0000017u, nullptr).logException();
    EXPECT_TRUE(
        logger->contains("WARNING - Uncaught Structured Exception: Unknown C structured exception        "
                         "(core::exception::UncaughtStructuredException::logException:"));
    core::log::setLogger(nullptr);
}

#ifdef _WIN32
// Natively the C library's walker names only exported functions.
namespace {
__attribute__((noinline)) core::exception::StringException makeInNamedFunction() {
    return core::exception::StringException("Invalid name");
}
}  // namespace

TEST(StringException, TraceStartsWhereTheExceptionIsMade) {
    const auto trace = makeInNamedFunction().getTrace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_NE(trace[1].find("makeInNamedFunction"), std::string::npos) << trace[1];
}
#endif
