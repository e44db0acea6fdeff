#include "sources/dcs/DCSDecoder.h"

#include <cmath>
#include <cstring>

#include "core/filter/PerformanceCounter.h"
#include "core/log/Log.h"
#include "sources/dcs/DCSDatagram.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionMaths.h"

namespace Source::DCS {

using core::matrix::GPVector3;

namespace {

struct AircraftType {
    float mass;  // kg
    float engineFactor;
    float referenceHeight;  // m
    float groundFactor;
};

const AircraftType aircraftTypes[DCSRecord::tableTypeCount] = {
    {17000.0f, 1.0f, 4.42f, 0.3f}, {17000.0f, 1.0f, 4.42f, 0.3f}, {3400.0f, 1.0f, 3.4f, 0.2f},
    {21500.0f, 1.0f, 5.63f, 0.3f}, {5500.0f, 1.0f, 4.5f, 0.3f},   {4000.0f, 1.0f, 3.95f, 0.2f},
    {9300.0f, 1.0f, 4.93f, 0.3f},  {9500.0f, 1.0f, 5.6f, 0.3f},   {5000.0f, 1.0f, 3.8f, 0.3f},
    {7000.0f, 1.1f, 4.12f, 0.3f},  {15000.0f, 1.0f, 4.7f, 0.3f},  {4500.0f, 1.2295082f, 4.17f, 0.2f},
    {14000.0f, 1.0f, 4.95f, 0.3f}, {23000.0f, 1.0f, 5.93f, 0.3f}, {26000.0f, 1.0f, 5.85f, 0.3f},
    {3300.0f, 1.0f, 2.5f, 0.2f},   {9000.0f, 1.0f, 4.08f, 0.3f},  {12000.0f, 1.0f, 5.2f, 0.3f},
};

// Types 6 and 15 have their own effects input and are not slowed near the ground.
bool isSpecialType(std::int32_t type) {
    return type == 6 || type == 15;
}

GPVector3 vectorAt(const DCSRecord& record, int first) {
    return GPVector3(record.value[first], record.value[first + 1], record.value[first + 2]);
}

}  // namespace

DCSDecoder::DCSDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {}

bool DCSDecoder::accept(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0 || size > receiveBufferSize)
        return false;
    std::memcpy(lastDatagram, data, size);
    lastDatagramSize = size;
    return true;
}

void DCSDecoder::computeOutput(SourceOutput& output) {
    computeTick(output, true);
}

void DCSDecoder::computeWithoutDatagram(SourceOutput& output) {
    computeTick(output, false);
}

void DCSDecoder::computeTick(SourceOutput& output, bool arrived) {
    beginOutput(output);
    const double now = core::filter::PerformanceCounter::seconds();
    DCSRecord record;
    const bool parsed = arrived && lastDatagramSize > 0 && parseDCSDatagram(lastDatagram, lastDatagramSize, record);
    lastDatagramSize = 0;
    bool aircraft = false;
    if (parsed) {
        if (record.modelTime() == DCSRecord::noAircraft) {
            MORVA_LOG_WARNING("Source::DCS::DCSSourceDevice::getOutput", "Plane not present");
        } else {
            aircraft = true;
            lastAircraftTime = now;
        }
    }
    if (parsed && records.hasCurrentRecord && record.modelTime() == records.current.modelTime())
        return;
    if (now - lastAircraftTime > repeatSeconds)
        return;
    if (!aircraft) {
        if (!records.hasCurrentRecord || !records.hasPreviousRecord)
            return;
        // The last output again; its hold was asked for by the tick that made it.
        output = storedOutput;
        output.hold = false;
        output.holdTime = 0.0f;
        if (records.current.hasEffects()) {
            effects.refresh();
            output.fx = effects.getFX();
        } else {
            output.fx.setZero();
        }
        return;
    }

    if (!records.push(record))
        return;
    computeFromRecords(output);
}

void DCSDecoder::computeFromRecords(SourceOutput& output) {
    const DCSRecord& c = records.current;
    const DCSRecord& p = records.previous;
    SourceOutput next;
    beginValidOutput(next);
    if (c.modelTime() > p.modelTime() + 0.3f)
        requestHold(next, 1.0f);

    const float speed = vectorAt(c, 6).length();
    const float e = vectorAt(c, 15).length();
    const float height = c.height();
    const AircraftType* type = c.isTableType() ? &aircraftTypes[c.type] : nullptr;
    if (type) {
        effects.update(type->mass, speed, 100.0f * c.engineFraction * type->engineFactor,
                       height < 0.66f * type->referenceHeight ? 2 : 0, e, isSpecialType(c.type) ? 1.0f : 6.0f);
        next.fx = effects.getFX();
    } else if (c.type == DCSRecord::genericType) {
        effects.update(5000.0f, speed, 50.0f, height < 3.63f ? 2 : 0, e, 1.0f);
        next.fx = effects.getFX();
    }

    next.trajectory = GPVector3(-c.value[14], -c.value[12], 1.0f - c.value[13]);
    const float dt = c.modelTime() - p.modelTime();
    const GPVector3 rotationAcceleration((c.value[11] - p.value[11]) / dt, (c.value[9] - p.value[9]) / dt,
                                         (c.value[10] - p.value[10]) / dt);
    next.handling = handlingLever.cross(rotationAcceleration) * metresPerSecondSquaredToG;

    // Near the ground the forces soften towards the type's ground factor.
    const float speedSquared = speed * speed;
    if (type && height < 0.833333f * type->referenceHeight) {
        const float ratio = std::fabs(height - 0.5f * type->referenceHeight) / (0.33f * type->referenceHeight);
        const float q = std::fmin(1.0f, ratio * ratio);
        const float k = q + (1.0f - q) * type->groundFactor;
        next.trajectory *= k;
        next.handling *= k;
        if (!isSpecialType(c.type) && speedSquared < 100.0f) {
            next.trajectory *= speedSquared / 100.0f;
            next.handling *= speedSquared / 100.0f;
        }
    } else if (c.type == DCSRecord::genericType && height < 4.999998f) {
        const float ratio = std::fabs(height - 3.0f) / 1.98f;
        const float q = std::fmin(1.0f, ratio * ratio);
        const float k = q + (1.0f - q) * 0.3f;
        next.trajectory *= k;
        next.handling *= k;
        if (speedSquared < 100.0f)
            next.trajectory *= speedSquared / 100.0f;
    }
    next.attitude.setZero();
    if (commitOutput(next, output))
        storedOutput = output;
}

void DCSDecoder::reset() {
    records.clear();
    lastAircraftTime = 0.0;
}

}  // namespace Source::DCS
