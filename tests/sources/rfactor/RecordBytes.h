#pragma once

#include <cstdint>
#include <cstring>

#include "core/records/RFactorTelemetry.h"

namespace testsupport {

// A shared record built as the plug-in's bytes: each value written at its offset.
class RecordBytes {
public:
    RecordBytes() { std::memset(bytes, 0, sizeof bytes); }
    RecordBytes& counter(std::int32_t v) { return put(0, &v, 4); }
    RecordBytes& dt(float v) { return put(4, &v, 4); }
    RecordBytes& position(float x, float y, float z) { return vector(8, x, y, z); }
    RecordBytes& velocity(float x, float y, float z) { return vector(20, x, y, z); }
    RecordBytes& acceleration(float x, float y, float z) { return vector(32, x, y, z); }
    RecordBytes& orientationRow(int row, float x, float y, float z) { return vector(44 + 12 * row, x, y, z); }
    RecordBytes& identity() {
        orientationRow(0, 1, 0, 0);
        orientationRow(1, 0, 1, 0);
        return orientationRow(2, 0, 0, 1);
    }
    RecordBytes& rotation(float x, float y, float z) { return vector(80, x, y, z); }

    // The copy a source takes of the view.
    RFactorTelemetry record() const {
        RFactorTelemetry r;
        std::memcpy(&r, bytes, sizeof r);
        return r;
    }
    // The orientation as it stands in the view.
    const float (&orientation() const)[9] {
        std::memcpy(live, bytes + 44, sizeof live);
        return live;
    }

private:
    RecordBytes& put(int offset, const void* value, int size) {
        std::memcpy(bytes + offset, value, size);
        return *this;
    }
    RecordBytes& vector(int offset, float x, float y, float z) {
        const float v[3] = {x, y, z};
        return put(offset, v, sizeof v);
    }

    unsigned char bytes[92];
    mutable float live[9];
};
static_assert(sizeof(RFactorTelemetry) == 92);

}  // namespace testsupport
