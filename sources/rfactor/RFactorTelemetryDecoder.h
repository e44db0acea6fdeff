#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/records/RFactorTelemetry.h"
#include "sources/interface/SourceOutput.h"
#include "sources/rfactor/RFactorRecordHistory.h"

namespace Source::RFactor {

// What the rFactor source makes of the shared record, tick by tick: acceleration in G,
// the rotation's change felt at the driver, and the tilt from the orientation's middle row.
// Time is the records' own time step.
class RFactorTelemetryDecoder : public core::matrix::AlignedObject {
public:
    // lever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit RFactorTelemetryDecoder(const core::matrix::GPVector3& lever);

    // A new history: the next new record only primes.
    void reset();
    // record: this tick's copy of the shared record; liveOrientation: the orientation as it
    // stands in the shared record after the copy, of which the middle row gives the tilt.
    // Every call writes valid and hold; an invalid one leaves the vectors as they were.
    void decode(const RFactorTelemetry& record, const float (&liveOrientation)[9], SourceOutput& output);
    // The same from the tick's two copies of the record: the second gives the orientation.
    void produce(const RFactorTelemetry& record, const RFactorTelemetry& now, SourceOutput& output) {
        decode(record, now.orientation, output);
    }

private:
    core::matrix::GPVector3 lever;
    RFactorRecordHistory history;
};

}  // namespace Source::RFactor
