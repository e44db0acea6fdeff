#include "core/memory/CommandClient.h"

#include <algorithm>
#include <cstring>

#include "core/log/Log.h"

namespace core::memory {

bool CommandClient::open(const std::wstring& base, const char* location) {
    if (!writer.openMemory((base + L"1").c_str())) {
        MORVA_LOG_WARNING(location, "Failed to init Writer");
        close();
        return false;
    }
    if (!reader.openMemory((base + L"2").c_str())) {
        MORVA_LOG_WARNING(location, "Failed to init Reader");
        close();
        return false;
    }
    return true;
}

void CommandClient::close() {
    writer.closeMemory();
    reader.closeMemory();
}

int CommandClient::exchange(const char* location, const void* command, unsigned commandLength, unsigned replyLimit) {
    if (!isOpen()) {
        return -1;
    }
    const unsigned length = std::min(commandLength, bufferBytes);
    std::memcpy(commandBuffer, command, length);
    const int written = writer.writeMemory(commandBuffer, length);
    if (written != 0) {
        MORVA_LOG_WARNING(location, "Error writing command: " << written);
        return -1;
    }
    std::memset(replyBuffer, 0, sizeof replyBuffer);
    const auto read = reader.readMemory(replyBuffer, std::min(replyLimit, bufferBytes));
    if (read.code != 0) {
        MORVA_LOG_WARNING(location, "Error reading result: " << read.code);
        return -1;
    }
    return static_cast<int>(read.length);
}

bool CommandClient::expectCode(const char* location, std::int32_t expected) const {
    std::int32_t code = 0;
    std::memcpy(&code, replyBuffer, sizeof code);
    if (code != expected) {
        MORVA_LOG_WARNING(location, "Wrong result received: " << code);
        return false;
    }
    return true;
}

}  // namespace core::memory
