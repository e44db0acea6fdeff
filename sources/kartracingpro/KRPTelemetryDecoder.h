#pragma once

#include "core/filter/Biquad.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/records/RFactorTelemetry.h"
#include "sources/interface/SourceOutput.h"
#include "sources/rfactor/RFactorRecordHistory.h"

namespace Source::KartRacingPro {

// What the Kart Racing Pro source makes of the shared record, tick by tick: the kart's
// acceleration as it comes, its filtered rotational change felt at the driver, the tilt
// from the orientation, and less lateral force while the kart slides.
class KRPTelemetryDecoder : public core::matrix::AlignedObject {
public:
    // lever: the driver's place relative to the centre of rotation (kart axes, metres).
    explicit KRPTelemetryDecoder(const core::matrix::GPVector3& lever);

    // A new history: the next new record only primes. The rotation filter keeps its own.
    void reset();
    // record: this tick's copy of the shared record; liveOrientation: the orientation as it
    // stands in the shared record after the copy.
    void decode(const RFactorTelemetry& record, const float (&liveOrientation)[9], SourceOutput& output);
    // The same from the tick's two copies of the record: the second gives the orientation.
    void produce(const RFactorTelemetry& record, const RFactorTelemetry& now, SourceOutput& output) {
        decode(record, now.orientation, output);
    }

    // The lateral trajectory after the slide reduction, for a velocity already in kart
    // axes (x, z, y order).
    static float reduceForSlide(float lateral, const core::matrix::GPVector3& kartVelocity);

private:
    core::matrix::GPVector3 lever;
    core::filter::Biquad<core::matrix::GPVector3> rotationFilter;
    RFactor::RFactorRecordHistory history;
};

}  // namespace Source::KartRacingPro
