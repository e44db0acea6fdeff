#include "gui/main/MessageLineQueue.h"

#include <utility>

namespace GUI {

bool MessageLineQueue::pushLine(List list, std::wstring text) {
    return push(Entry{list, false, std::move(text)});
}

bool MessageLineQueue::pushReset(List list) {
    return push(Entry{list, true, std::wstring()});
}

bool MessageLineQueue::push(Entry entry) {
    std::lock_guard<std::mutex> guard(mutex);
    const bool wasEmpty = entries.empty();
    entries.push_back(std::move(entry));
    return wasEmpty;
}

void MessageLineQueue::drain(MessageListTarget& seat, MessageListTarget& source) {
    for (;;) {
        std::deque<Entry> taken;
        {
            std::lock_guard<std::mutex> guard(mutex);
            taken.swap(entries);
        }
        if (taken.empty()) {
            return;
        }
        for (const Entry& entry : taken) {
            MessageListTarget& list = entry.list == List::Seat ? seat : source;
            if (entry.reset) {
                list.reset();
            } else if (entry.list == List::Seat) {
                appendSeatMessage(list, entry.text);
            } else {
                appendSourceMessage(list, entry.text);
            }
        }
    }
}

}  // namespace GUI
