#include "helpers/fs2020bridge/FS2020BridgeServer.h"

#include <cstring>

#include "core/log/Log.h"
#include "core/simconnect/AircraftDefinition.h"
#include "core/simconnect/SimConnectProtocol.h"

namespace {

namespace sc = core::simconnect;
using Kind = sc::SimConnectMessage::Kind;

template <typename Record>
unsigned writeRecord(unsigned char* buffer, const Record& record) {
    std::memcpy(buffer, &record, sizeof record);
    return sizeof record;
}

}  // namespace

FS2020BridgeServer::~FS2020BridgeServer() {
    disconnectFS2020();
    channel.close();
}

bool FS2020BridgeServer::loadSimConnect(const std::wstring& library) {
    static const char* const location = "FS2020BridgeServer::loadSimConnect";
    switch (simConnect.load(library)) {
        case sc::SimConnectBinding::LoadResult::Loaded:
            return true;
        case sc::SimConnectBinding::LoadResult::Missing:
            MORVA_LOG_WARNING(location, "SimConnect DLL not found: " << library);
            return false;
        case sc::SimConnectBinding::LoadResult::Incomplete:
        default:
            MORVA_LOG_WARNING(location, "SimConnect DLL incomplete: " << library);
            return false;
    }
}

bool FS2020BridgeServer::open() {
    return channel.open(channelBase, "FS2020BridgeServer::open");
}

bool FS2020BridgeServer::loop() {
    static const char* const location = "FS2020BridgeServer::loop";
    Sleep(5);
    if (!channel.isOpen()) {
        channel.close();
        return false;
    }
    if (!retrieveFS2020Packets()) {
        return false;
    }
    replyCarriesNewData = false;
    const bool goOn =
        channel.serveOne(location, [this](const unsigned char* command, unsigned length, unsigned char* reply) {
            return serve(command, length, reply);
        });
    // A telemetry reply written, timed out or left unread has used the data.
    if (goOn && replyCarriesNewData) {
        newData = false;
    }
    return goOn;
}

unsigned FS2020BridgeServer::serve(const unsigned char* command, unsigned length, unsigned char* reply) {
    static const char* const location = "FS2020BridgeServer::loop";
    if (length < sizeof(std::int32_t)) {
        MORVA_LOG_WARNING(location, "Error invalid command length: " << length);
        return 0;
    }
    std::int32_t code = 0;
    std::memcpy(&code, command, sizeof code);
    switch (code) {
        case FS2020BridgeCommand::CONNECT_FS2020: {
            FS2020BridgeReply answer;
            answer.code = code;
            answer.status = connectFS2020() ? 1 : 0;
            return writeRecord(reply, answer);
        }
        case FS2020BridgeCommand::DISCONNECT_FS2020: {
            disconnectFS2020();
            FS2020BridgeReply answer;
            answer.code = code;
            return writeRecord(reply, answer);
        }
        case FS2020BridgeCommand::READ_FS_TELEMETRY: {
            FS2020TelemetryReply answer;
            answer.code = code;
            if (connected) {
                answer.connected = 1;
                answer.running = running ? 1 : 0;
                answer.paused = paused ? 1 : 0;
                answer.quit = quit ? 1 : 0;
                answer.newData = newData ? 1 : 0;
                answer.telemetry = telemetry;
            }
            replyCarriesNewData = true;
            return writeRecord(reply, answer);
        }
        default:
            MORVA_LOG_WARNING(location, "Error unsupported command: " << static_cast<std::uint32_t>(code));
            return 0;
    }
}

bool FS2020BridgeServer::connectFS2020() {
    // A second connect would otherwise leave the first connection open.
    disconnectFS2020();
    HANDLE opened = nullptr;
    if (simConnect.open(&opened, "Morva Manager", nullptr, 0, nullptr, 0) != S_OK) {
        return false;
    }
    connection = opened;
    simConnect.setUpAircraftDefinition(connection);
    simConnect.requestDataOnSimObject(connection, sc::AircraftDefinition::requestId,
                                      sc::AircraftDefinition::definitionId, sc::userObject, sc::periodVisualFrame, 0, 0,
                                      0, 0);
    connected = true;
    return true;
}

void FS2020BridgeServer::disconnectFS2020() {
    connected = false;
    if (connection != nullptr) {
        simConnect.close(connection);
        connection = nullptr;
    }
    running = false;
    paused = false;
    quit = false;
    newData = false;
}

bool FS2020BridgeServer::retrieveFS2020Packets() {
    if (!connected) {
        return true;
    }
    exception = false;
    void* received = nullptr;
    DWORD size = 0;
    while (connected && simConnect.getNextDispatch(connection, &received, &size) >= 0) {
        handleMessage(sc::SimConnectMessage::decode(received, size));
        if (exception) {
            return false;
        }
    }
    return true;
}

void FS2020BridgeServer::handleMessage(const sc::SimConnectMessage& received) {
    static const char* const location = "FS2020BridgeServer::retrieveFS2020Packets";
    switch (received.kind) {
        case Kind::Exception:
            MORVA_LOG_WARNING(location, "SimConnect Exception: " << received.exception << " " << received.sendId << " "
                                                                 << received.index);
            exception = true;
            break;
        case Kind::Quit:
            quit = true;
            break;
        case Kind::Event:
            switch (received.eventId) {
                case sc::AircraftDefinition::simStart:
                    MORVA_LOG_WARNING(location, "Event: FS2020 start");
                    running = true;
                    break;
                case sc::AircraftDefinition::simStop:
                    MORVA_LOG_WARNING(location, "Event: FS2020 stop");
                    running = false;
                    break;
                case sc::AircraftDefinition::paused:
                    MORVA_LOG_WARNING(location, "Event: FS2020 paused");
                    paused = true;
                    break;
                case sc::AircraftDefinition::unpaused:
                    MORVA_LOG_WARNING(location, "Event: FS2020 unpaused");
                    paused = false;
                    break;
                default:
                    break;
            }
            break;
        case Kind::ObjectData:
            if (received.requestId == sc::AircraftDefinition::requestId) {
                if (sc::AircraftDefinition::copyData(received, telemetry)) {
                    newData = true;
                } else {
                    MORVA_LOG_WARNING(location, "SimConnect Wrong Packet Size");
                }
            }
            break;
        case Kind::SystemState:
            if (received.requestId == sc::AircraftDefinition::stateRequestId) {
                running = received.integerValue == 1;
                if (running) {
                    MORVA_LOG_WARNING(location, "State: FS2020 started");
                } else {
                    MORVA_LOG_WARNING(location, "State: FS2020 stopped");
                }
            }
            break;
        default:
            break;
    }
}
