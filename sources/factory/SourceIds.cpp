#include "sources/factory/SourceIds.h"

namespace Source {

namespace {
constexpr std::uint32_t N = CAPABILITY_NETWORK_ADDRESS;
constexpr std::uint32_t E = CAPABILITY_EFFECTS;

struct Lever {
    float y, z;
};
// Lever arms (x is 0 for every source).
constexpr Lever car{0.9f, 0.45f};
constexpr Lever glider{0.97f, 0.25f};
constexpr Lever airliner{-0.25f, 0.97f};
constexpr Lever handlingLevers[sourceIdCount] = {
    car,
    glider,
    car,
    car,
    car,
    car,
    airliner,
    car,
    car,
    car,
    car,
    car,
    car,
    car,
    car,
    glider,
    {0.1f, 0.25f},
    car,
    {0.34f, 0.94f},
    car,
    glider,
    glider,
    car,
    car,
    glider,
    car,
    car,
    glider,
    {0.8f, 0.6f},
    airliner,
    car,
    car,
    car,
    car,
    car,
};
}  // namespace

const wchar_t* const sourceDisplayNames[sourceIdCount] = {
    L"Live For Speed",
    L"Condor, The Soaring Simulator",
    L"Race07 GTREvo STCC",
    L"GTR2 GTL BMWM3",
    L"Richard Burns Rally",
    L"rFactor 1-2 GSC LMU",
    L"Flight Simulator X Prepar3D",
    L"IRacing",
    L"Dirt 2-4 Grid 2-AS-2019",
    L"F1 2010-19",
    L"Assetto Corsa",
    L"NoLimits Rollercoaster",
    L"Nitro Stunt Racing",
    L"NFS Shift 1-2",
    L"Project Cars 1-3",
    L"DCS World",
    L"Kart Racing Pro",
    L"WRC 4",
    L"Euro Truck Simulator",
    L"Scania Truck Simulator",
    L"X-Plane",
    L"Falcon BMS",
    L"The Crew",
    L"RaceRoom Racing Experience",
    L"Aerofly FS2",
    L"F1 2020-22",
    L"Gas Guzzlers",
    L"IL-2 Great Battles ",
    L"KartKraft",
    L"Flight Simulator 2020",
    L"Forza M7 H4-5",
    L"BeamNG Drive",
    L"Dirt Rally 1-2",
    L"F1 2023",
    L"Assetto Corsa EVO",
};

const std::uint32_t sourceCapabilities[sourceIdCount] = {
    N,     N | E, 0,     0, 0, 0,     E, 0,     N | E, N,  // 0-9
    0,     N | E, N,     0, 0, N | E, 0, 0,     E,     E,  // 10-19
    N | E, E,     N,     0, E, N,     0, N | E, N,     E,  // 20-29
    N | E, N | E, N | E, N, 0,                             // 30-34
};

std::uint32_t getSourceCapabilities(std::int64_t id) {
    return isValidSourceId(id) ? sourceCapabilities[id] : 0;
}

core::matrix::GPVector3 getHandlingLever(SourceId id) {
    const auto index = static_cast<std::int64_t>(id);
    if (!isValidSourceId(index)) {
        return core::matrix::GPVector3();
    }
    return core::matrix::GPVector3(0.0f, handlingLevers[index].y, handlingLevers[index].z, 0.0f);
}

}  // namespace Source
