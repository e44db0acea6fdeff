#include "engine/dispatcher/DispatcherThread.h"

#include <mmsystem.h>

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "core/util/Clock.h"
#include "sources/factory/SourceFactory.h"

namespace Dispatcher {

namespace {

constexpr int closingTicks = 200;
constexpr int invalidRecordsBeforeFade = 50;
constexpr float rampStep = 0.005f;
constexpr std::int16_t tickThirdWord = 200;

// Stops any sound still playing, then plays a WAVE resource of the program asynchronously.
// No resource (0), or a program built without it, plays nothing.
void playSound(int resource) {
    if (resource == 0) {
        return;
    }
    PlaySoundW(nullptr, nullptr, SND_PURGE);
    PlaySoundW(MAKEINTRESOURCEW(resource), GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

core::util::SharedPointer<Source::SourceDevice> createFromFactory(int sourceId, Source::SourceDeviceLogger* logger) {
    return Source::createSourceDevice(static_cast<Source::SourceId>(sourceId), logger);
}

}  // namespace

DispatcherThread::DispatcherThread(Morva::MorvaDeviceLogger* aSeatLogger, Source::SourceDeviceLogger* aSourceLogger,
                                   DispatcherThreadListener* aListener,
                                   const Morva::Profile::MorvaProfile_2& aSeatProfile,
                                   const Source::Profile::SourceProfile_1& aSourceProfile, bool isVirtualSeat)
    : seatLogger(aSeatLogger),
      sourceLogger(aSourceLogger),
      listener(aListener),
      seatDevice(isVirtualSeat),
      keepRunning(true),
      connected(false),
      lastCount(0),
      holding(false),
      holdUntil(0.0),
      timeAccumulator(0.0f),
      tickPeriod(0.01f),
      invalidCount(0),
      gainRamp(0.0f),
      virtualSeat(isVirtualSeat),
      lastSentFirst(0.0f),
      lastSentSecond(0.0f),
      sourceFactory(&createFromFactory) {
    Morva::Profile::copyMorvaProfile(aSeatProfile, seatProfile);
    Source::Profile::copySourceProfile(aSourceProfile, sourceProfile);
    lastCount = core::util::Clock::count();
}

DispatcherThread::~DispatcherThread() {
    stop();
    join();
    forceBuilder = core::util::SharedPointer<Source::ForceBuilder>();
    source = core::util::SharedPointer<Source::SourceDevice>();
}

void DispatcherThread::writeSeatLine(const wchar_t* text) {
    if (seatLogger != nullptr) {
        seatLogger->stream() << text;
        seatLogger->flush();
    }
}

void DispatcherThread::writeSourceLine(const wchar_t* text) {
    if (sourceLogger != nullptr) {
        sourceLogger->getSourceLogStream() << text;
        sourceLogger->endSourceLogLine();
    }
}

void DispatcherThread::run() {
    playSound(startSound);
    const bool initOk = init();
    if (initOk) {
        while (keepRunning) {
            if (!connected) {
                reconnect();
                pause(1000);
                lastCount = core::util::Clock::count();
                timeAccumulator = 0.0f;
            } else {
                const std::int64_t now = core::util::Clock::count();
                timeAccumulator += static_cast<float>(static_cast<double>(now - lastCount) /
                                                      static_cast<double>(core::util::Clock::frequency()));
                lastCount = now;
                while (timeAccumulator > tickPeriod) {
                    if (!connected || !keepRunning) {
                        break;
                    }
                    dispatch(true);
                    timeAccumulator -= tickPeriod;
                }
                Sleep(5);
            }
        }
    }
    for (int i = 0; i < closingTicks; ++i) {
        dispatch(false);
        Sleep(5);
    }
    if (!source.isNull() && source->isConnected()) {
        source->disconnect();
    }
    seatDevice.setForce(0.0f, 0.0f, 0);
    playSound(stopSound);
    writeSourceLine(L"Stopped.");
    writeSeatLine(L"Stopped.");
    if (listener != nullptr) {
        listener->threadEnded(!initOk);
    }
}

bool DispatcherThread::init() {
    writeSourceLine(L"Initializing...");
    forceBuilder =
        core::util::SharedPointer<Source::ForceBuilder>(new Source::ForceBuilder(100.0f, 1.0f, 0.01f, 0.2f, 1.0f));
    forceBuilder->setSourceProfile(sourceProfile);
    writeSeatLine(L"Initializing...");
    forceBuilder->setMorvaProfile(seatProfile);
    if (!connectSeatDevice()) {
        MORVA_LOG_WARNING("Dispatcher::DispatcherThread::init", "Connecting Morva failed");
        return false;
    }
    source = sourceFactory(sourceProfile.simid, sourceLogger);
    if (source.isNull()) {
        MORVA_LOG_WARNING("Dispatcher::DispatcherThread::init",
                          "No source device for source id " << sourceProfile.simid);
        return false;
    }
    if (!source->init(sourceProfile)) {
        MORVA_LOG_WARNING("Dispatcher::DispatcherThread::init", "Error in source device init");
        return false;
    }
    return true;
}

bool DispatcherThread::connectSeatDevice() {
    if (virtualSeat) {
        writeSeatLine(L"##### WARNING VIRTUAL MORVA ######");
        writeSeatLine(L"##### WARNING VIRTUAL MORVA ######");
    }
    if (!seatDevice.isConnected()) {
        writeSeatLine(L"Searching for Morva...");
        if (!seatDevice.connect()) {
            writeSeatLine(L"Morva not found! Please check USB cable.");
            return false;
        }
        writeSeatLine(L"Morva found!");
    }
    if (seatDevice.getDeviceInfo().mode == Morva::DEVICE_MODE_FIRMWARE) {
        return true;
    }
    writeSeatLine(L"Morva device firmware is not running. Restarting...");
    if (!seatDevice.restartDevice(Morva::DEVICE_MODE_FIRMWARE)) {
        writeSeatLine(L"Unable to restart");
        return false;
    }
    for (int attempt = 0; attempt < 20 && !seatDevice.isConnected(); ++attempt) {
        if (!pause(500)) {
            return false;
        }
        seatDevice.connect();
    }
    if (!seatDevice.isConnected()) {
        writeSeatLine(L"Unable to reconnect");
        pause(1000);
        return false;
    }
    if (seatDevice.getDeviceInfo().mode == Morva::DEVICE_MODE_FIRMWARE) {
        writeSeatLine(L"Morva device firmware successfully restarted.");
        return true;
    }
    writeSeatLine(L"Morva device firmware is not running. Please restart firmware (menu Morva->Restart Firmware).");
    return false;
}

bool DispatcherThread::pause(DWORD milliseconds) {
    // In short steps, so that a Stop ends the run within a tick or two.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (keepRunning) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            return true;
        }
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)));
    }
    return false;
}

