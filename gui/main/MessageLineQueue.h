#pragma once

#include <deque>
#include <mutex>
#include <string>

#include "gui/main/MessageList.h"

namespace GUI {

// The lines of the main dialog's two message lists, written on any thread and added to the
// lists on the user-interface thread, in the order they were written. A writer never waits
// for the lists' window: a busy window delays its lines, and loses none.
class MessageLineQueue {
public:
    enum class List { Seat, Source };

    // Queues a line for a list; true when the queue was empty, so that the writer wakes
    // the user-interface thread once for everything it then finds.
    bool pushLine(List list, std::wstring text);
    // Queues the emptying of a list, in line with the lines around it.
    bool pushReset(List list);

    // Applies everything queued, in order, by the lists' rules (appendSeatMessage and
    // appendSourceMessage); on the user-interface thread.
    void drain(MessageListTarget& seat, MessageListTarget& source);

private:
    struct Entry {
        List list;
        bool reset;
        std::wstring text;
    };
    bool push(Entry entry);

    std::mutex mutex;
    std::deque<Entry> entries;
};

}  // namespace GUI
