#pragma once

#include <cstddef>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/records/XPlaneTelemetry.h"
#include "engine/effects/FXAircraft.h"
#include "sources/interface/SourceOutput.h"

namespace Source::XPlane {

// What the X-Plane source makes of the plug-in's datagrams, tick by tick: the newest record
// of each tick, the priming rule after a connect, the pause rule, and the output computed
// from a record (gravity tilt folded into trajectory, rotation felt at the pilot's seat,
// aircraft effects). Time is given by the caller, in seconds. A record with a value that is
// not finite, or whose output overflows, gives no output, logged once for a run of them.
class XPlaneTelemetryDecoder : public core::matrix::AlignedObject {
public:
    // Datagrams up to this length are records; longer ones are ignored.
    static constexpr std::size_t recordSize = sizeof(XPlaneTelemetry);
    // A current record older than this is stale: the simulator has stopped sending.
    static constexpr double staleAfterSeconds = 1.0;

    // lever: the pilot's place relative to the centre of rotation (vehicle axes, metres).
    explicit XPlaneTelemetryDecoder(const core::matrix::GPVector3& lever);

    // A new history: paused, no current and no previous record.
    void reset();
    // One datagram of this tick's drain, in arrival order.
    void receive(const unsigned char* data, std::size_t length, double now);
    // After the drain: fills output from what this tick received.
    void produce(Source::SourceOutput& output, double now);

private:
    void compute(Source::SourceOutput& output);
    void noteCorrupt();

    core::matrix::GPVector3 lever;
    bool paused = true;
    bool hasCurrent = false;
    XPlaneTelemetry current{};
    bool hasPrevious = false;
    Source::SourceOutput lastOutput;
    Source::FX::FXAircraft effects;
    // This tick's newest datagram.
    bool hasNewest = false;
    XPlaneTelemetry newest{};
    double lastDatagramTime = 0.0;
    // Set by a record that was not finite or overflowed, until a good one arrives.
    bool recordCorrupt = false;
};

}  // namespace Source::XPlane
