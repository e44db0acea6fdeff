#pragma once

#include <cstdint>

namespace Source::DCS {

// The twenty numbers of one datagram of the export script, as the source keeps them.
struct DCSRecord {
    // The generic aircraft type; 0 to 17 index the per-type table.
    static constexpr std::int32_t genericType = -1;
    static constexpr std::int32_t tableTypeCount = 18;
    // Any other type number: no effects and no ground softening.
    static constexpr std::int32_t otherType = 1000;
    // A model time of this value says that no aircraft is present.
    static constexpr float noAircraft = -1.0f;

    std::int32_t type = otherType;
    float value[18] = {};         // D1 to D17 at their own index; value[0] is unused
    float engineFraction = 0.0f;  // mean of D18 and D19

    float modelTime() const { return value[1]; }
    float height() const { return value[2]; }
    bool isTableType() const { return type >= 0 && type < tableTypeCount; }
    bool hasEffects() const { return isTableType() || type == genericType; }

    // The type a D0 stands for, decided on the float itself: truncation towards zero gives
    // -1 or 0 to 17, everything else is another type.
    static std::int32_t classifyType(float d0);
};

}  // namespace Source::DCS
