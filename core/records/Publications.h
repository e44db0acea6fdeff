#pragma once

#include "core/records/Publication.h"

// The named objects of every plug-in's record. Each record's layout and size are in its
// own header here; the mapping holds exactly one record.
namespace Plugin::Publications {

// XPlaneTelemetry (132 bytes).
inline constexpr Publication XPlane{L"XPLANE_MORVA_SHARED_MEMORY_", L"XPLANE_MORVA_MUTEX_", MutexVariant::Accepting};
// EuroTruckTelemetry (100 bytes).
inline constexpr Publication EuroTruck{L"ETS_MORVA_SHARED_MEMORY_", L"ETS_MORVA_MUTEX_", MutexVariant::Accepting};
// RFactorTelemetry (92 bytes), also written by the rFactor 2 plug-in.
inline constexpr Publication RFactor{L"RFACTOR_MORVA_SHARED_MEMORY_", L"RFACTOR_MORVA_MUTEX_", MutexVariant::Exclusive};
// RFactorTelemetry (92 bytes).
inline constexpr Publication KartRacingPro{L"KRP_MORVA_SHARED_MEMORY_", L"KRP_MORVA_MUTEX_", MutexVariant::Exclusive};
// AeroflyTelemetry (120 bytes).
inline constexpr Publication Aerofly{L"AEROFLY_MORVA_SHARED_MEMORY_", L"AEROFLY_MORVA_MUTEX_", MutexVariant::Accepting};

}  // namespace Plugin::Publications
