#pragma once

#include <windows.h>

#include <cstdint>

#include "core/hid/HIDDevice.h"
#include "core/util/SharedPointer.h"
#include "core/util/TaskInProgress.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/DeviceReport.h"
#include "engine/firmware/ROMFileStruct.h"

namespace Morva {

// The seat as the rest of the system sees it: a small command set carried in 65-byte
// HID reports over the process's one shared seat HIDDevice. A virtual device answers
// every command with success and touches no USB. Failures go to the program log only.
// Every public operation holds the object's (recursive) lock for its whole duration.
class MorvaDevice {
public:
    static constexpr int vendorId = 0x04D8;
    static constexpr int productId = 0xFD51;

    explicit MorvaDevice(bool virtualDevice);
    virtual ~MorvaDevice();
    MorvaDevice(const MorvaDevice&) = delete;
    MorvaDevice& operator=(const MorvaDevice&) = delete;

    // Opens the seat and reads its device info.
    bool connect();
    // Closes the seat and forgets its info (a virtual device stays in mode 2).
    void disconnect();
    bool isConnected();
    DeviceInfo getDeviceInfo();
    bool retrieveDeviceInfo();
    // Forces are clamped to [-1, 1] (a non-finite force counts as 0) and sent as words
    // of 32767 per unit; the third word goes as given. Needs firmware mode.
    bool setForce(float first, float second, std::int16_t third);
    bool setDutyCycles(std::int16_t first, std::int16_t second);
    // Asks the seat to start its boot loader (1) or firmware (2); disconnects on success.
    bool restartDevice(std::uint8_t mode);
    // Erases the seat's program memory and writes the ROM's lines in file order, reporting
    // to the task (25 after the erase, 100 after the last line). Needs the boot loader
    // (mode 1); the first failure ends it and leaves the seat in its boot loader.
    bool updateFirmware(const ROMFileStruct& rom, core::util::TaskInProgress& task);

    bool isVirtual() const { return virtualDevice; }
    // The words of the last setForce, stored even when its send failed.
    std::int16_t getFirstForce();
    std::int16_t getSecondForce();
    std::int16_t getThirdWord();

    // The force word of a force value, as setForce sends it.
    static std::int16_t forceWord(float force);

private:
    bool sendReport(DWORD milliseconds);
    bool receiveReport(DWORD milliseconds);
    // Sends the output report's command and reads the reply, which must answer it; logs
    // the failure under location, naming the command.
    bool exchange(const char* name, DWORD sendTimeout, DWORD receiveTimeout, const char* location);
    bool isOpenInFirmwareMode() const;
    void putWord(int offset, std::int16_t value);

    core::util::SharedPointer<core::HID::HIDDevice> hidDevice;
    DeviceReport outputReport;
    DeviceReport inputReport;
    DeviceInfo deviceInfo;
    CRITICAL_SECTION lock;
    std::int16_t firstForce;
    std::int16_t secondForce;
    std::int16_t thirdWord;
    bool virtualDevice;
};

}  // namespace Morva
