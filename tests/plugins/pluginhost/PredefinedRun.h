#pragma once

#include <functional>
#include <string>

#include "core/util/SharedPointer.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"

namespace testsupport {

// A run as a user starts it: the predefined source profile of that file name and the seat
// profile "Normal.mpr", read from beside the tests, the factory's source for the profile's
// id, the dispatcher, and the emulated seat in place of the real one.
class PredefinedRun {
public:
    explicit PredefinedRun(const std::wstring& sourceProfileFile);
    ~PredefinedRun();
    PredefinedRun(const PredefinedRun&) = delete;
    PredefinedRun& operator=(const PredefinedRun&) = delete;

    // Reads both profiles and starts the dispatcher; false when a profile cannot be read.
    bool start();
    const Source::Profile::SourceProfile_1& sourceProfile() const { return source; }
    // The lateral value of the last SET FORCE report the seat received; 0 before the first.
    float lateralForce() const;
    // Calls step, one simulator frame, until the lateral force passes threshold on its
    // side; false when that has not happened within 20 seconds.
    bool driveUntil(const std::function<void()>& step, float threshold);
    // Stops the run and joins the dispatcher; false when it did not end in time.
    bool stop();
    const SourceSink& sourceMessages() const { return sourceSink; }

private:
    std::wstring sourceProfileFile;
    EmulatedSeat seat;
    SeatSink seatSink;
    SourceSink sourceSink;
    EndListener listener;
    Source::Profile::SourceProfile_1 source;
    Morva::Profile::MorvaProfile_2 seatProfile;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher;
};

}  // namespace testsupport
