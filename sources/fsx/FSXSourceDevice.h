#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/records/FS2020BridgeCommand.h"
#include "core/simconnect/SimConnectMessage.h"
#include "core/thread/Thread.h"
#include "core/util/SharedPointer.h"
#include "sources/fsx/AircraftMotion.h"
#include "sources/interface/SourceDevice.h"

namespace Source::FSX {

// The source of Flight Simulator X and Prepar3D (source id 6): the user aircraft's state
// through SimConnect, whose client library the simulator installs and init loads by name. A
// dispatch thread of its own drains SimConnect's messages while connected and keeps the
// newest data; getOutput turns them into the tick's output.
class FSXSourceDevice : public SourceDevice {
public:
    explicit FSXSourceDevice(SourceDeviceLogger* logger);
    // Stops and joins a running dispatch thread, then closes an open connection.
    ~FSXSourceDevice() override;

    // Loads the library; false only when it is missing or incomplete.
    bool init(const Profile::SourceProfile_1& profile) override;
    // Opens the SimConnect connection, asks for the aircraft's data and the flight state, and
    // starts the dispatch thread; false, silently, while the simulator does not answer.
    bool connect() override;
    // Stops and joins the dispatch thread, then closes the connection.
    void disconnect() override;
    bool isConnected() const override { return running.load(); }
    // False only once the simulator has quit.
    bool getOutput(SourceOutput& output) override;

    // The dispatch thread's body.
    int retrievePackets();

    // The library init loads: "SimConnect.dll" by name unless a test sets another (an empty
    // path restores the name).
    static void setLibraryPath(const std::wstring& path);

private:
    void handleMessage(const core::simconnect::SimConnectMessage& message);
    // A line for the source messages: written by the dispatcher thread's calls, so lines of the
    // dispatch thread wait in a queue until then.
    void message(const wchar_t* suffix);
    void queueMessage(const wchar_t* suffix);
    void writeQueuedMessages();
    void closeConnection();

    std::atomic<bool> running{false};
    std::atomic<bool> flying{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> quit{false};
    HANDLE connection = nullptr;
    // The newest data and whether getOutput has used them; getOutput holds the lock for its
    // whole run, and the dispatch thread drops data that arrive meanwhile.
    std::mutex packetLock;
    FS2020Telemetry packet;
    bool newData = false;
    AircraftMotion motion;
    std::mutex queuedLock;
    std::vector<std::wstring> queuedMessages;
    core::util::SharedPointer<core::thread::Thread> dispatchThread;
};

}  // namespace Source::FSX
