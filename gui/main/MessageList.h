#pragma once

#include <string>

namespace GUI {

// One of the main dialog's two message lists as the bounding rules see it. Every call is
// one list message that may fail (a list whose thread does not answer in time).
class MessageListTarget {
public:
    virtual ~MessageListTarget() = default;
    virtual bool getCount(int& count) = 0;
    // Deletes the first line; remaining is the number of lines left.
    virtual bool deleteFirst(int& remaining) = 0;
    virtual bool addLine(const std::wstring& text) = 0;
    virtual bool setTopIndex(int index) = 0;
    virtual bool reset() = 0;
};

// The most lines a message list holds.
constexpr int maxMessageLines = 99;

// Adds a line to the source message list: when it holds 99 lines or more, the oldest are
// deleted so that 98 remain; then the line is added and the list scrolled to its end. A
// list whose count cannot be read drops the line.
void appendSourceMessage(MessageListTarget& list, const std::wstring& text);

// The same for the seat message list, which deletes one line at a time and drops the line
// when a deletion fails, and scrolls only after a successful addition.
void appendSeatMessage(MessageListTarget& list, const std::wstring& text);

}  // namespace GUI
