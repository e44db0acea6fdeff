#include "tests/engine/dispatcher/ShippedProfileRun.h"

#include "core/util/FileUtil.h"
#include "core/util/StringConversion.h"

namespace testsupport {

ShippedProfileRun::ShippedProfileRun() {
    seat.install();
}

ShippedProfileRun::~ShippedProfileRun() {
    finish();
    seat.uninstall();
}

bool ShippedProfileRun::start(const std::wstring& sourceProfileFile, int expectedSourceId) {
    const std::wstring folder = core::util::getExecutableFolder();
    if (!Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\" + sourceProfileFile, source)) {
        why = "no shipped profile " + core::util::convertWStringToString(sourceProfileFile);
        return false;
    }
    if (source.simid != expectedSourceId) {
        why = "the profile holds source id " + std::to_string(source.simid);
        return false;
    }
    if (!Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile)) {
        why = "no shipped Normal.mpr";
        return false;
    }
    dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, source, false));
    dispatcher->start();
    return true;
}

bool ShippedProfileRun::waitForSourceLine(const std::wstring& text, DWORD milliseconds) const {
    return waitFor(
        [&] {
            for (const std::wstring& line : sourceSink.lines()) {
                if (line.find(text) != std::wstring::npos) {
                    return true;
                }
            }
            return false;
        },
        milliseconds);
}

std::vector<float> ShippedProfileRun::takeLateralForces() {
    std::vector<float> forces = seat.lateralForces();
    seat.clearRecords();
    return forces;
}

bool ShippedProfileRun::finish() {
    if (dispatcher.isNull() || finished) {
        return true;
    }
    finished = true;
    dispatcher->stop();
    const bool ended = listener.waitForEnd(30000);
    dispatcher->join();
    return ended;
}

}  // namespace testsupport
