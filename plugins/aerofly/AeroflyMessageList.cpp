#include "plugins/aerofly/AeroflyMessageList.h"

#include <algorithm>
#include <cstring>

namespace Plugin::Aerofly {

void AeroflyMessageList::read(const std::uint8_t* stream, std::uint32_t size, std::uint32_t count) {
    list.clear();
    std::uint32_t position = 0;
    AeroflyMessage message;
    for (std::uint32_t i = 0; i < count && readExternalMessage(stream, size, position, message); ++i) {
        list.push_back(message);
    }
}

bool AeroflyMessageList::readExternalMessage(const std::uint8_t* stream, std::uint32_t size, std::uint32_t& position,
                                             AeroflyMessage& message) {
    constexpr std::uint32_t head = AeroflyMessage::headSize;
    constexpr std::uint32_t payload = AeroflyMessage::payloadSize;
    if (stream == nullptr || position > size || size - position < head) {
        return false;
    }
    std::memcpy(&message, stream + position, head);
    std::memset(message.payload, 0, payload);
    // The announced payload: a size below a head wraps round and so asks for a full one.
    const std::uint32_t announced = std::min<std::uint32_t>(static_cast<std::uint32_t>(message.size) - head, payload);
    const std::uint32_t available = size - position - head;
    std::memcpy(message.payload, stream + position + head, std::min(announced, available));
    const std::uint32_t step = message.size >= head ? message.size : head + payload;
    position = size - position < step ? size : position + step;
    return true;
}

}  // namespace Plugin::Aerofly
