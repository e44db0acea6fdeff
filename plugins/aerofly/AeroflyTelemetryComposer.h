#pragma once

#include <cstdint>
#include <vector>

#include "core/records/AeroflyMessage.h"
#include "core/records/AeroflyTelemetry.h"

namespace Plugin::Aerofly {

// Builds the plug-in's record from the messages of one update. The record is composed in
// the plug-in's own memory and published whole, or not at all.
class AeroflyTelemetryComposer {
public:
    // A fresh record for this update, numbered by the updates received before it (so the
    // first is 0); true when eight or more known messages came, so that it is to be
    // published. An update without messages is counted and gives false.
    bool compose(double deltaTime, const std::vector<AeroflyMessage>& messages);
    const AeroflyTelemetry& record() const { return current; }

private:
    AeroflyTelemetry current{};
    std::uint32_t updateCounter = 0;
};

}  // namespace Plugin::Aerofly
