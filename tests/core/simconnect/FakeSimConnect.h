#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/records/FS2020BridgeCommand.h"

namespace fakesimconnect {

struct Control;

// A test's hold on the fake simulator behind the fake "SimConnect.dll": creates the control
// block (simulator running, "Sim" state 1, no states sent) and reads the calls made to it.
// One at a time: the block has a fixed name.
class FakeSimConnect {
public:
    FakeSimConnect();
    ~FakeSimConnect();
    FakeSimConnect(const FakeSimConnect&) = delete;
    FakeSimConnect& operator=(const FakeSimConnect&) = delete;

    bool ready() const { return control != nullptr; }

    // What SimConnect_Open returns: 0, or a failure (the simulator is not running).
    void setOpenResult(std::int32_t result);
    void setSimState(std::uint32_t value);
    // The aircraft's state (its first 132 bytes), into slot 0 or 1.
    void setAircraft(const FS2020Telemetry& telemetry, unsigned slot = 0);
    void setAlternating(bool alternate);
    // Every dispatch hands out the next state, unlogged: a client flooded with data.
    void setFlood(bool flood);
    // Once data are requested: a state every periodUs (0: none by itself), and count more
    // at the next dispatches.
    void setStatePeriod(std::uint32_t periodUs);
    void sendStates(std::uint32_t count);
    // A raw message, handed out before any state.
    void queue(const std::vector<unsigned char>& message);
    // Waits at most timeoutMs until the client's dispatch calls have taken every queued
    // message and every state that sendStates asked for; a failure says how many of each
    // were left.
    ::testing::AssertionResult waitUntilTaken(unsigned long timeoutMs) const;

    // Every call so far, one line each, in order; repeats of a line are not listed.
    std::vector<std::string> calls() const;
    // The calls other than SimConnect_GetNextDispatch.
    std::vector<std::string> setUpCalls() const;
    void clearCalls();
    // The handle that the last successful Open of the calls gave; empty for none.
    std::string openedHandle() const;

    // The fake library, in a folder of its own below the tests'; and one lacking entry points.
    static std::wstring libraryPath();
    // The fake library that the 64-bit bridge loads.
    static std::wstring bridgeLibraryPath();
    static std::wstring incompleteLibraryPath();

    // The calls that open and set up a connection to the aircraft definition: Open (the
    // handle it gives), the eighteen datums, the four events, the "Sim" state and the data
    // request with the given period and flags.
    static std::vector<std::string> expectedConnect(const std::string& handle, unsigned period, unsigned flags);

private:
    class Lock;

    core::memory::KernelHandle mutex;
    core::memory::KernelHandle mapping;
    core::memory::MappedView view;
    Control* control = nullptr;  // the view, once set up
};

}  // namespace fakesimconnect
