#include "tests/core/simconnect/FakeSimConnect.h"

#include <windows.h>

#include <cstring>
#include <sstream>

#include "core/simconnect/AircraftDefinition.h"
#include "tests/core/simconnect/FakeSimConnectControl.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"

namespace fakesimconnect {

class FakeSimConnect::Lock {
public:
    explicit Lock(const FakeSimConnect& fake) : mutex(fake.mutex.get()) { WaitForSingleObject(mutex, 10000); }
    ~Lock() { ReleaseMutex(mutex); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    HANDLE mutex;
};

FakeSimConnect::FakeSimConnect() {
    mutex.reset(CreateMutexW(nullptr, FALSE, mutexName));
    mapping.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Control), mappingName));
    if (!mutex || !mapping) {
        return;
    }
    view.reset(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Control)));
    if (!view) {
        return;
    }
    Lock lock(*this);
    // A fake that an earlier test left loaded keeps this block open: start it afresh.
    std::memset(view.get(), 0, sizeof(Control));
    control = static_cast<Control*>(view.get());
    control->simState = 1;
}

FakeSimConnect::~FakeSimConnect() = default;

void FakeSimConnect::setOpenResult(std::int32_t result) {
    Lock lock(*this);
    control->openResult = result;
}

void FakeSimConnect::setSimState(std::uint32_t value) {
    Lock lock(*this);
    control->simState = value;
}

void FakeSimConnect::setAircraft(const FS2020Telemetry& telemetry, unsigned slot) {
    Lock lock(*this);
    std::memcpy(control->states[slot % 2], &telemetry, stateBytes);
}

void FakeSimConnect::setAlternating(bool alternate) {
    Lock lock(*this);
    control->alternate = alternate ? 1 : 0;
}

void FakeSimConnect::setFlood(bool flood) {
    Lock lock(*this);
    control->flood = flood ? 1 : 0;
}

void FakeSimConnect::setStatePeriod(std::uint32_t periodUs) {
    Lock lock(*this);
    control->statePeriodUs = periodUs;
}

void FakeSimConnect::sendStates(std::uint32_t count) {
    Lock lock(*this);
    control->statesToSend += count;
}

void FakeSimConnect::queue(const std::vector<unsigned char>& message) {
    Lock lock(*this);
    if (control->queueCount == queueLength || message.size() > maxMessageBytes) {
        return;
    }
    QueuedMessage& slot = control->queue[(control->queueHead + control->queueCount) % queueLength];
    slot.size = static_cast<std::uint32_t>(message.size());
    std::memcpy(slot.bytes, message.data(), message.size());
    ++control->queueCount;
}

::testing::AssertionResult FakeSimConnect::waitUntilTaken(unsigned long timeoutMs) const {
    std::uint32_t messages = 0;
    std::uint32_t states = 0;
    const bool taken = testsupport::waitUntil(
        [&] {
            Lock lock(*this);
            messages = control->queueCount;
            states = control->statesToSend;
            return messages == 0 && states == 0;
        },
        timeoutMs);
    if (taken) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "after " << timeoutMs << " ms the client had not taken " << messages
                                         << " queued message(s) and " << states << " state(s)";
}

std::vector<std::string> FakeSimConnect::calls() const {
    std::string log;
    {
        Lock lock(*this);
        log.assign(control->log, control->logLength);
    }
    std::vector<std::string> lines;
    std::istringstream stream(log);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FakeSimConnect::setUpCalls() const {
    std::vector<std::string> lines;
    for (const std::string& line : calls()) {
        if (line.rfind("SimConnect_GetNextDispatch", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

void FakeSimConnect::clearCalls() {
    Lock lock(*this);
    control->logLength = 0;
    control->lastLineStart = 0;
    control->lastLineRepeats = 0;
    control->logOverflow = 0;
}

std::string FakeSimConnect::openedHandle() const {
    std::string handle;
    for (const std::string& line : calls()) {
        const auto at = line.find("-> 0 handle ");
        if (line.rfind("SimConnect_Open(", 0) == 0 && at != std::string::npos) {
            handle = line.substr(at + 12);
        }
    }
    return handle;
}

std::wstring FakeSimConnect::libraryPath() {
    return testsupport::executableFolder() + L"simconnect\\SimConnect.dll";
}

std::wstring FakeSimConnect::bridgeLibraryPath() {
    // The 32-bit build's copy of the win64 build's fake.
    return sizeof(void*) == 4 ? testsupport::executableFolder() + L"simconnect64\\SimConnect.dll" : libraryPath();
}

std::wstring FakeSimConnect::incompleteLibraryPath() {
    return testsupport::executableFolder() + L"simconnect-incomplete\\SimConnect.dll";
}

std::vector<std::string> FakeSimConnect::expectedConnect(const std::string& handle, unsigned period, unsigned flags) {
    namespace definition = core::simconnect::AircraftDefinition;
    std::vector<std::string> calls = {"SimConnect_Open(Morva Manager, 0, 0, 0, 0) -> 0 handle " + handle};
    for (const auto& datum : definition::datums) {
        calls.push_back("SimConnect_AddToDataDefinition(" + handle + ", 0, " + datum.name + ", " + datum.units + ", " +
                        std::to_string(datum.dataType) + ", 0, 4294967295) -> 0");
    }
    for (unsigned id = 0; id < definition::eventCount; ++id) {
        calls.push_back("SimConnect_SubscribeToSystemEvent(" + handle + ", " + std::to_string(id) + ", " +
                        definition::eventNames[id] + ") -> 0");
    }
    calls.push_back("SimConnect_RequestSystemState(" + handle + ", 1, Sim) -> 0");
    calls.push_back("SimConnect_RequestDataOnSimObject(" + handle + ", 0, 0, 0, " + std::to_string(period) + ", " +
                    std::to_string(flags) + ", 0, 0, 0) -> 0");
    return calls;
}

}  // namespace fakesimconnect
