#include <windows.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/QueueMarker.h"

namespace {

// The failures that the harness reports, from any thread, while a run lasts: kept apart
// from this test's own result.
class ReportedFailures {
public:
    ReportedFailures() : reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results) {}
    std::vector<std::string> messages() const {
        std::vector<std::string> all;
        for (int i = 0; i < results.size(); ++i) {
            all.push_back(results.GetTestPartResult(i).message());
        }
        return all;
    }

private:
    ::testing::TestPartResultArray results;
    ::testing::ScopedFakeTestPartResultReporter reporter;
};

bool mentions(const std::string& message, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        if (message.find(part) == std::string::npos) {
            return false;
        }
    }
    return true;
}

std::string joined(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) {
        text += message + "\n";
    }
    return text;
}

constexpr DWORD answerWait = 15000;

TEST(AnswerMessageBox, PressesTheButtonOrFailsAtOnceWhenTheBoxLacksIt) {
    struct Case {
        UINT style;
        int asked;
        int pressed;          // what the box returns
        const char* missing;  // the button the failure names, or none
    };
    const Case cases[] = {
        {MB_YESNO, IDNO, IDNO, nullptr},
        {MB_OK, IDYES, IDOK, "Yes"},
        {MB_YESNO, IDOK, IDNO, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.asked) + " asked of a box of style " + std::to_string(c.style));
        guitest::MessageBoxAnswer answer;
        int pressed = 0;
        std::vector<std::string> failures;
        const auto started = std::chrono::steady_clock::now();
        {
            ReportedFailures reported;
            guitest::ScriptThread script([&] { answer = guitest::answerMessageBox(c.asked, answerWait); });
            pressed = MessageBoxW(nullptr, L"The only text.", L"Harness", c.style);
            script.join();
            failures = reported.messages();
        }
        const auto tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_TRUE(answer.found);
        EXPECT_EQ(answer.text, L"The only text.");
        EXPECT_EQ(answer.caption, L"Harness");
        if (c.missing == nullptr) {
            EXPECT_TRUE(failures.empty()) << joined(failures);
        } else {
            EXPECT_EQ(failures.size(), 1u) << joined(failures);
            EXPECT_TRUE(!failures.empty() &&
                        mentions(failures[0], {"\"The only text.\"", std::string("no ") + c.missing + " button"}))
                << joined(failures);
            // Once the box shows, not at the end of the wait.
            EXPECT_LT(tookMs, answerWait / 3);
        }
    }
}

TEST(AnswerMessageBox, NoBoxFailsSayingWhatItAwaited) {
    std::vector<std::string> failures;
    guitest::MessageBoxAnswer answer;
    {
        ReportedFailures reported;
        answer = guitest::answerMessageBox(IDOK, 200);
        failures = reported.messages();
    }
    EXPECT_FALSE(answer.found);
    ASSERT_EQ(failures.size(), 1u) << joined(failures);
    EXPECT_TRUE(mentions(failures[0], {"no message box", "200 ms"})) << failures[0];
}

// A box beyond the ones the script answers fails the test and is closed, so the command
// ends instead of waiting on it.
TEST(RunScripted, ABoxAfterTheScriptFailsNamingItsText) {
    for (int shown : {1, 2}) {
        std::vector<std::string> failures;
        std::vector<int> pressed;
        {
            ReportedFailures reported;
            guitest::runScripted([] { guitest::answerMessageBox(IDYES); },
                                 [&] {
                                     pressed.push_back(MessageBoxW(nullptr, L"First?", L"", MB_YESNO));
                                     if (shown == 2) {
                                         pressed.push_back(MessageBoxW(nullptr, L"Second?", L"", MB_YESNO));
                                     }
                                 });
            failures = reported.messages();
        }
        if (shown == 1) {
            EXPECT_EQ(pressed, std::vector<int>{IDYES});
            EXPECT_TRUE(failures.empty()) << joined(failures);
        } else {
            EXPECT_EQ(pressed, (std::vector<int>{IDYES, IDNO}));
            ASSERT_EQ(failures.size(), 1u) << joined(failures);
            EXPECT_TRUE(mentions(failures[0], {"\"Second?\"", "the scripted command to end"})) << failures[0];
        }
    }
}

// What is posted to this thread's windows before the mark has been handled once it has
// passed, also when a modal loop handles it.
TEST(QueueMarker, PassesAfterWhatWasPostedBefore) {
    guitest::QueueMarker marker;
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    std::wstring seen;
    guitest::runScripted(
        [&] {
            PostMessageW(edit, WM_CHAR, L'x', 1);
            EXPECT_TRUE(marker.passed());
            seen = guitest::windowText(edit);
            guitest::answerMessageBox(IDOK);
        },
        [] { MessageBoxW(nullptr, L"A modal loop", L"", MB_OK); });
    EXPECT_EQ(seen, L"x");
    DestroyWindow(edit);
}

}  // namespace
