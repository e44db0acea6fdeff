#include "gui/main/ListBoxMessageTarget.h"

namespace GUI {

bool ListBoxMessageTarget::send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    DWORD_PTR answer = 0;
    if (listBox == nullptr ||
        SendMessageTimeoutW(listBox, message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs, &answer) == 0) {
        return false;
    }
    result = static_cast<LRESULT>(answer);
    return true;
}

bool ListBoxMessageTarget::getCount(int& count) {
    LRESULT result = 0;
    if (!send(LB_GETCOUNT, 0, 0, result) || result == LB_ERR) {
        return false;
    }
    count = static_cast<int>(result);
    return true;
}

bool ListBoxMessageTarget::deleteFirst(int& remaining) {
    LRESULT result = 0;
    if (!send(LB_DELETESTRING, 0, 0, result) || result == LB_ERR) {
        return false;
    }
    remaining = static_cast<int>(result);
    return true;
}

bool ListBoxMessageTarget::addLine(const std::wstring& text) {
    LRESULT result = 0;
    return send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()), result) && result != LB_ERR &&
           result != LB_ERRSPACE;
}

bool ListBoxMessageTarget::setTopIndex(int index) {
    LRESULT result = 0;
    return send(LB_SETTOPINDEX, static_cast<WPARAM>(index < 0 ? 0 : index), 0, result) && result != LB_ERR;
}

bool ListBoxMessageTarget::reset() {
    LRESULT result = 0;
    return send(LB_RESETCONTENT, 0, 0, result);
}

}  // namespace GUI
