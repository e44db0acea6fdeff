#pragma once

#include "core/matrix/GPVector3.h"
#include "core/records/RFactorTelemetry.h"
#include "sources/interface/SourceOutput.h"

namespace Source::RFactor {

// The record logic of the sources that read RFactorTelemetry: a record is new when its
// counter is not 0, differs from the held one's and its time step is not 0; the first new
// record after a connect only primes; a jump of more than 10 m between two records holds
// the forces for a second.
class RFactorRecordHistory {
public:
    // Forgets both records: the next new record primes.
    void reset();
    // Takes this tick's copy of the shared record. True when an output is to be computed
    // from current() and previous(); false for a record that is not new, and for the first
    // new one.
    bool accept(const RFactorTelemetry& record);
    // Whether the vehicle moved more than 10 m between previous() and current().
    bool jumped() const;
    // A valid output of the three vectors (no effects), holding the forces for a second
    // after a jump. Vectors that are not finite, from a record of non-finite numbers or a
    // time step small enough to overflow, never reach the seat: a warning under location
    // and an invalid tick instead.
    void writeOutput(SourceOutput& output, const core::matrix::GPVector3& trajectory,
                     const core::matrix::GPVector3& handling, const core::matrix::GPVector3& attitude,
                     const char* location) const;

    const RFactorTelemetry& current() const { return currentRecord; }
    const RFactorTelemetry& previous() const { return previousRecord; }

private:
    bool hasCurrent = false;
    RFactorTelemetry currentRecord{};
    bool hasPrevious = false;
    RFactorTelemetry previousRecord{};
};

}  // namespace Source::RFactor
