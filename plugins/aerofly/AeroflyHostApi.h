#pragma once

#include <cstdint>

// What the plug-in uses of Aerofly FS 2's external-library interface, declared here from
// the interface's public description: the interface version it answers and the identifiers
// of the messages it reads from the host's per-frame stream.
namespace Plugin::Aerofly {

constexpr int interfaceVersion = 2;

namespace MessageId {
constexpr std::uint64_t suspended = 0x0ff072f5ce67e93eull;  // present while the simulation is suspended
constexpr std::uint64_t onGround = 0x26b75228bb9ab387ull;   // present while on the ground
constexpr std::uint64_t pitch = 0x98489fca9a0c6699ull;
constexpr std::uint64_t bank = 0xdccdbce630a0100full;
constexpr std::uint64_t valueA = 0xc80736d7fe7c8a89ull;
constexpr std::uint64_t valueB = 0x747f701e9298a469ull;
constexpr std::uint64_t velocity = 0x977c869390c770a0ull;
constexpr std::uint64_t angularVelocity = 0xc333841907d74f04ull;
constexpr std::uint64_t engineLevel = 0x9b5fcc036e9e8dddull;
constexpr std::uint64_t aircraftName = 0x6784cc4bb5aed80cull;
}  // namespace MessageId

}  // namespace Plugin::Aerofly
