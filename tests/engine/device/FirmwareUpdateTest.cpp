#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/util/StringConversion.h"
#include "core/util/TaskInProgress.h"
#include "engine/device/MorvaDevice.h"
#include "engine/firmware/ROMFileStruct.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/support/CapturingLogger.h"

namespace {

using Morva::MorvaDevice;
using Morva::ROMFileLine;
using Morva::ROMFileStruct;
using testsupport::EmulatedSeat;

constexpr std::uint8_t erase = 0xA1;
constexpr std::uint8_t program = 0xA2;

// Everything the task tells its listeners, in order: "25" for progress, texts as they are.
class RecordingListener : public core::util::TaskInProgressListener {
public:
    void onProgress(int percent) override { events.push_back(std::to_string(percent)); }
    void onTaskBegin(const wchar_t* title) override { events.push_back("begin " + narrow(title)); }
    void onTaskEnd(const wchar_t* title) override { events.push_back("end " + narrow(title)); }
    void onMessage(const wchar_t* text) override { events.push_back(narrow(text)); }

    std::vector<std::string> events;

private:
    static std::string narrow(const wchar_t* text) { return core::util::wstringToUTF8(text); }
};

ROMFileLine seatLine(std::uint32_t address, std::vector<std::uint8_t> data) {
    ROMFileLine line;
    line.address = address;
    line.checksum = EmulatedSeat::lineChecksum(address, data);
    line.data = std::move(data);
    return line;
}

ROMFileStruct romOf(std::vector<ROMFileLine> lines) {
    ROMFileStruct rom;
    rom.vendorId = 0x04D8;
    rom.productId = 0xFD51;
    rom.lines = std::move(lines);
    return rom;
}

std::vector<std::uint8_t> counting(std::size_t count) {
    std::vector<std::uint8_t> data(count);
    for (std::size_t i = 0; i < count; ++i) {
        data[i] = static_cast<std::uint8_t>(0x40 + i);
    }
    return data;
}

class FirmwareUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        log = testsupport::CapturingLogger::install();
        seat.install();
        seat.setMode(1);
        task.addListener(&listener);
        listener.events.clear();
    }
    void TearDown() override { seat.uninstall(); }

    // Connects, forgets the connect's report and programs the ROM.
    bool update(const ROMFileStruct& rom) {
        EXPECT_TRUE(device.connect());
        seat.clearRecords();
        return device.updateFirmware(rom, task);
    }

    std::vector<std::uint8_t> commands() const {
        std::vector<std::uint8_t> codes;
        for (const EmulatedSeat::Report& report : seat.writtenReports()) {
            codes.push_back(report[1]);
        }
        return codes;
    }

    testsupport::CapturingLogger* log = nullptr;
    EmulatedSeat seat;
    MorvaDevice device{false};
    core::util::TaskInProgress task{L"Firmware Update"};
    RecordingListener listener;
};

TEST_F(FirmwareUpdate, ThreeLinesFromTheBootLoader) {
    const ROMFileStruct rom =
        romOf({seatLine(0x12345, {0x10, 0x20, 0x30}), seatLine(0x1000, counting(56)), seatLine(0xA0B0C0D0, {})});
    ASSERT_TRUE(update(rom));
    EXPECT_EQ(commands(), (std::vector<std::uint8_t>{erase, program, program, program}));
    const std::vector<EmulatedSeat::Report> lines = seat.writtenReports(program);
    EXPECT_EQ(std::vector<int>(lines[0].begin() + 4, lines[0].begin() + 12),
              (std::vector<int>{0x45, 0x23, 0x01, 0x00, 0x03, 0x10, 0x20, 0x30}));
    EXPECT_EQ(std::vector<int>(lines[1].begin() + 4, lines[1].begin() + 9), (std::vector<int>{0x00, 0x10, 0, 0, 56}));
    EXPECT_EQ(std::vector<std::uint8_t>(lines[1].begin() + 9, lines[1].end()), counting(56));
    EXPECT_EQ(std::vector<int>(lines[2].begin() + 4, lines[2].begin() + 9),
              (std::vector<int>{0xD0, 0xC0, 0xB0, 0xA0, 0}));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Erasing device...", "Device Erased", "25",
                                                         "Programming Device...", "50", "75", "100"}));
    EXPECT_TRUE(seat.isErased());
    const auto memory = seat.programMemory();
    ASSERT_EQ(memory.size(), 3u);
    EXPECT_EQ(memory.at(0x1000), counting(56));
    EXPECT_EQ(memory.at(0x12345), (std::vector<std::uint8_t>{0x10, 0x20, 0x30}));
    EXPECT_EQ(log->text(), "");
}

TEST_F(FirmwareUpdate, ProgressOfSevenLinesIsTruncated) {
    std::vector<ROMFileLine> lines;
    for (std::uint32_t i = 0; i < 7; ++i) {
        lines.push_back(seatLine(0x2000 + 8 * i, {static_cast<std::uint8_t>(i)}));
    }
    ASSERT_TRUE(update(romOf(lines)));
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"Erasing device...", "Device Erased", "25", "Programming Device...", "35", "46",
                                        "57", "67", "78", "89", "100"}));
}

