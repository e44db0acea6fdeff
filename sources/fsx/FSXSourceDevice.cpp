#include "sources/fsx/FSXSourceDevice.h"

#include "core/log/Log.h"
#include "core/simconnect/AircraftDefinition.h"
#include "core/simconnect/SimConnectBinding.h"
#include "core/simconnect/SimConnectProtocol.h"
#include "core/thread/ThreadEx.h"
#include "sources/factory/SourceIds.h"

namespace Source::FSX {

namespace {

namespace sc = core::simconnect;
using Kind = sc::SimConnectMessage::Kind;

constexpr const wchar_t* libraryName = L"SimConnect.dll";

// One binding for the process: every instance of the source loads the same library.
sc::SimConnectBinding& binding() {
    static sc::SimConnectBinding instance;
    return instance;
}

std::wstring& libraryPath() {
    static std::wstring path = libraryName;
    return path;
}

const wchar_t* displayName() {
    return sourceDisplayNames[static_cast<int>(SourceId::FSX)];
}

}  // namespace

FSXSourceDevice::FSXSourceDevice(SourceDeviceLogger* sink)
    : SourceDevice(sink),
      motion({true, 1.0f, "Source::FSX::FSXSourceDevice::getOutput"}, getHandlingLever(SourceId::FSX),
             std::make_unique<SmoothedRotationDifferentiator>()) {}

FSXSourceDevice::~FSXSourceDevice() {
    running = false;
    if (!dispatchThread.isNull()) {
        dispatchThread->join();
    }
    closeConnection();
}

void FSXSourceDevice::setLibraryPath(const std::wstring& path) {
    libraryPath() = path.empty() ? std::wstring(libraryName) : path;
}

void FSXSourceDevice::message(const wchar_t* suffix) {
    logger->getSourceLogStream() << displayName() << suffix;
    logger->endSourceLogLine();
}

void FSXSourceDevice::queueMessage(const wchar_t* suffix) {
    std::lock_guard<std::mutex> guard(queuedLock);
    queuedMessages.push_back(suffix);
}

void FSXSourceDevice::writeQueuedMessages() {
    std::vector<std::wstring> lines;
    {
        std::lock_guard<std::mutex> guard(queuedLock);
        lines.swap(queuedMessages);
    }
    for (const std::wstring& line : lines) {
        message(line.c_str());
    }
}

bool FSXSourceDevice::init(const Profile::SourceProfile_1&) {
    if (binding().load(libraryPath()) != sc::SimConnectBinding::LoadResult::Loaded) {
        message(L" SimConnect DLL not found on your system. Check FSX - P3D install.");
        return false;
    }
    message(L" Waiting for simulation to start.");
    return true;
}

bool FSXSourceDevice::connect() {
    if (!binding().isLoaded()) {
        return false;
    }
    HANDLE opened = nullptr;
    if (binding().open(&opened, "Morva Manager", nullptr, 0, nullptr, 0) != S_OK) {
        return false;
    }
    connection = opened;
    binding().setUpAircraftDefinition(connection);
    binding().requestDataOnSimObject(connection, sc::AircraftDefinition::requestId,
                                     sc::AircraftDefinition::definitionId, sc::userObject, sc::periodSimFrame,
                                     sc::requestFlagChanged, 0, 0, 0);
    running = true;
    quit = false;
    message(L" Simulation found. Listening.");
    // The previous thread object, joined by disconnect, goes with the assignment.
    dispatchThread = core::util::SharedPointer<core::thread::Thread>(
        new core::thread::ThreadEx<FSXSourceDevice>(this, &FSXSourceDevice::retrievePackets));
    dispatchThread->start();
    return true;
}

void FSXSourceDevice::disconnect() {
    running = false;
    if (!dispatchThread.isNull()) {
        dispatchThread->join();
    }
    closeConnection();
    writeQueuedMessages();
}

void FSXSourceDevice::closeConnection() {
    // Cleared once closed, so that the destructor does not close it again.
    if (connection != nullptr && binding().isLoaded()) {
        binding().close(connection);
    }
    connection = nullptr;
}

int FSXSourceDevice::retrievePackets() {
    while (running.load()) {
        void* received = nullptr;
        DWORD size = 0;
        if (binding().isLoaded() && binding().getNextDispatch(connection, &received, &size) >= 0) {
            handleMessage(sc::SimConnectMessage::decode(received, size));
        } else {
            Sleep(3);
        }
    }
    return 0;
}

void FSXSourceDevice::handleMessage(const sc::SimConnectMessage& received) {
    static const char* const location = "Source::FSX::FSXSourceDevice::retrievePackets";
    switch (received.kind) {
        case Kind::Quit:
            quit = true;
            break;
        case Kind::SystemState:
            if (received.requestId == sc::AircraftDefinition::stateRequestId) {
                flying = received.integerValue == 1;
            }
            break;
        case Kind::Event:
            switch (received.eventId) {
                case sc::AircraftDefinition::simStart:
                    queueMessage(L" Fly started.");
                    flying = true;
                    break;
                case sc::AircraftDefinition::simStop:
                    queueMessage(L" Fly stopped.");
                    flying = false;
                    break;
                case sc::AircraftDefinition::paused:
                    queueMessage(L" Fly paused.");
                    paused = true;
                    break;
                case sc::AircraftDefinition::unpaused:
                    queueMessage(L" Fly unpaused.");
                    paused = false;
                    break;
                default:
                    break;
            }
            break;
        case Kind::ObjectData:
            if (received.requestId == sc::AircraftDefinition::requestId) {
                std::unique_lock<std::mutex> guard(packetLock, std::try_to_lock);
                if (!guard.owns_lock()) {
                    // getOutput is running: this packet is dropped, a newer one follows.
                    Sleep(1);
                } else if (sc::AircraftDefinition::copyData(received, packet)) {
                    newData = true;
                } else {
                    MORVA_LOG_WARNING(location, "SimConnect Wrong Packet Size");
                }
            }
            break;
        case Kind::Exception:
            MORVA_LOG_WARNING(location, "SimConnect Exception: " << received.exception << " " << received.sendId << " "
                                                                 << received.index);
            break;
        default:
            break;
    }
}

bool FSXSourceDevice::getOutput(SourceOutput& output) {
    writeQueuedMessages();
    std::lock_guard<std::mutex> guard(packetLock);
    if (quit.load()) {
        message(L" Simulation lost. Waiting for simulation to (re)start.");
        return false;
    }
    if (!flying.load() || paused.load()) {
        motion.pause(output);
        return true;
    }
    motion.produce(packet, newData, output);
    newData = false;
    return true;
}

}  // namespace Source::FSX
