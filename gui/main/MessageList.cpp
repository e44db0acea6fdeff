#include "gui/main/MessageList.h"

#include <algorithm>

namespace GUI {

void appendSourceMessage(MessageListTarget& list, const std::wstring& text) {
    int count = 0;
    if (!list.getCount(count)) {
        return;
    }
    if (count >= maxMessageLines) {
        int remaining = 0;
        for (int i = 0; i < count - (maxMessageLines - 1); ++i) {
            list.deleteFirst(remaining);
        }
    }
    list.addLine(text);
    list.setTopIndex(std::min(count - 1, maxMessageLines));
}

void appendSeatMessage(MessageListTarget& list, const std::wstring& text) {
    int count = 0;
    if (!list.getCount(count)) {
        return;
    }
    while (count >= maxMessageLines) {
        if (!list.deleteFirst(count)) {
            return;
        }
    }
    if (list.addLine(text)) {
        list.setTopIndex(std::min(count - 1, maxMessageLines));
    }
}

}  // namespace GUI
