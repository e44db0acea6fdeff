#pragma once

#include <windows.h>

#include <vector>

#include "tests/engine/dispatcher/ShippedProfileRun.h"

namespace testsupport {

// Runs step, one simulator frame, again and again until the seat's newest lateral force
// passes threshold on its side; false when that has not happened within 20 seconds.
template <typename Step>
bool driveUntilLateral(ShippedProfileRun& run, Step&& step, float threshold) {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (GetTickCount64() < deadline) {
        step();
        const std::vector<float> forces = run.takeLateralForces();
        if (!forces.empty() && (threshold > 0.0f ? forces.back() > threshold : forces.back() < threshold)) {
            return true;
        }
    }
    return false;
}

}  // namespace testsupport
