#include "sources/forza/SystemNetworkIsolation.h"

#include "core/log/Log.h"

namespace Source::Forza {

namespace {

const char* const location = "Source::Forza::enableLoopbackForAppContainers";

std::wstring textOrEmpty(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

// The SIDs of one exemption list read from the system, freed on every path.
class HeapSidList {
public:
    ~HeapSidList() {
        if (!sids)
            return;
        const HANDLE heap = GetProcessHeap();
        for (DWORD i = 0; i < count; ++i) {
            if (sids[i].Sid)
                HeapFree(heap, 0, sids[i].Sid);
        }
        HeapFree(heap, 0, sids);
    }
    DWORD count = 0;
    SID_AND_ATTRIBUTES* sids = nullptr;
};

// SIDs made from their string forms, freed on every path.
class LocalSidList {
public:
    ~LocalSidList() {
        for (SID_AND_ATTRIBUTES& entry : entries)
            LocalFree(entry.Sid);
    }
    std::vector<SID_AND_ATTRIBUTES> entries;
};

}  // namespace

std::wstring SystemNetworkIsolation::sidText(PSID sid) const {
    LPWSTR text = nullptr;
    if (!sid || !api.convertSidToStringSid(sid, &text) || !text)
        return std::wstring();
    std::wstring result(text);
    LocalFree(text);
    return result;
}

bool SystemNetworkIsolation::enumerateContainers(std::vector<AppContainer>& containers) {
    DWORD count = 0;
    InetFirewallAppContainer* list = nullptr;
    const DWORD result = api.enumAppContainers(appContainerEnumerationFlags, &count, &list);
    if (result != ERROR_SUCCESS) {
        MORVA_LOG_WARNING(location, "Listing the app containers failed with error " << result);
        if (list)
            api.freeAppContainers(list);
        return false;
    }
    if (!list)
        return count == 0;
    for (DWORD i = 0; i < count; ++i) {
        const InetFirewallAppContainer& c = list[i];
        // A container whose SID cannot be written out cannot be exempted: it is left out.
        containers.push_back({textOrEmpty(c.displayName), textOrEmpty(c.appContainerName), sidText(c.appContainerSid)});
    }
    api.freeAppContainers(list);
    return true;
}

bool SystemNetworkIsolation::readExemptions(std::vector<std::wstring>& sids) {
    HeapSidList list;
    const DWORD result = api.getAppContainerConfig(&list.count, &list.sids);
    if (result != ERROR_SUCCESS) {
        MORVA_LOG_WARNING(location, "Reading the loopback exemptions failed with error " << result);
        return false;
    }
    if (!list.sids && list.count != 0)
        return false;
    for (DWORD i = 0; i < list.count; ++i) {
        const std::wstring text = sidText(list.sids[i].Sid);
        // An entry that cannot be carried over would be lost by the write.
        if (text.empty()) {
            MORVA_LOG_WARNING(location, "An exempt SID could not be read");
            return false;
        }
        sids.push_back(text);
    }
    return true;
}

bool SystemNetworkIsolation::writeExemptions(const std::vector<std::wstring>& sids) {
    LocalSidList list;
    for (const std::wstring& text : sids) {
        PSID sid = nullptr;
        if (!api.convertStringSidToSid(text.c_str(), &sid) || !sid) {
            MORVA_LOG_WARNING(location, "A SID could not be converted");
            return false;
        }
        list.entries.push_back({sid, 0});
    }
    const DWORD result = api.setAppContainerConfig(static_cast<DWORD>(list.entries.size()),
                                                   list.entries.empty() ? nullptr : list.entries.data());
    if (result != ERROR_SUCCESS) {
        MORVA_LOG_WARNING(location, "Writing the loopback exemptions failed with error " << result);
        return false;
    }
    return true;
}

}  // namespace Source::Forza
