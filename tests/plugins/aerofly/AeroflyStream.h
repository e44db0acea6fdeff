#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace aeroflytest {

// Message identifiers, written out here rather than taken from the plug-in.
constexpr std::uint64_t suspended = 0x0ff072f5ce67e93eull;
constexpr std::uint64_t onGround = 0x26b75228bb9ab387ull;
constexpr std::uint64_t pitch = 0x98489fca9a0c6699ull;
constexpr std::uint64_t bank = 0xdccdbce630a0100full;
constexpr std::uint64_t valueA = 0xc80736d7fe7c8a89ull;
constexpr std::uint64_t valueB = 0x747f701e9298a469ull;
constexpr std::uint64_t velocity = 0x977c869390c770a0ull;
constexpr std::uint64_t angularVelocity = 0xc333841907d74f04ull;
constexpr std::uint64_t engineLevel = 0x9b5fcc036e9e8dddull;
constexpr std::uint64_t aircraftName = 0x6784cc4bb5aed80cull;
constexpr std::uint64_t vectorFlag = 0x40000;

// A host message stream written byte by byte: a 64-byte head (size at 2, identifier at 16,
// value type at 25, flags at 56; the other head bytes hold a marker) and the payload.
class Stream {
public:
    // A message of the given total size with payload bytes from 64 on; bytes the payload
    // does not fill, up to the size, hold the marker.
    Stream& message(std::uint64_t identifier, std::uint16_t size, const std::vector<std::uint8_t>& payload = {},
                    std::uint8_t valueType = 0, std::uint64_t flags = 0) {
        const std::size_t start = bytes.size();
        bytes.resize(start + std::max<std::size_t>(size, 64), marker);
        put(start + 2, size, 2);
        put(start + 16, identifier, 8);
        bytes[start + 25] = valueType;
        put(start + 56, flags, 8);
        for (std::size_t i = 0; i < payload.size() && 64 + i < std::max<std::size_t>(size, 64); ++i) {
            bytes[start + 64 + i] = payload[i];
        }
        ++messages;
        return *this;
    }
    Stream& scalar(std::uint64_t identifier, double value) { return message(identifier, 72, doubles({value})); }
    Stream& vector(std::uint64_t identifier, double x, double y, double z, std::uint64_t flags = vectorFlag) {
        return message(identifier, 88, doubles({x, y, z}), 0, flags);
    }
    Stream& narrowName(const std::string& text) {
        std::vector<std::uint8_t> payload(text.begin(), text.end());
        payload.push_back(0);
        return message(aircraftName, static_cast<std::uint16_t>(64 + std::min<std::size_t>(payload.size(), 64)),
                       payload, 7);
    }
    Stream& wideName(const std::vector<std::uint16_t>& text) {
        std::vector<std::uint8_t> payload;
        for (std::uint16_t c : text) {
            payload.push_back(static_cast<std::uint8_t>(c & 0xFF));
            payload.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        payload.push_back(0);
        payload.push_back(0);
        return message(aircraftName, static_cast<std::uint16_t>(64 + std::min<std::size_t>(payload.size(), 64)),
                       payload, 6);
    }

    static std::vector<std::uint8_t> doubles(const std::vector<double>& values) {
        std::vector<std::uint8_t> out(values.size() * 8);
        std::memcpy(out.data(), values.data(), out.size());
        return out;
    }

    static constexpr std::uint8_t marker = 0xA5;
    std::vector<std::uint8_t> bytes;
    std::uint32_t messages = 0;

private:
    void put(std::size_t at, std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
};

// Eight messages that count: pitch, bank, both values, both vectors, engine and name.
inline Stream flight(double pitchValue, double bankValue, const std::string& name = "c172") {
    Stream s;
    s.scalar(pitch, pitchValue)
        .scalar(bank, bankValue)
        .scalar(valueA, 2.0)
        .scalar(valueB, 5.5)
        .vector(velocity, 50.0, 1.0, -2.0)
        .vector(angularVelocity, 0.1, 0.2, 0.3)
        .scalar(engineLevel, 0.75)
        .narrowName(name);
    return s;
}

}  // namespace aeroflytest
