#include "plugins/aerofly/AeroflyTelemetryComposer.h"

#include <cmath>
#include <cstring>

#include "plugins/aerofly/AeroflyHostApi.h"

namespace Plugin::Aerofly {

namespace {

float scalar(const AeroflyMessage& message) {
    double value = 0.0;
    std::memcpy(&value, message.payload, sizeof value);
    return static_cast<float>(value);
}

AeroflyTelemetry::Vector vector(const AeroflyMessage& message) {
    double values[3] = {};
    std::memcpy(values, message.payload, sizeof values);
    return {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])};
}

// The name as zero-terminated 8-bit text, cut to what fits with its zero: 16-bit
// characters above 255 become "?", any other type gives an empty name.
void storeName(const AeroflyMessage& message, char (&name)[AeroflyTelemetry::aircraftNameSize]) {
    std::memset(name, 0, sizeof name);
    std::size_t n = 0;
    if (message.valueType == AeroflyMessage::wideString) {
        for (std::size_t i = 0; i + 1 < AeroflyMessage::payloadSize && n + 1 < sizeof name; i += 2) {
            const unsigned c = message.payload[i] | static_cast<unsigned>(message.payload[i + 1]) << 8;
            if (c == 0) {
                break;
            }
            name[n++] = c >= 256 ? '?' : static_cast<char>(c);
        }
    } else if (message.valueType == AeroflyMessage::narrowString) {
        for (std::size_t i = 0; i < AeroflyMessage::payloadSize && n + 1 < sizeof name && message.payload[i] != 0;
             ++i) {
            name[n++] = static_cast<char>(message.payload[i]);
        }
    }
}

}  // namespace

bool AeroflyTelemetryComposer::compose(double deltaTime, const std::vector<AeroflyMessage>& messages) {
    current = AeroflyTelemetry{};
    // Wraps after 2^32 updates instead of overflowing.
    current.counter = static_cast<std::int32_t>(updateCounter++);
    current.dt = static_cast<float>(deltaTime);
    if (messages.empty()) {
        return false;
    }
    bool hasA = false, hasB = false;
    float a = 0.0f, b = 0.0f;
    int matched = 0;
    for (const AeroflyMessage& message : messages) {
        switch (message.identifier) {
            case MessageId::suspended:
                current.suspendFlag = 1.0f;
                ++matched;
                break;
            case MessageId::onGround:
                current.groundFlag = 1.0f;
                ++matched;
                break;
            case MessageId::pitch:
                current.pitch = scalar(message);
                ++matched;
                break;
            case MessageId::bank:
                current.bank = scalar(message);
                ++matched;
                break;
            case MessageId::valueA:
                a = scalar(message);
                hasA = true;
                ++matched;
                break;
            case MessageId::valueB:
                b = scalar(message);
                hasB = true;
                ++matched;
                break;
            case MessageId::velocity:
                if ((message.flags & AeroflyMessage::vectorFlag) != 0) {
                    current.velocity = vector(message);
                    ++matched;
                }
                break;
            case MessageId::angularVelocity:
                if ((message.flags & AeroflyMessage::vectorFlag) != 0) {
                    current.angularVelocity = vector(message);
                    ++matched;
                }
                break;
            case MessageId::engineLevel:
                current.engineLevel = scalar(message);
                ++matched;
                break;
            case MessageId::aircraftName:
                storeName(message, current.aircraftName);
                ++matched;
                break;
            default:
                break;
        }
    }
    // Presence, not a sentinel value, tells whether both came.
    current.valueDifference = hasA && hasB ? std::fabs(b - a) : 0.0f;
    return matched > 7;
}

}  // namespace Plugin::Aerofly
