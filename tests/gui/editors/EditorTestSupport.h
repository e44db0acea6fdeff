#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include <vector>

#include "gui/editors/EditorDialog.h"
#include "tests/gui/harness/GuiDriver.h"

namespace editortest {

// The tips a dialog's tool-tip window holds: control id to string id.
inline std::map<int, UINT> registeredTips(HWND toolTip) {
    std::map<int, UINT> tips;
    const LRESULT count = ::SendMessageW(toolTip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        if (::SendMessageW(toolTip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info))) {
            tips[::GetDlgCtrlID(reinterpret_cast<HWND>(info.uId))] = static_cast<UINT>(info.lParam);
        }
    }
    return tips;
}

// Every control of the dialog's tip table holds its tip (so it is in the template), and no
// other tip is registered.
inline void expectTips(const std::vector<GUI::DialogTip>& table, const std::map<int, UINT>& registered) {
    EXPECT_EQ(table.size(), registered.size());
    for (const GUI::DialogTip& tip : table) {
        const auto found = registered.find(tip.control);
        if (found == registered.end()) {
            ADD_FAILURE() << "no tip on control " << tip.control;
        } else {
            EXPECT_EQ(tip.text, found->second) << tip.control;
        }
    }
}

inline std::wstring itemText(HWND dialog, int id) {
    return guitest::windowText(::GetDlgItem(dialog, id));
}

inline int trackbarPosition(HWND dialog, int id) {
    return static_cast<int>(::SendDlgItemMessageW(dialog, id, TBM_GETPOS, 0, 0));
}

// A file that the test made, removed at the end.
class RemovedFile {
public:
    explicit RemovedFile(std::wstring path) : path(std::move(path)) {}
    ~RemovedFile() { ::DeleteFileW(path.c_str()); }
    RemovedFile(const RemovedFile&) = delete;
    RemovedFile& operator=(const RemovedFile&) = delete;

private:
    std::wstring path;
};

}  // namespace editortest
