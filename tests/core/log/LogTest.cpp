#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "core/exception/FileLoadingFailedException.h"
#include "core/log/Log.h"
#include "core/log/LoggerFile.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using testsupport::CapturingLogger;

namespace {

void logFromKnownPlace(int value) {
    MORVA_LOG_WARNING("A::b", "value " << value << " end");
}

}  // namespace

TEST(Log, LineHasTimeThreadLevelMessageAndLocation) {
    CapturingLogger* logger = CapturingLogger::install();
    const int line = __LINE__ + 1;
    MORVA_LOG_WARNING("Dispatcher::DispatcherThread::init", "X " << 42 << " " << 1.5f << " " << 7ul);
    const std::string expected =
        R"(^\d\d:\d\d:\d\d:\d\d\d  \d+  WARNING - X 42 1\.5 7        \(Dispatcher::DispatcherThread::init:)" +
        std::to_string(line) + R"(\)$)";
    ASSERT_EQ(logger->lines().size(), 1u);
    EXPECT_TRUE(std::regex_match(logger->lines()[0], std::regex(expected))) << logger->lines()[0];
    EXPECT_EQ(logger->text().back(), '\n');
}

TEST(Log, WideTextNarrowsEachCharacterAndBlanksWideOnes) {
    CapturingLogger* logger = CapturingLogger::install();
    MORVA_LOG_WARNING("A::b", L"caf\u00e9 \u0416x");
    EXPECT_TRUE(logger->contains("WARNING - caf\xe9  x        (A::b:")) << logger->text();
}

TEST(Log, ConcurrentWritersLeaveOnlyWholeLines) {
    CapturingLogger* logger = CapturingLogger::install();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                logFromKnownPlace(i);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    const std::regex whole(R"(^\d\d:\d\d:\d\d:\d\d\d  \d+  WARNING - value \d+ end        \(A::b:\d+\)$)");
    const auto lines = logger->lines();
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& l : lines) {
        ASSERT_TRUE(std::regex_match(l, whole)) << l;
    }
}

TEST(Log, WithoutLoggerTextIsDropped) {
    core::log::setLogger(nullptr);
    EXPECT_EQ(core::log::getLogger(), nullptr);
    MORVA_LOG_WARNING("A::b", "nobody listens");
    // Nothing was kept for a later logger: the next one sees only its own lines.
    CapturingLogger* logger = CapturingLogger::install();
    MORVA_LOG_WARNING("A::b", "first heard");
    ASSERT_EQ(logger->lines().size(), 1u);
    EXPECT_EQ(logger->text().find("nobody listens"), std::string::npos);
    EXPECT_NE(logger->text().find("first heard"), std::string::npos);
}

TEST(LoggerFile, NewFileStartsWithTheHeaderAndTruncatesAnOldOne) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("Morva.log");
    {
        std::ofstream old(path);
        old << "old content that must go\n";
    }
    core::log::setLogger(new core::log::LoggerFile(path));
    MORVA_LOG_WARNING("A::b", "first");
    core::log::setLogger(nullptr);

    const std::string text = testsupport::readWholeFile(path);
    EXPECT_EQ(text.find("old content"), std::string::npos);
    // Text mode: CR LF on Windows, LF natively.
    const std::string nl = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string rule = "  ===========================================" + nl;
    const std::string header = rule + "   Event log - " + core::log::getDateString() + nl + rule + nl;
    ASSERT_GE(text.size(), header.size());
    EXPECT_EQ(text.substr(0, header.size()), header);
    EXPECT_TRUE(std::regex_match(core::log::getDateString(), std::regex(R"(\d\d/\d\d/\d\d)")));
    EXPECT_NE(text.find("WARNING - first        (A::b:"), std::string::npos);
}

TEST(LoggerFile, UnopenableFileLeavesLoggingSilent) {
    testsupport::TempFolder folder;
    auto* logger = new core::log::LoggerFile(folder.file("missing-folder/Morva.log"));
    EXPECT_FALSE(logger->isOpen());
    core::log::setLogger(logger);
    MORVA_LOG_WARNING("A::b", "dropped");
    core::log::setLogger(nullptr);
}

TEST(LoggerFile, ThrowingVariantRaisesWriteAccessDenied) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("missing-folder/MorvaFS2020Bridge64.log");
    try {
        core::log::LoggerFile logger(path, core::log::LoggerFile::OpenFailure::Throw);
        FAIL() << "no exception";
    } catch (const core::exception::FileLoadingFailedException& e) {
        EXPECT_EQ(std::string(e.what()), "File loading failed: " + path + "\n\nWrite access denied");
    }
}
