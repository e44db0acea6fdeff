/*
 * Defines the version-2 seat profile and the version-1 record it replaces: their defaults,
 * comparison, XML element reading and writing, clamped copying and file access through one shared
 * ProfileFile. Reading a file opens it and checks the type. A version-2 file is read directly. For
 * a version-1 file, the five common elements go into an old record, which is converted and saved
 * back as version 2. Every read works on a copy of the caller's profile, which is replaced only
 * when the read succeeds.
 */
#include "engine/profile/MorvaProfile_2.h"

#include <memory>

#include "core/log/Log.h"
#include "core/util/StringConversion.h"
#include "engine/profile/ProfileFile.h"
#include "engine/profile/ProfileValues.h"

namespace Morva::Profile {

namespace {

constexpr int fileVersion = 2;
// Holds the file type, the version this code writes and the log locations; both the writer and the
// reader below go through this one object.
const ProfileFile profileFile{"Morva Profile", fileVersion, "Morva::Profile::writeMorvaProfileToFile",
                              "Morva::Profile::readMorvaProfileFromFile"};
const wchar_t* const defaultDescription = L"Default values. Should be edited before use.";

}  // namespace

// Defined here so both records share one default description; setDescription cuts it to
// descriptionSize - 1 characters.
MorvaProfile_1::MorvaProfile_1()
    : shortforce_gain(1.0f), longforce_gain(1.0f), overall_gain(1.0f), sensitivity_gain(1.0f) {
    setDescription(description, defaultDescription);
}

MorvaProfile_2::MorvaProfile_2()
    : shortforce_gain(1.0f), longforce_gain(1.0f), overall_gain(1.0f), sensitivity_gain(1.0f), holdingforce_gain(1.0f) {
    setDescription(description, defaultDescription);
}

bool MorvaProfile_2::operator==(const MorvaProfile_2& other) const {
    // Floats compare exactly, so a NaN gain makes a profile unequal to itself; descriptions
    // compare up to descriptionSize characters.
    return equalDescriptions(description, other.description) && shortforce_gain == other.shortforce_gain &&
           longforce_gain == other.longforce_gain && overall_gain == other.overall_gain &&
           sensitivity_gain == other.sensitivity_gain && holdingforce_gain == other.holdingforce_gain;
}

bool MorvaProfile_2::writeToXMLDoc(core::util::XMLNode* root) const {
    using namespace core::util;
    // The && chain stops at the first write that fails, leaving the later elements unwritten and
    // returning false.
    return writeWStringElementNode(root, description) && writeFloatElementNode(root, "overall_gain", overall_gain) &&
           writeFloatElementNode(root, "shortforce_gain", shortforce_gain) &&
           writeFloatElementNode(root, "longforce_gain", longforce_gain) &&
           writeFloatElementNode(root, "sensitivity_gain", sensitivity_gain) &&
           writeFloatElementNode(root, "holdingforce_gain", holdingforce_gain);
}

namespace {

// Reads the five elements that both versions share; each is tried even after a failure.
template <typename Profile>
bool readCommonElements(const core::util::XMLNode* root, Profile& profile) {
    using namespace core::util;
    // Each read stands before '&& good' so it is always evaluated; with the operands swapped, the
    // first failure would skip every later element.
    bool good = readWStringElementNode(root, profile.description);
    good = readFloatElementNode(root, "overall_gain", profile.overall_gain, gainMinimum, gainMaximum) && good;
    good = readFloatElementNode(root, "shortforce_gain", profile.shortforce_gain, gainMinimum, gainMaximum) && good;
    good = readFloatElementNode(root, "longforce_gain", profile.longforce_gain, gainMinimum, gainMaximum) && good;
    good = readFloatElementNode(root, "sensitivity_gain", profile.sensitivity_gain, sensitivityMinimum,
                                sensitivityMaximum) &&
           good;
    return good;
}

}  // namespace

bool MorvaProfile_2::readFromXMLDoc(const core::util::XMLNode* root) {
    // Holding force has its own narrower range, 0.5 to 1.0, and is read even when a common element
    // failed.
    bool good = readCommonElements(root, *this);
    good = core::util::readFloatElementNode(root, "holdingforce_gain", holdingforce_gain, holdingForceMinimum,
                                            holdingForceMaximum) &&
           good;
    return good;
}

namespace {

// The description and the four gains that both versions have, clamped.
template <typename Source>
void copyCommonFields(const Source& source, MorvaProfile_2& target) {
    copyDescription(source.description, target.description);
    // For example a shortforce_gain of 2.5 becomes 2.0, and a sensitivity_gain of 0 becomes 0.01.
    target.shortforce_gain = clampValue(source.shortforce_gain, gainMinimum, gainMaximum);
    target.longforce_gain = clampValue(source.longforce_gain, gainMinimum, gainMaximum);
    target.overall_gain = clampValue(source.overall_gain, gainMinimum, gainMaximum);
    target.sensitivity_gain = clampValue(source.sensitivity_gain, sensitivityMinimum, sensitivityMaximum);
}

}  // namespace

void copyMorvaProfile(const MorvaProfile_2& source, MorvaProfile_2& target) {
    copyCommonFields(source, target);
    target.holdingforce_gain = clampValue(source.holdingforce_gain, holdingForceMinimum, holdingForceMaximum);
}

void convertMorvaProfile(const MorvaProfile_1& source, MorvaProfile_2& target) {
    // Because readMorvaProfileFromFile converts into a copy of the caller's profile, the holding
    // force it ends with is the one the caller already had.
    copyCommonFields(source, target);
}

bool writeMorvaProfileToFile(const std::wstring& path, const MorvaProfile_2& profile) {
    return profileFile.write(path, [&](core::util::XMLNode* root) { return profile.writeToXMLDoc(root); });
}

bool readMorvaProfileFromFile(const std::wstring& path, MorvaProfile_2& profile) {
    using namespace core::util;
    const char* const location = profileFile.readLocation;
    const std::string narrowPath = convertWStringToString(path);
    ProfileFile::Opened file;
    if (!profileFile.open(path, file)) {
        return false;
    }
    const int version = file.version;
    const XMLNode* root = file.root();
    // Read into a copy, so that a failure leaves the caller's profile as it was.
    MorvaProfile_2 result = profile;
    // Only version 2 is read as it is and only version 1 is converted; any other version fails
    // with the profile untouched.
    if (version == fileVersion) {
        if (!result.readFromXMLDoc(root)) {
            MORVA_LOG_WARNING(location, "Unable to read properly the profile from: " << narrowPath);
            return false;
        }
    } else {
        MORVA_LOG_WARNING(location, "Wrong file Version: " << version << " found in: " << narrowPath);
        MORVA_LOG_WARNING(location, "Attempt to convert");
        if (version != 1) {
            MORVA_LOG_WARNING(location, "Unsupported Version: " << version << " found in: " << narrowPath);
            return false;
        }
        // Missing or out-of-range elements of an old file are no error: the defaults stay,
        // and the conversion clamps what is out of range.
        MorvaProfile_1 old;
        // The result is ignored, so a version-1 file with missing elements still converts.
        readCommonElements(root, old);
        convertMorvaProfile(old, result);
        // The converted profile is saved over the original file; a failed save is only logged, and
        // the read still succeeds with the converted values.
        if (!writeMorvaProfileToFile(path, result)) {
            MORVA_LOG_WARNING(location, "Error during conversion saving");
        }
    }
    profile = result;
    return true;
}

}  // namespace Morva::Profile
