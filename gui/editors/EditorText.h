#pragma once

#include <windows.h>

#include <string>

#include "core/util/XMLHelpers.h"

namespace GUI {

// The editors' name and description edits hold at most this many characters.
constexpr int editorTextLimit = 256;

// The text of an edit, at most editorTextLimit characters.
std::wstring readEditorText(HWND edit);
// Stores text as a profile's description (it fits: the edits hold no more).
void setEditorDescription(wchar_t (&description)[core::util::descriptionSize], const std::wstring& text);

}  // namespace GUI
