#include "sources/fs2020/FS2020BridgeClient.h"

#include <cstring>

#include "core/log/Log.h"
#include "core/memory/SyncSharedMemory.h"
#include "sources/fs2020/FS2020Reply.h"

namespace Source::FS2020 {

FS2020BridgeClient::~FS2020BridgeClient() {
    close();
}

bool FS2020BridgeClient::open() {
    if (!channel.open(channelBase, "FS2020BridgeClient::open")) {
        connected = false;
        return false;
    }
    return true;
}

void FS2020BridgeClient::close() {
    connected = false;
    channel.close();
}

bool FS2020BridgeClient::exchange(const char* location, std::int32_t code, unsigned replyLength) {
    FS2020BridgeCommand command;
    command.code = code;
    const int length = channel.exchange(location, &command, sizeof command, replyLength);
    if (length < 0) {
        return false;
    }
    std::int32_t received = 0;
    switch (FS2020Reply::check(channel.reply(), static_cast<unsigned>(length), code, replyLength, received)) {
        case FS2020Reply::Check::ok:
            return true;
        case FS2020Reply::Check::wrongLength:
            // A short reply would leave the tail of the previous one in place.
            MORVA_LOG_WARNING(
                location, "Error reading result: " << static_cast<int>(core::memory::SyncSharedMemory::RESULT_SIZE));
            return false;
        case FS2020Reply::Check::wrongCode:
        default:
            MORVA_LOG_WARNING(location, "Wrong result received: " << received);
            return false;
    }
}

FS2020BridgeClient::Result FS2020BridgeClient::connectFS2020() {
    if (!exchange("FS2020BridgeClient::connectFS2020", FS2020BridgeCommand::CONNECT_FS2020,
                  sizeof(FS2020BridgeReply))) {
        return {false, false};
    }
    FS2020BridgeReply reply;
    std::memcpy(static_cast<void*>(&reply), channel.reply(), sizeof reply);
    if (reply.status == 1) {
        connected = true;
    }
    return {true, reply.status == 1};
}

bool FS2020BridgeClient::disconnectFS2020() {
    connected = false;
    return exchange("FS2020BridgeClient::disconnectFS2020", FS2020BridgeCommand::DISCONNECT_FS2020,
                    sizeof(FS2020BridgeReply));
}

FS2020BridgeClient::Result FS2020BridgeClient::readFSTelemetry(FS2020TelemetryReply& reply) {
    if (!exchange("FS2020BridgeClient::readFSTelemetry", FS2020BridgeCommand::READ_FS_TELEMETRY,
                  sizeof(FS2020TelemetryReply))) {
        return {false, false};
    }
    const bool bridgeConnected = channel.reply()[offsetof(FS2020TelemetryReply, connected)] == 1;
    if (bridgeConnected) {
        std::memcpy(static_cast<void*>(&reply), channel.reply(), sizeof reply);
    }
    return {true, bridgeConnected};
}

}  // namespace Source::FS2020
