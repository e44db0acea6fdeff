#pragma once

#include <windows.h>

// The network-isolation interface of firewallAPI.dll (Windows 8 and later), declared here
// from Microsoft's public documentation of NetworkIsolationEnumAppContainers and its
// companions: MinGW's netfw.h does not declare it. Layouts and calling conventions are the
// documented ones.
namespace Source::Forza {

struct InetFirewallAcCapabilities {
    DWORD count;
    SID_AND_ATTRIBUTES* capabilities;
};

struct InetFirewallAcBinaries {
    DWORD count;
    LPWSTR* binaries;
};

struct InetFirewallAppContainer {
    SID* appContainerSid;
    SID* userSid;
    LPWSTR appContainerName;  // the package family name, for a Store app
    LPWSTR displayName;
    LPWSTR description;
    InetFirewallAcCapabilities capabilities;
    InetFirewallAcBinaries binaries;
    LPWSTR workingDirectory;
    LPWSTR packageFullName;
};

// The value this source has always enumerated with (NETISO_FLAG_MAX in the documentation).
constexpr DWORD appContainerEnumerationFlags = 2;

// The six entry points the exemption uses: four of firewallAPI.dll, two of advapi32.dll.
struct NetworkIsolationApi {
    // The list is freed with freeAppContainers.
    DWORD(WINAPI* enumAppContainers)(DWORD flags, DWORD* count, InetFirewallAppContainer** containers) = nullptr;
    DWORD(WINAPI* freeAppContainers)(InetFirewallAppContainer* containers) = nullptr;
    // The array and each of its SIDs come from the process heap; the caller frees them there.
    DWORD(WINAPI* getAppContainerConfig)(DWORD* count, SID_AND_ATTRIBUTES** sids) = nullptr;
    DWORD(WINAPI* setAppContainerConfig)(DWORD count, SID_AND_ATTRIBUTES* sids) = nullptr;
    // Both results are freed with LocalFree.
    BOOL(WINAPI* convertSidToStringSid)(PSID sid, LPWSTR* text) = nullptr;
    BOOL(WINAPI* convertStringSidToSid)(LPCWSTR text, PSID* sid) = nullptr;
};

}  // namespace Source::Forza
