#pragma once

// The control block of the fake "SimConnect.dll": a named mapping through which a test sets
// what the fake simulator does and reads every call that a client made. The test creates it;
// the fake, loaded by the test itself or by the bridge, opens it by name. The named mutex
// guards every access.

#include <cstdint>

namespace fakesimconnect {

constexpr const wchar_t* mappingName = L"MorvaFakeSimConnectControl";
constexpr const wchar_t* mutexName = L"MorvaFakeSimConnectLock";

constexpr std::uint32_t stateBytes = 132;
constexpr std::uint32_t queueLength = 64;
constexpr std::uint32_t maxMessageBytes = 512;
constexpr std::uint32_t logBytes = 256 * 1024;

struct QueuedMessage {
    std::uint32_t size;
    unsigned char bytes[maxMessageBytes];
};

struct Control {
    // What SimConnect_Open returns; 0 opens a connection.
    std::int32_t openResult;
    // The integer of the reply to a system-state request.
    std::uint32_t simState;
    // Once data are requested, the aircraft state is sent every statePeriodUs microseconds
    // (0: never by itself), and once for each count in statesToSend.
    std::uint32_t statePeriodUs;
    std::uint32_t statesToSend;
    // Nonzero: successive states alternate between the two.
    std::uint32_t alternate;
    // Nonzero: once data are requested, every dispatch hands out the next state at once,
    // without the lock and without a log line, so that a client is driven as fast as it
    // can take them. Set while no other call is made.
    volatile std::uint32_t flood;
    unsigned char states[2][stateBytes];
    // Raw messages handed out, in order, before any state.
    std::uint32_t queueHead;
    std::uint32_t queueCount;
    QueuedMessage queue[queueLength];
    // One line per call; a call repeating the previous line is counted, not written.
    std::uint32_t logLength;
    std::uint32_t lastLineStart;
    std::uint32_t logOverflow;
    std::uint32_t lastLineRepeats;
    char log[logBytes];
};

}  // namespace fakesimconnect
