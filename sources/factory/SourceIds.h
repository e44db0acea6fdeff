#pragma once

#include <cstdint>

#include "core/matrix/GPVector3.h"

namespace Source {

// One id per supported simulator; stored in source profiles ("simid") and the registry.
enum class SourceId : std::int32_t {
    LFS = 0,
    Condor = 1,
    Race07 = 2,
    GTR2 = 3,
    RBR = 4,
    RFactor = 5,
    FSX = 6,
    IRacing = 7,
    Dirt = 8,
    F1 = 9,
    AssettoCorsa = 10,
    NoLimits = 11,
    NitroStuntRacing = 12,
    NFSS = 13,
    PCars = 14,
    DCS = 15,
    KartRacingPro = 16,
    WRC4 = 17,
    EuroTruck = 18,
    ScaniaTruck = 19,
    XPlane = 20,
    Falcon = 21,
    TheCrew = 22,
    RRRE = 23,
    Aerofly = 24,
    F12020 = 25,
    Guzzlers = 26,
    IL2 = 27,
    KK = 28,
    FS2020 = 29,
    Forza = 30,
    BeamNG = 31,
    DirtRally = 32,
    F12023 = 33,
    AssettoCorsaEvo = 34,
};

constexpr int sourceIdCount = 35;

// The source listens on the network address and port of the source profile.
constexpr std::uint32_t CAPABILITY_NETWORK_ADDRESS = 1;
// The source fills the effects vector; only then may a profile's telemetry effects be on.
constexpr std::uint32_t CAPABILITY_EFFECTS = 2;

// Indexed by id; callers pass only ids of 0 to 34.
extern const wchar_t* const sourceDisplayNames[sourceIdCount];
extern const std::uint32_t sourceCapabilities[sourceIdCount];

constexpr bool isValidSourceId(std::int64_t id) {
    return id >= 0 && id < sourceIdCount;
}
// The flags of an id, 0 for a value outside the id range.
std::uint32_t getSourceCapabilities(std::int64_t id);

// The fixed lever arm (vehicle axes, metres, w 0) with which the source of an id turns
// rotation into the handling vector.
core::matrix::GPVector3 getHandlingLever(SourceId id);

}  // namespace Source
