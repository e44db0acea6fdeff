#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/util/SharedPointer.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"

namespace testsupport {

// The whole road of a simulator's telemetry, as a user gets it: the shipped source profile
// (a file of DefaultSourceProfiles beside the executable) and "Normal.mpr", the source the
// factory makes for it, the dispatcher and the emulated seat. A test feeds the simulator's
// side and reads the lateral forces the seat received.
class ShippedProfileRun {
public:
    ShippedProfileRun();
    ~ShippedProfileRun();
    ShippedProfileRun(const ShippedProfileRun&) = delete;
    ShippedProfileRun& operator=(const ShippedProfileRun&) = delete;

    // Loads the profiles and starts the run; false (with the reason in why) when a profile
    // is missing or holds another source id.
    bool start(const std::wstring& sourceProfileFile, int expectedSourceId);
    // Waits until a line of the source message sink contains the text.
    bool waitForSourceLine(const std::wstring& text, DWORD milliseconds = 10000) const;
    // The lateral forces of the SET FORCE reports since the start or the last call.
    std::vector<float> takeLateralForces();
    // Stops the run and waits for its end; false when it did not end.
    bool finish();

    const Source::Profile::SourceProfile_1& sourceProfile() const { return source; }
    std::string why;
    SeatSink seatSink;
    SourceSink sourceSink;
    EndListener listener;
    EmulatedSeat seat;

private:
    Source::Profile::SourceProfile_1 source;
    Morva::Profile::MorvaProfile_2 seatProfile;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher;
    bool finished = false;
};

}  // namespace testsupport
