#pragma once

#include <functional>
#include <string>

namespace GUI {

// The name of a copy of a profile: the name followed by " Copy", then " Copy 2", " Copy 3"
// ... up to the first candidate that taken refuses (taken tells whether a user profile file
// of that name exists). An empty name gives " Copy".
std::wstring findCopyName(const std::wstring& name, const std::function<bool(const std::wstring&)>& taken);

}  // namespace GUI
