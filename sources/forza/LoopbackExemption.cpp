#include "sources/forza/LoopbackExemption.h"

#include <algorithm>
#include <cwctype>

#include "core/log/Log.h"
#include "core/util/StringConversion.h"

namespace Source::Forza {

namespace {

const char* const location = "Source::Forza::enableLoopbackForAppContainers";

bool endsWithIgnoringCase(const std::wstring& text, const std::wstring& suffix) {
    if (suffix.size() > text.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

bool contains(const std::vector<std::wstring>& list, const std::wstring& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

const wchar_t* const storePublisherSuffix = L"_8wekyb3d8bbwe";

bool isStoreGameContainer(const AppContainer& container, const std::wstring& namePart) {
    return !namePart.empty() && container.displayName.find(namePart) != std::wstring::npos &&
           endsWithIgnoringCase(container.familyName, storePublisherSuffix);
}

bool addLoopbackExemptions(NetworkIsolationCalls& calls, const std::wstring& namePart) {
    std::vector<AppContainer> containers;
    if (!calls.enumerateContainers(containers))
        return false;
    std::vector<std::wstring> games;
    for (const AppContainer& container : containers) {
        if (isStoreGameContainer(container, namePart) && !container.sid.empty() && !contains(games, container.sid))
            games.push_back(container.sid);
    }
    if (games.empty())
        return true;

    // The write replaces the whole list: without a good read there is nothing safe to write.
    std::vector<std::wstring> list;
    if (!calls.readExemptions(list))
        return false;
    std::vector<std::wstring> added;
    for (const std::wstring& sid : games) {
        if (!contains(list, sid))
            added.push_back(sid);
    }
    if (added.empty())
        return true;
    list.insert(list.end(), added.begin(), added.end());
    if (!calls.writeExemptions(list))
        return false;
    for (const std::wstring& sid : added)
        MORVA_LOG_WARNING(location, "Loopback exemption added for app container " << core::util::wstringToUTF8(sid));
    return true;
}

}  // namespace Source::Forza
