#include "tests/plugins/pluginhost/PredefinedRun.h"

#include <windows.h>

#include <cstdint>

#include "core/util/FileUtil.h"

namespace testsupport {

PredefinedRun::PredefinedRun(const std::wstring& sourceProfileFile) : sourceProfileFile(sourceProfileFile) {
    seat.install();
}

PredefinedRun::~PredefinedRun() {
    stop();
    seat.uninstall();
}

bool PredefinedRun::start() {
    const std::wstring folder = core::util::getExecutableFolder();
    if (!Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\" + sourceProfileFile, source) ||
        !Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile)) {
        return false;
    }
    dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, source, false));
    dispatcher->start();
    return true;
}

float PredefinedRun::lateralForce() const {
    const auto reports = seat.writtenReports(0xB1);
    if (reports.empty()) {
        return 0.0f;
    }
    const auto& report = reports.back();
    return static_cast<std::int16_t>(report[2] | report[3] << 8) / 32767.0f;
}

bool PredefinedRun::driveUntil(const std::function<void()>& step, float threshold) {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (GetTickCount64() < deadline) {
        step();
        const float force = lateralForce();
        if (threshold > 0.0f ? force > threshold : force < threshold) {
            return true;
        }
    }
    return false;
}

bool PredefinedRun::stop() {
    if (dispatcher.isNull()) {
        return true;
    }
    dispatcher->stop();
    const bool ended = listener.waitForEnd(30000);
    dispatcher->join();
    dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>();
    return ended;
}

}  // namespace testsupport
