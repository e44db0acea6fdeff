#include "sources/condor/CondorDatagram.h"

#include <cstring>
#include <string>

#include "sources/udp/TextDatagram.h"

namespace Source::Condor {

namespace {

enum class Target { Time, Airspeed, Altitude, Yaw, Pitch, Bank, Acceleration, Velocity, RotationRate, Quaternion };

struct Key {
    const char* name;
    Target target;
    int lane;
    float sign;
};

const Key keys[] = {
    {"time", Target::Time, 0, 1.0f},
    {"airspeed", Target::Airspeed, 0, 1.0f},
    {"altitude", Target::Altitude, 0, 1.0f},
    {"yaw", Target::Yaw, 0, 1.0f},
    {"pitch", Target::Pitch, 0, 1.0f},
    {"bank", Target::Bank, 0, 1.0f},
    {"ax", Target::Acceleration, 0, -1.0f},
    {"ay", Target::Acceleration, 1, 1.0f},
    {"az", Target::Acceleration, 2, 1.0f},
    {"vx", Target::Velocity, 0, -1.0f},
    {"vy", Target::Velocity, 1, 1.0f},
    {"vz", Target::Velocity, 2, 1.0f},
    {"pitchrate", Target::RotationRate, 0, 1.0f},
    {"rollrate", Target::RotationRate, 1, 1.0f},
    {"yawrate", Target::RotationRate, 2, 1.0f},
    {"quaternionx", Target::Quaternion, 0, 1.0f},
    {"quaterniony", Target::Quaternion, 1, 1.0f},
    {"quaternionz", Target::Quaternion, 2, 1.0f},
    {"quaternionw", Target::Quaternion, 3, 1.0f},
};

const Key* findKey(const std::string& name) {
    for (const Key& key : keys) {
        if (name == key.name)
            return &key;
    }
    return nullptr;
}

void store(CondorRecord& record, const Key& key, double value) {
    const float f = static_cast<float>(value) * key.sign;
    switch (key.target) {
        case Target::Time:
            record.time = value;
            break;
        case Target::Airspeed:
            record.airspeed = f;
            break;
        case Target::Altitude:
            record.altitude = f;
            break;
        case Target::Yaw:
            record.yaw = f;
            break;
        case Target::Pitch:
            record.pitch = f;
            break;
        case Target::Bank:
            record.bank = f;
            break;
        case Target::Acceleration:
            record.acceleration[key.lane] = f;
            break;
        case Target::Velocity:
            record.velocity[key.lane] = f;
            break;
        case Target::RotationRate:
            record.rotationRate[key.lane] = f;
            break;
        case Target::Quaternion:
            record.quaternion[key.lane] = f;
            break;
    }
}

std::string trimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool parseCondorDatagram(const std::uint8_t* data, std::size_t size, CondorRecord& record) {
    const std::string text = datagramText(data, size);
    CondorRecord parsed;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const Key* key = findKey(trimBlanks(line.substr(0, equals)));
        if (!key)
            continue;
        const char* end = nullptr;
        double value = 0.0;
        switch (readNumber(line.c_str() + equals + 1, end, value)) {
            case NumberRead::Number:
                store(parsed, *key, value);
                break;
            case NumberRead::None:
                break;
            case NumberRead::OutOfRange:
                return false;
        }
    }
    record = parsed;
    return true;
}

}  // namespace Source::Condor
