#include "engine/device/MorvaDevice.h"

#include <cmath>
#include <cstring>

#include "core/hid/HIDManager.h"
#include "core/log/Log.h"
#include "core/thread/CriticalSectionLock.h"

namespace Morva {

namespace {

constexpr unsigned char commandGetDeviceInfo = 0xFE;
constexpr unsigned char commandSetForce = 0xB1;
constexpr unsigned char commandSetDutyCycles = 0xB2;
constexpr unsigned char commandRestart = 0xFF;
constexpr unsigned char commandErase = 0xA1;
constexpr unsigned char commandProgram = 0xA2;

constexpr DWORD commandTimeout = 100;
constexpr DWORD eraseSendTimeout = 5000;
constexpr DWORD eraseReceiveTimeout = 10000;
constexpr DWORD programTimeout = 1000;
// Bytes 4-7 of a PROGRAM DEVICE report hold the address, byte 8 the count, then the data.
constexpr int programAddressOffset = 4;
constexpr int programCountOffset = 8;
constexpr int programDataOffset = 9;
static_assert(programDataOffset + ROMFileLine::maximumDataCount == DeviceReport::size, "a full line fills the report");

DeviceInfo virtualDeviceInfo() {
    DeviceInfo info = DeviceInfo::resetValue();
    info.mode = DEVICE_MODE_FIRMWARE;
    return info;
}

}  // namespace

MorvaDevice::MorvaDevice(bool isVirtualDevice)
    : outputReport(),
      inputReport(),
      deviceInfo(DeviceInfo::resetValue()),
      firstForce(0),
      secondForce(0),
      thirdWord(0),
      virtualDevice(isVirtualDevice) {
    InitializeCriticalSection(&lock);
    hidDevice = core::HID::HIDManager::getInstance()->getDevice(vendorId, productId);
    if (virtualDevice) {
        deviceInfo = virtualDeviceInfo();
    }
}

MorvaDevice::~MorvaDevice() {
    disconnect();
    DeleteCriticalSection(&lock);
}

bool MorvaDevice::connect() {
    core::thread::CriticalSectionLock guard(&lock);
    if (virtualDevice) {
        return true;
    }
    if (!hidDevice->open()) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::connect", "Unable to connect");
        return false;
    }
    if (!retrieveDeviceInfo()) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::connect", "Unable to retrieve device info");
        disconnect();
        return false;
    }
    return true;
}

void MorvaDevice::disconnect() {
    core::thread::CriticalSectionLock guard(&lock);
    if (hidDevice->isConnected()) {
        hidDevice->close();
    }
    deviceInfo = virtualDevice ? virtualDeviceInfo() : DeviceInfo::resetValue();
}

bool MorvaDevice::isConnected() {
    core::thread::CriticalSectionLock guard(&lock);
    return virtualDevice || hidDevice->isConnected();
}

DeviceInfo MorvaDevice::getDeviceInfo() {
    core::thread::CriticalSectionLock guard(&lock);
    return deviceInfo;
}

bool MorvaDevice::sendReport(DWORD milliseconds) {
    return hidDevice->startWriteOutputReport(outputReport.bytes) && hidDevice->waitForWriteComplete(milliseconds);
}

bool MorvaDevice::receiveReport(DWORD milliseconds) {
    return hidDevice->startReadInputReport(inputReport.bytes) && hidDevice->waitForReadComplete(milliseconds);
}

bool MorvaDevice::exchange(const char* name, DWORD sendTimeout, DWORD receiveTimeout, const char* location) {
    if (!sendReport(sendTimeout)) {
        MORVA_LOG_WARNING(location, "Error sending " << name << " command");
        return false;
    }
    if (!receiveReport(receiveTimeout)) {
        MORVA_LOG_WARNING(location, "Error receiving " << name << " answer");
        return false;
    }
    if (inputReport.bytes[1] != outputReport.bytes[1]) {
        MORVA_LOG_WARNING(location, "Error unexpected " << name << " answer");
        return false;
    }
    return true;
}

bool MorvaDevice::isOpenInFirmwareMode() const {
    return hidDevice->isConnected() && deviceInfo.mode == DEVICE_MODE_FIRMWARE;
}

void MorvaDevice::putWord(int offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    outputReport.bytes[offset] = static_cast<unsigned char>(bits & 0xFF);
    outputReport.bytes[offset + 1] = static_cast<unsigned char>(bits >> 8);
}

bool MorvaDevice::retrieveDeviceInfo() {
    core::thread::CriticalSectionLock guard(&lock);
    if (virtualDevice) {
        return true;
    }
    outputReport.bytes[1] = commandGetDeviceInfo;
    if (!exchange("GET DEVICE INFO", commandTimeout, commandTimeout, "Morva::MorvaDevice::retrieveDeviceInfo")) {
        return false;
    }
    std::memcpy(&deviceInfo, &inputReport.bytes[2], sizeof(deviceInfo));
    return true;
}

