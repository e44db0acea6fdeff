#pragma once

#include <string>
#include <vector>

namespace Source::Forza {

// What the system's network isolation tells of one app container.
struct AppContainer {
    std::wstring displayName;
    std::wstring familyName;  // the package family name, for a Store app
    std::wstring sid;         // in its string form, "S-1-15-2-..."
};

// The system's network-isolation calls, behind a seam: a failed call answers false and
// leaves its output empty.
class NetworkIsolationCalls {
public:
    virtual ~NetworkIsolationCalls() = default;
    virtual bool enumerateContainers(std::vector<AppContainer>& containers) = 0;
    // The SIDs that may send to the local machine now.
    virtual bool readExemptions(std::vector<std::wstring>& sids) = 0;
    // Replaces the whole list.
    virtual bool writeExemptions(const std::vector<std::wstring>& sids) = 0;
};

// The publisher id that ends the family names of the games' Store packages.
extern const wchar_t* const storePublisherSuffix;

// A container of one of the games: its display name holds namePart (case-sensitive) and its
// family name ends in the Store publisher id, so that no other package can take the
// exemption by its name alone.
bool isStoreGameContainer(const AppContainer& container, const std::wstring& namePart);

// Adds the games' containers to the exemption list, keeping every other entry of it, and
// logs each SID it adds. A failed enumeration or read changes nothing and gives false; with
// nothing to add nothing is written; a refused write gives false.
bool addLoopbackExemptions(NetworkIsolationCalls& calls, const std::wstring& namePart);

}  // namespace Source::Forza
