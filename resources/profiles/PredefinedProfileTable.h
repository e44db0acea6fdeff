#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/profile/SourceProfile_1.h"
#include "sources/factory/SourceIds.h"

namespace Resources {

// One predefined source profile: a built source and the port its simulator sends to.
struct PredefinedSource {
    Source::SourceId id;
    std::uint16_t port;
};

// One entry per simulator whose source is built, in the order of the table.
const std::vector<PredefinedSource>& predefinedSources();

// The profile of an entry: named after the simulator, on 127.0.0.1 and the entry's port,
// the three force groups on, and the effects where the source supplies them.
Source::Profile::SourceProfile_1 makePredefinedProfile(const PredefinedSource& entry);
// "<display name>.spr", without the name's trailing blanks.
std::wstring predefinedFileName(const PredefinedSource& entry);

// Writes "DefaultMorvaProfiles\Normal.mpr" and "DefaultSourceProfiles\<name>.spr" for every
// entry below the folder, making the two subfolders; false when a file cannot be written.
bool writePredefinedProfiles(const std::wstring& folder);

}  // namespace Resources
