#include "gui/editors/EditorText.h"

#include <cwchar>

namespace GUI {

static_assert(editorTextLimit < static_cast<int>(core::util::descriptionSize), "a description takes the whole text");

std::wstring readEditorText(HWND edit) {
    wchar_t buffer[editorTextLimit + 1] = {};
    ::GetWindowTextW(edit, buffer, editorTextLimit + 1);
    return buffer;
}

void setEditorDescription(wchar_t (&description)[core::util::descriptionSize], const std::wstring& text) {
    const std::size_t limit = static_cast<std::size_t>(editorTextLimit);
    const std::size_t length = text.size() < limit ? text.size() : limit;
    std::wmemcpy(description, text.c_str(), length);
    description[length] = 0;
}

}  // namespace GUI
