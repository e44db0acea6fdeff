#pragma once

#include "core/util/XMLHelpers.h"
#include "engine/profile/MorvaProfile_1.h"

namespace Morva::Profile {

// Ranges of the seat profile's gains, inclusive.
constexpr float gainMinimum = 0.0f;
constexpr float gainMaximum = 2.0f;
constexpr float sensitivityMinimum = 0.01f;
constexpr float sensitivityMaximum = 2.0f;
constexpr float holdingForceMinimum = 0.5f;
constexpr float holdingForceMaximum = 1.0f;

// The user's personal seat settings (file type "Morva Profile", version 2, ".mpr").
class MorvaProfile_2 {
public:
    MorvaProfile_2();
    virtual ~MorvaProfile_2() = default;

    bool operator==(const MorvaProfile_2& other) const;
    bool operator!=(const MorvaProfile_2& other) const { return !(*this == other); }

    // Appends the six elements to the root element.
    bool writeToXMLDoc(core::util::XMLNode* root) const;
    // Reads the six elements with their ranges straight into the fields; true only when all
    // six were read.
    bool readFromXMLDoc(const core::util::XMLNode* root);

    wchar_t description[core::util::descriptionSize];
    float shortforce_gain;
    float longforce_gain;
    float overall_gain;
    float sensitivity_gain;
    float holdingforce_gain;
};

// Copies the description and the five gains, each clamped into its range (NaN becomes the
// lower bound). Every copy of a seat profile goes through here.
void copyMorvaProfile(const MorvaProfile_2& source, MorvaProfile_2& target);
// Copies a version-1 record, clamped; the target's holdingforce_gain stays as it was.
void convertMorvaProfile(const MorvaProfile_1& source, MorvaProfile_2& target);

bool writeMorvaProfileToFile(const std::wstring& path, const MorvaProfile_2& profile);
// Reads a seat profile file; a version-1 file is converted and saved again as version 2.
// On failure the profile is left as it was.
bool readMorvaProfileFromFile(const std::wstring& path, MorvaProfile_2& profile);

}  // namespace Morva::Profile
