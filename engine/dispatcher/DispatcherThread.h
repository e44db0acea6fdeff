#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "core/matrix/AlignedObject.h"
#include "core/thread/Thread.h"
#include "core/util/SharedPointer.h"
#include "engine/device/MorvaDevice.h"
#include "engine/device/MorvaDeviceLogger.h"
#include "engine/dispatcher/DispatcherThreadListener.h"
#include "engine/force/ForceBuilder.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "sources/interface/SourceDevice.h"
#include "sources/interface/SourceDeviceLogger.h"
#include "sources/interface/SourceOutput.h"

namespace Dispatcher {

// One run: builds the force builder from the two profiles, connects the seat and the
// source, then 100 times a second reads the source, builds two forces and sends them,
// reconnecting what gets lost, until stop. It reports only through the two message
// sinks and the listener, all called on its own thread.
class DispatcherThread : public core::thread::Thread, public core::matrix::AlignedObject {
public:
    // Makes the run's source for a source id; the default is the source factory.
    using SourceFactory = std::function<core::util::SharedPointer<Source::SourceDevice>(
        int sourceId, Source::SourceDeviceLogger* logger)>;

    DispatcherThread(Morva::MorvaDeviceLogger* seatLogger, Source::SourceDeviceLogger* sourceLogger,
                     DispatcherThreadListener* listener, const Morva::Profile::MorvaProfile_2& seatProfile,
                     const Source::Profile::SourceProfile_1& sourceProfile, bool virtualSeat);
    // Stops a run still going and waits for its thread, so that a thread still returning
    // from threadEnded never runs on a destroyed object. Its owner releases it on the
    // owner's own thread, never from the listener's threadEnded (the thread cannot wait
    // for itself).
    ~DispatcherThread() override;

    // Ends the run after its closing ticks; safe from any thread at any moment, before
    // the thread has started included.
    void stop() { keepRunning = false; }
    bool isKeepRunning() const { return keepRunning.load(); }

    // The program's WAVE resources played at the start and at the end of the run; none (0)
    // by default. Call before start.
    void setSounds(int startResource, int stopResource) {
        startSound = startResource;
        stopSound = stopResource;
    }

    // Replaces the source factory; call before start.
    void setSourceFactory(SourceFactory factory) { sourceFactory = std::move(factory); }

    // The gain ramp; read it on the dispatcher thread (from the source) only.
    float getGainRamp() const { return gainRamp; }

protected:
    void run() override;

private:
    bool init();
    bool connectSeatDevice();
    bool reconnect();
    // Sleeps for the time, or until the run is stopped; false when it was stopped.
    bool pause(DWORD milliseconds);
    void dispatch(bool readSource);

    void writeSeatLine(const wchar_t* text);
    void writeSourceLine(const wchar_t* text);

    Morva::MorvaDeviceLogger* seatLogger;
    Source::SourceDeviceLogger* sourceLogger;
    DispatcherThreadListener* listener;
    Morva::Profile::MorvaProfile_2 seatProfile;
    Source::Profile::SourceProfile_1 sourceProfile;
    Morva::MorvaDevice seatDevice;
    core::util::SharedPointer<Source::SourceDevice> source;
    core::util::SharedPointer<Source::ForceBuilder> forceBuilder;
    // Armed at construction, never by run: a stop before the thread gets going holds.
    std::atomic<bool> keepRunning;
    bool connected;
    std::int64_t lastCount;
    bool holding;
    double holdUntil;
    float timeAccumulator;
    float tickPeriod;
    Source::SourceOutput received;
    Source::SourceOutput lastValid;
    std::int32_t invalidCount;
    float gainRamp;
    bool virtualSeat;
    float lastSentFirst;
    float lastSentSecond;
    SourceFactory sourceFactory;
    int startSound = 0;
    int stopSound = 0;
};

}  // namespace Dispatcher
