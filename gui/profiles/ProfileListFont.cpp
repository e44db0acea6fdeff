#include "gui/profiles/ProfileListFont.h"

#include <cwchar>

namespace GUI {

void setListFontOnce(HWND combo, HFONT& font) {
    if (font != nullptr || combo == nullptr) {
        return;
    }
    LOGFONTW description{};
    HFONT current = reinterpret_cast<HFONT>(::SendMessageW(combo, WM_GETFONT, 0, 0));
    if (current == nullptr || ::GetObjectW(current, sizeof(description), &description) == 0) {
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
    }
    description.lfHeight = 12;
    description.lfWidth = 0;
    wcscpy_s(description.lfFaceName, LF_FACESIZE, L"Lucida Console");
    font = ::CreateFontIndirectW(&description);
    ::SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    ::SendMessageW(combo, CB_SETITEMHEIGHT, 0, 16);
}

}  // namespace GUI
