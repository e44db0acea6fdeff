#pragma once

#include <windows.h>

#include "gui/main/MessageList.h"

namespace GUI {

// A message list box, used on the user-interface thread that owns it (other threads queue
// their lines, see MessageLineQueue). Every message goes with SendMessageTimeout
// (SMTO_ABORTIFHUNG, 1000 ms), so a list whose window is gone fails at once.
class ListBoxMessageTarget : public MessageListTarget {
public:
    static constexpr UINT timeoutMs = 1000;

    explicit ListBoxMessageTarget(HWND listBox) : listBox(listBox) {}

    bool getCount(int& count) override;
    bool deleteFirst(int& remaining) override;
    bool addLine(const std::wstring& text) override;
    bool setTopIndex(int index) override;
    bool reset() override;

private:
    bool send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND listBox;
};

}  // namespace GUI
