#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/util/XMLHelpers.h"

namespace Morva::Profile {

// The typed, versioned XML file both kinds of profile are saved in. Every failure is logged
// at the given location with the file's path and reported as false.
struct ProfileFile {
    const char* type;  // "Morva Profile", "Source Profile"
    int version;       // the version this program writes
    const char* writeLocation;
    const char* readLocation;

    // A document read from a file, with the text it points into.
    struct Opened {
        std::unique_ptr<core::util::XMLDocument> doc;  // large: kept off the stack
        core::util::XMLTextBuffer buffer;
        int version = 0;  // the caller's to judge
        const core::util::XMLNode* root() const;
    };

    bool write(const std::wstring& path, const std::function<bool(core::util::XMLNode*)>& writeElements) const;
    // Reads the document and checks its file info and type.
    bool open(const std::wstring& path, Opened& opened) const;
};

}  // namespace Morva::Profile
