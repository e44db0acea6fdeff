#include "gui/main/MessageLineQueue.h"
#include "gui/main/MessageList.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace {

// A list box as the rules see it; the top index is clamped as a list box clamps it.
class FakeList : public GUI::MessageListTarget {
public:
    bool getCount(int& count) override {
        if (failCount)
            return false;
        count = static_cast<int>(lines.size());
        return true;
    }
    bool deleteFirst(int& remaining) override {
        if (failDelete || lines.empty())
            return false;
        lines.pop_front();
        remaining = static_cast<int>(lines.size());
        return true;
    }
    bool addLine(const std::wstring& text) override {
        if (failAdd)
            return false;
        lines.push_back(text);
        return true;
    }
    bool setTopIndex(int index) override {
        ++topIndexCalls;
        topIndex = index;
        return true;
    }
    bool reset() override {
        lines.clear();
        return true;
    }
    std::deque<std::wstring> lines;
    int topIndex = -1;
    int topIndexCalls = 0;
    bool failCount = false;
    bool failDelete = false;
    bool failAdd = false;
};

using Append = void (*)(GUI::MessageListTarget&, const std::wstring&);

class MessageListBounds : public ::testing::TestWithParam<Append> {};

TEST_P(MessageListBounds, KeepsTheNewest99LinesScrolledToTheEnd) {
    FakeList list;
    for (int i = 1; i <= 150; ++i) {
        GetParam()(list, L"line " + std::to_wstring(i));
        ASSERT_LE(list.lines.size(), 99u);
        ASSERT_EQ(L"line " + std::to_wstring(i), list.lines.back());
    }
    EXPECT_EQ(99u, list.lines.size());
    EXPECT_EQ(L"line 52", list.lines.front());
    // The top index asks for the end of the list: at least the index of the line before
    // the newest, which a list box clamps to its last page.
    EXPECT_GE(list.topIndex, 97);
}

TEST_P(MessageListBounds, UnreadableCountDropsTheLine) {
    FakeList list;
    list.failCount = true;
    GetParam()(list, L"lost");
    EXPECT_TRUE(list.lines.empty());
    EXPECT_EQ(0, list.topIndexCalls);
}

TEST_P(MessageListBounds, LineBreaksStayInOneLine) {
    FakeList list;
    GetParam()(list, L"a\nb");
    ASSERT_EQ(1u, list.lines.size());
    EXPECT_EQ(L"a\nb", list.lines[0]);
}

INSTANTIATE_TEST_SUITE_P(BothLists, MessageListBounds,
                         ::testing::Values(&GUI::appendSourceMessage, &GUI::appendSeatMessage),
                         [](const ::testing::TestParamInfo<Append>& info) {
                             return info.index == 0 ? std::string("Source") : std::string("Seat");
                         });

TEST(MessageListBounds, SeatListDropsTheLineWhenADeletionFails) {
    FakeList list;
    for (int i = 0; i < 99; ++i)
        list.lines.push_back(L"old");
    list.failDelete = true;
    GUI::appendSeatMessage(list, L"new");
    EXPECT_EQ(99u, list.lines.size());
    EXPECT_EQ(L"old", list.lines.back());
}

TEST(MessageListBounds, SeatListScrollsOnlyAfterASuccessfulAddition) {
    FakeList list;
    list.failAdd = true;
    GUI::appendSeatMessage(list, L"x");
    EXPECT_EQ(0, list.topIndexCalls);
    GUI::appendSourceMessage(list, L"x");
    EXPECT_EQ(1, list.topIndexCalls);
}

}  // namespace

TEST(MessageLineQueue, LinesFromManyThreadsReachTheirListsInTheOrderOfEachWriter) {
    GUI::MessageLineQueue queue;
    FakeList seat;
    FakeList source;
    EXPECT_TRUE(queue.pushLine(GUI::MessageLineQueue::List::Seat, L"stale"));
    EXPECT_FALSE(queue.pushReset(GUI::MessageLineQueue::List::Seat)) << "one wake-up for a queue that is not empty";
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w) {
        writers.emplace_back([&queue, w] {
            for (int i = 0; i < 40; ++i) {
                queue.pushLine(w == 0 ? GUI::MessageLineQueue::List::Source : GUI::MessageLineQueue::List::Seat,
                               std::to_wstring(w) + L":" + std::to_wstring(i));
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    queue.drain(seat, source);
    // The reset came after "stale"; the 80 seat lines keep the 99-line rule's last 80.
    ASSERT_EQ(source.lines.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(source.lines[i], L"0:" + std::to_wstring(i));
    }
    ASSERT_EQ(seat.lines.size(), 80u);
    int next[3] = {0, 0, 0};
    for (const std::wstring& line : seat.lines) {
        const int w = line[0] - L'0';
        EXPECT_EQ(line, std::to_wstring(w) + L":" + std::to_wstring(next[w]++));
    }
    EXPECT_TRUE(queue.pushLine(GUI::MessageLineQueue::List::Seat, L"after")) << "empty again after the drain";
}
