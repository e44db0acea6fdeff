#include "resources/profiles/PredefinedProfileTable.h"

#include <cwchar>

#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"
#include "engine/profile/MorvaProfile_2.h"

namespace Resources {

namespace {

// The Codemasters games send to 20777 unless told otherwise.
constexpr std::uint16_t codemastersPort = 20777;
// The X-Plane plug-in's default target, and the profile default of sources without a
// documented port of their own.
constexpr std::uint16_t defaultPort = 10001;
// Condor's UDP.ini ships with this port.
constexpr std::uint16_t condorPort = 55278;
// The port of IL-2 Great Battles' documented motion-device section in startup.cfg.
constexpr std::uint16_t il2Port = 4321;
// NoLimits 2's telemetry server listens here unless told otherwise.
constexpr std::uint16_t noLimitsTelemetryPort = 15151;
// BeamNG.drive's MotionSim protocol sends to 4444 unless told otherwise.
constexpr std::uint16_t beamNGPort = 4444;

}  // namespace

const std::vector<PredefinedSource>& predefinedSources() {
    static const std::vector<PredefinedSource> table = {
        {Source::SourceId::LFS, defaultPort},
        {Source::SourceId::Condor, condorPort},
        {Source::SourceId::Race07, defaultPort},
        {Source::SourceId::GTR2, defaultPort},
        {Source::SourceId::RBR, defaultPort},
        {Source::SourceId::RFactor, defaultPort},
        {Source::SourceId::FSX, defaultPort},
        {Source::SourceId::IRacing, defaultPort},
        {Source::SourceId::Dirt, codemastersPort},
        {Source::SourceId::F1, codemastersPort},
        {Source::SourceId::AssettoCorsa, defaultPort},
        {Source::SourceId::NoLimits, noLimitsTelemetryPort},
        {Source::SourceId::NitroStuntRacing, defaultPort},
        {Source::SourceId::NFSS, defaultPort},
        {Source::SourceId::PCars, defaultPort},
        {Source::SourceId::DCS, defaultPort},
        {Source::SourceId::KartRacingPro, defaultPort},
        {Source::SourceId::WRC4, defaultPort},
        {Source::SourceId::EuroTruck, defaultPort},
        {Source::SourceId::ScaniaTruck, defaultPort},
        {Source::SourceId::XPlane, defaultPort},
        {Source::SourceId::Falcon, defaultPort},
        {Source::SourceId::TheCrew, defaultPort},
        {Source::SourceId::RRRE, defaultPort},
        {Source::SourceId::Aerofly, defaultPort},
        {Source::SourceId::F12020, codemastersPort},
        {Source::SourceId::Guzzlers, defaultPort},
        {Source::SourceId::IL2, il2Port},
        {Source::SourceId::KK, defaultPort},
        {Source::SourceId::FS2020, defaultPort},
        {Source::SourceId::Forza, defaultPort},
        {Source::SourceId::BeamNG, beamNGPort},
        {Source::SourceId::DirtRally, codemastersPort},
        {Source::SourceId::F12023, codemastersPort},
        {Source::SourceId::AssettoCorsaEvo, defaultPort},
    };
    return table;
}

Source::Profile::SourceProfile_1 makePredefinedProfile(const PredefinedSource& entry) {
    Source::Profile::SourceProfile_1 profile;
    const auto id = static_cast<int>(entry.id);
    std::wcsncpy(profile.description, Source::sourceDisplayNames[id],
                 sizeof(profile.description) / sizeof(profile.description[0]) - 1);
    profile.simid = id;
    for (auto& group : profile.groups) {
        group.enabled = true;
    }
    const bool effects = (Source::getSourceCapabilities(id) & Source::CAPABILITY_EFFECTS) != 0;
    profile.enabled_4 = effects;
    profile.enabled_4_1 = effects;
    profile.port = entry.port;
    return profile;
}

std::wstring predefinedFileName(const PredefinedSource& entry) {
    std::wstring name = Source::sourceDisplayNames[static_cast<int>(entry.id)];
    while (!name.empty() && name.back() == L' ') {
        name.pop_back();
    }
    return name + L".spr";
}

bool writePredefinedProfiles(const std::wstring& folder) {
    std::wstring seatFolder = folder;
    core::util::appendPath(seatFolder, L"DefaultMorvaProfiles");
    std::wstring sourceFolder = folder;
    core::util::appendPath(sourceFolder, L"DefaultSourceProfiles");
    if (!core::util::makeFolder(folder) || !core::util::makeFolder(seatFolder) || !core::util::makeFolder(sourceFolder)) {
        return false;
    }
    std::wstring seatFile = seatFolder;
    core::util::appendPath(seatFile, L"Normal.mpr");
    bool ok = Morva::Profile::writeMorvaProfileToFile(seatFile, Morva::Profile::MorvaProfile_2());
    for (const auto& entry : predefinedSources()) {
        std::wstring file = sourceFolder;
        core::util::appendPath(file, predefinedFileName(entry));
        ok = Source::Profile::writeSourceProfileToFile(file, makePredefinedProfile(entry)) && ok;
    }
    return ok;
}

}  // namespace Resources
