#include "sources/rfactor/RFactorRecordHistory.h"

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "sources/interface/HoldRequest.h"

namespace Source::RFactor {

void RFactorRecordHistory::reset() {
    hasCurrent = false;
    hasPrevious = false;
}

bool RFactorRecordHistory::accept(const RFactorTelemetry& record) {
    if (record.counter == 0 || (hasCurrent && record.counter == currentRecord.counter) || record.dt == 0.0f) {
        return false;
    }
    if (hasCurrent) {
        hasPrevious = true;
        previousRecord = currentRecord;
    }
    currentRecord = record;
    hasCurrent = true;
    return hasPrevious;
}

bool RFactorRecordHistory::jumped() const {
    float distanceSquared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = currentRecord.position[i] - previousRecord.position[i];
        distanceSquared += d * d;
    }
    return distanceSquared > 100.0f;
}

void RFactorRecordHistory::writeOutput(SourceOutput& output, const core::matrix::GPVector3& trajectory,
                                       const core::matrix::GPVector3& handling, const core::matrix::GPVector3& attitude,
                                       const char* location) const {
    if (!isFinite(trajectory) || !isFinite(handling) || !isFinite(attitude)) {
        MORVA_LOG_WARNING(location, "Telemetry record corrupt");
        return;
    }
    beginValidOutput(output);
    if (jumped()) {
        requestHold(output, 1.0f);
    }
    output.trajectory = trajectory;
    output.handling = handling;
    output.attitude = attitude;
    output.fx.setZero();
}

}  // namespace Source::RFactor