std::int16_t MorvaDevice::forceWord(float force) {
    // A non-finite force would make the conversion undefined; the seat gets no force.
    if (!std::isfinite(force)) {
        return 0;
    }
    if (force > 1.0f) {
        force = 1.0f;
    } else if (force < -1.0f) {
        force = -1.0f;
    }
    return static_cast<std::int16_t>(force * 32767.0f);
}

bool MorvaDevice::setForce(float first, float second, std::int16_t third) {
    core::thread::CriticalSectionLock guard(&lock);
    if (virtualDevice) {
        return true;
    }
    firstForce = forceWord(first);
    secondForce = forceWord(second);
    thirdWord = third;
    if (!isOpenInFirmwareMode()) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::setForce", "Device not connected or not in FW mode");
        return false;
    }
    outputReport.bytes[1] = commandSetForce;
    putWord(2, firstForce);
    putWord(4, secondForce);
    putWord(6, thirdWord);
    if (!sendReport(commandTimeout)) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::setForce", "Error sending SET FORCE command");
        return false;
    }
    return true;
}

bool MorvaDevice::setDutyCycles(std::int16_t first, std::int16_t second) {
    core::thread::CriticalSectionLock guard(&lock);
    if (virtualDevice) {
        return true;
    }
    if (!isOpenInFirmwareMode()) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::setDutyCycles", "Device not connected or not in FW mode");
        return false;
    }
    outputReport.bytes[1] = commandSetDutyCycles;
    putWord(2, first);
    putWord(4, second);
    if (!sendReport(commandTimeout)) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::setDutyCycles", "Error sending SET DC command");
        return false;
    }
    return true;
}

bool MorvaDevice::restartDevice(std::uint8_t mode) {
    core::thread::CriticalSectionLock guard(&lock);
    if (virtualDevice) {
        return true;
    }
    if (!hidDevice->isConnected()) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::restartDevice", "Device not connected");
        return false;
    }
    outputReport.bytes[1] = commandRestart;
    outputReport.bytes[2] = mode;
    if (!sendReport(commandTimeout)) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::restartDevice", "Error sending RESTART command");
        return false;
    }
    disconnect();
    return true;
}

bool MorvaDevice::updateFirmware(const ROMFileStruct& rom, core::util::TaskInProgress& task) {
    core::thread::CriticalSectionLock guard(&lock);
    if (virtualDevice) {
        return true;
    }
    if (!hidDevice->isConnected() || deviceInfo.mode != DEVICE_MODE_BOOTLOADER) {
        MORVA_LOG_WARNING("Morva::MorvaDevice::updateFirmware", "Device not connected or not in BL mode");
        return false;
    }
    task.sendMessage(L"Erasing device...");
    outputReport.bytes[1] = commandErase;
    if (!exchange("ERASE DEVICE", eraseSendTimeout, eraseReceiveTimeout, "Morva::MorvaDevice::updateFirmware")) {
        return false;
    }
    task.sendMessage(L"Device Erased");
    task.setProgress(25);
    task.sendMessage(L"Programming Device...");

    const std::size_t lineCount = rom.lines.size();
    for (std::size_t i = 0; i < lineCount; ++i) {
        const ROMFileLine& line = rom.lines[i];
        outputReport.bytes[1] = commandProgram;
        for (int byte = 0; byte < 4; ++byte) {
            outputReport.bytes[programAddressOffset + byte] = static_cast<unsigned char>(line.address >> (8 * byte));
        }
        if (line.address < ROMFileLine::minimumAddress) {
            MORVA_LOG_WARNING("Morva::MorvaDevice::updateFirmware", "Error address range error: " << line.address);
            return false;
        }
        const std::size_t count = line.data.size();
        outputReport.bytes[programCountOffset] = static_cast<unsigned char>(count);
        // The count is checked before any data goes into the report.
        if (count > ROMFileLine::maximumDataCount) {
            MORVA_LOG_WARNING("Morva::MorvaDevice::updateFirmware",
                              "Error too much data for command: " << count << " in line: " << i);
            return false;
        }
        if (count > 0) {
            std::memcpy(&outputReport.bytes[programDataOffset], line.data.data(), count);
        }
        if (!exchange("PROGRAM DEVICE", programTimeout, programTimeout, "Morva::MorvaDevice::updateFirmware")) {
            return false;
        }
        if (inputReport.bytes[2] != line.checksum) {
            MORVA_LOG_WARNING("Morva::MorvaDevice::updateFirmware", "Error wrong checksum in line: " << i);
            return false;
        }
        const float done = 75.0f * static_cast<float>(i + 1) / static_cast<float>(lineCount);
        task.setProgress(25 + static_cast<int>(done));
    }
    return true;
}

std::int16_t MorvaDevice::getFirstForce() {
    core::thread::CriticalSectionLock guard(&lock);
    return firstForce;
}

std::int16_t MorvaDevice::getSecondForce() {
    core::thread::CriticalSectionLock guard(&lock);
    return secondForce;
}

std::int16_t MorvaDevice::getThirdWord() {
    core::thread::CriticalSectionLock guard(&lock);
    return thirdWord;
}

}  // namespace Morva