bool DispatcherThread::reconnect() {
    bool ok = connectSeatDevice();
    if (ok) {
        seatDevice.setForce(0.0f, 0.0f, 0);
        if (!source->isConnected()) {
            ok = source->connect();
        }
    }
    if (ok) {
        lastCount = core::util::Clock::count();
        timeAccumulator = 0.0f;
        lastSentFirst = 0.0f;
        lastSentSecond = 0.0f;
        forceBuilder->reset();
        holding = false;
        received.valid = false;
        received.hold = false;
        lastValid.valid = false;
        lastValid.hold = false;
    }
    connected = ok;
    return ok;
}

void DispatcherThread::dispatch(bool readSource) {
    if (readSource) {
        if (!source->getOutput(received)) {
            MORVA_LOG_WARNING("Dispatcher::DispatcherThread::dispatch", "Error retrieving source data");
            source->disconnect();
            connected = false;
            return;
        }
    } else {
        received.valid = false;
    }

    if (received.valid) {
        lastValid = received;
        invalidCount = 0;
        gainRamp = std::min(1.0f, gainRamp + rampStep);
    } else {
        ++invalidCount;
        if (invalidCount > invalidRecordsBeforeFade) {
            gainRamp = std::max(0.0f, gainRamp - rampStep);
        }
    }

    if (received.hold) {
        holding = true;
        // A hold time that is not a finite, positive number asks for no time at all.
        const float holdTime = std::isfinite(received.holdTime) && received.holdTime > 0.0f ? received.holdTime : 0.0f;
        holdUntil = core::util::Clock::seconds() + holdTime;
    }

    if (!lastValid.valid || forceBuilder.isNull()) {
        return;
    }

    forceBuilder->build(lastValid);

    float first;
    float second;
    if (holding) {
        if (core::util::Clock::seconds() > holdUntil) {
            holding = false;
        }
        first = lastSentFirst;
        second = lastSentSecond;
    } else {
        first = forceBuilder->getFirstOutput();
        second = forceBuilder->getSecondOutput();
    }

    if (!seatDevice.setForce(gainRamp * first, gainRamp * second, tickThirdWord)) {
        writeSeatLine(L"Unable to send forces to Morva ...");
        writeSeatLine(L"Disconnecting");
        seatDevice.disconnect();
        connected = false;
        return;
    }

    if (sourceLogger != nullptr) {
        sourceLogger->displayForces(forceBuilder->getTrajectoryForce(), forceBuilder->getHandlingForce(),
                                    forceBuilder->getAttitudeForce(), forceBuilder->getEffectsForce(),
                                    forceBuilder->getChannelForces());
    }
    lastSentFirst = first;
    lastSentSecond = second;
}

}  // namespace Dispatcher