TEST_F(FirmwareUpdate, ARomWithoutLinesOnlyErases) {
    ASSERT_TRUE(update(romOf({})));
    EXPECT_EQ(commands(), (std::vector<std::uint8_t>{erase}));
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"Erasing device...", "Device Erased", "25", "Programming Device..."}));
}

TEST_F(FirmwareUpdate, EachFailureEndsTheUpdateWithItsLine) {
    const ROMFileStruct threeLines =
        romOf({seatLine(0x1000, {1}), seatLine(0x1001, {2, 3}), seatLine(0x1003, {4, 5, 6})});
    ROMFileStruct lowAddress = threeLines;
    lowAddress.lines[2] = seatLine(0x0FFF, {9});
    ROMFileStruct tooLong = threeLines;
    tooLong.lines[0] = seatLine(0x1000, counting(57));
    ROMFileStruct wrongChecksum = threeLines;
    wrongChecksum.lines[1].checksum ^= 0x5A;
    struct Case {
        const char* name;
        ROMFileStruct rom;
        std::function<void(EmulatedSeat&)> script;
        const char* expectLog;
        std::vector<std::uint8_t> expectCommands;
        std::vector<std::string> expectEvents;
    };
    const std::vector<std::string> erasing = {"Erasing device..."};
    const std::vector<std::string> erased = {"Erasing device...", "Device Erased", "25", "Programming Device..."};
    const std::vector<std::string> oneLine = {"Erasing device...", "Device Erased", "25", "Programming Device...",
                                              "50"};
    const std::vector<std::string> twoLines = {
        "Erasing device...", "Device Erased", "25", "Programming Device...", "50", "75"};
    const Case cases[] = {
        {"firmware running",
         threeLines,
         [](EmulatedSeat& s) { s.setMode(2); },
         "Device not connected or not in BL mode",
         {},
         {}},
        {"erase refused",
         threeLines,
         [](EmulatedSeat& s) { s.setCommandWriteError(erase, ERROR_GEN_FAILURE); },
         "Error sending ERASE DEVICE command",
         {},
         erasing},
        {"erase unanswered",
         threeLines,
         [](EmulatedSeat& s) { s.setUnanswered(erase, true); },
         "Error receiving ERASE DEVICE answer",
         {erase},
         erasing},
        {"erase answered with another code",
         threeLines,
         [](EmulatedSeat& s) { s.setReplyCode(erase, 0xA2); },
         "Error unexpected ERASE DEVICE answer",
         {erase},
         erasing},
        {"address below 0x1000 in the third line",
         lowAddress,
         nullptr,
         "Error address range error: 4095",
         {erase, program, program},
         twoLines},
        {"57 data bytes", tooLong, nullptr, "Error too much data for command: 57 in line: 0", {erase}, erased},
        {"program refused",
         threeLines,
         [](EmulatedSeat& s) { s.setCommandWriteError(program, ERROR_GEN_FAILURE); },
         "Error sending PROGRAM DEVICE command",
         {erase},
         erased},
        {"program unanswered",
         threeLines,
         [](EmulatedSeat& s) { s.setUnanswered(program, true); },
         "Error receiving PROGRAM DEVICE answer",
         {erase, program},
         erased},
        {"program answered with another code",
         threeLines,
         [](EmulatedSeat& s) { s.setReplyCode(program, 0xA1); },
         "Error unexpected PROGRAM DEVICE answer",
         {erase, program},
         erased},
        {"wrong checksum in the second line",
         wrongChecksum,
         nullptr,
         "Error wrong checksum in line: 1",
         {erase, program, program},
         oneLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatedSeat fresh;
        fresh.setMode(1);
        if (c.script) {
            c.script(fresh);
        }
        fresh.install();
        log = testsupport::CapturingLogger::install();
        core::util::TaskInProgress caseTask(L"Firmware Update");
        RecordingListener caseListener;
        caseTask.addListener(&caseListener);
        caseListener.events.clear();
        MorvaDevice seatDevice(false);
        ASSERT_TRUE(seatDevice.connect());
        fresh.clearRecords();
        EXPECT_FALSE(seatDevice.updateFirmware(c.rom, caseTask));
        EXPECT_TRUE(log->contains(std::string(c.expectLog) + "        (Morva::MorvaDevice::updateFirmware"))
            << log->text();
        std::vector<std::uint8_t> sent;
        for (const EmulatedSeat::Report& report : fresh.writtenReports()) {
            sent.push_back(report[1]);
        }
        EXPECT_EQ(sent, c.expectCommands);
        EXPECT_EQ(caseListener.events, c.expectEvents);
        // The seat stays in its boot loader, where the next update can program it.
        EXPECT_TRUE(seatDevice.isConnected());
        seat.install();
    }
}

TEST_F(FirmwareUpdate, NeedsAConnectedSeat) {
    EXPECT_FALSE(device.updateFirmware(romOf({seatLine(0x1000, {1})}), task));
    EXPECT_TRUE(log->contains("Device not connected or not in BL mode"));
    EXPECT_EQ(seat.writeCount(), 0u);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(FirmwareUpdate, AVirtualSeatSucceedsAtOnce) {
    MorvaDevice virtualSeat(true);
    EXPECT_TRUE(virtualSeat.updateFirmware(romOf({seatLine(0x0100, counting(80))}), task));
    EXPECT_EQ(seat.writeCount(), 0u);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(log->text(), "");
}

}  // namespace
