#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/util/XMLHelpers.h"
#include "engine/profile/DInputAxisSelection.h"

namespace Source::Profile {

constexpr int axisCount = 3;  // x right, y front, z up
constexpr int bandCount = 7;

// The settings of one of the Trajectory, Handling and Attitude groups.
struct ForceGroup {
    bool enabled = false;
    float mixfactor = 1.0f;                 // "Multiplier"
    float boost = 1.0f;                     // "Sensitivity"
    float equalizer[bandCount][axisCount];  // gain of band b on axis a
    float multiplier_pos[axisCount];
    float multiplier_neg[axisCount];
    float z_mixfactor = 0.25f;

    ForceGroup();
    bool operator==(const ForceGroup& other) const;
};

// A source profile (file type "Source Profile", version 1, ".spr").
struct SourceProfile_1 {
    SourceProfile_1();
    virtual ~SourceProfile_1() = default;

    void setDefault();
    bool operator==(const SourceProfile_1& other) const;
    bool operator!=(const SourceProfile_1& other) const { return !(*this == other); }

    bool writeToXMLDoc(core::util::XMLNode* root) const;
    // Sets the defaults, then reads the elements; the effects parts fall back to their
    // defaults without making the result false.
    bool readFromXMLDoc(const core::util::XMLNode* root);
    static bool writeAxisSelectionToXMLDoc(core::util::XMLNode* root, const char* name,
                                           const std::vector<core::DInput::DInputAxisSelection>& axes);
    static bool readAxisSelectionFromXMLDoc(const core::util::XMLNode* root, const char* name,
                                            std::vector<core::DInput::DInputAxisSelection>& axes);

    wchar_t description[core::util::descriptionSize];
    std::int32_t simid;
    ForceGroup groups[3];  // Trajectory, Handling, Attitude
    bool enabled_4;
    float mixfactor_4;
    float boost_4;
    float z_mixfactor_4;
    bool enabled_4_1;
    float mixfactor_4_1;
    float boost_4_1;
    bool enabled_4_2;
    float max_4_2;
    float dz_4_2;
    std::vector<core::DInput::DInputAxisSelection> axes;
    std::uint16_t port;
    std::uint8_t address[4];  // most significant byte first
};

// Copies every field, clamped into the copy ranges; the telemetry effects stay on only
// for a source id with the effects capability. Every copy of a profile goes through here.
void copySourceProfile(const SourceProfile_1& source, SourceProfile_1& target);

bool writeSourceProfileToFile(const std::wstring& path, const SourceProfile_1& profile);
// On failure the profile is left as it was.
bool readSourceProfileFromFile(const std::wstring& path, SourceProfile_1& profile);

// base_g and base_g_k.
std::string makeElementName(const char* base, int g);
std::string makeElementName(const char* base, int g, int k);

}  // namespace Source::Profile
