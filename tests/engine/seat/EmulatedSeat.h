#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/hid/HIDTransport.h"

namespace testsupport {

// A seat on the HID transport seam, answering as its firmware or boot loader would.
// Install it on the seat's HIDDevice with setTransport; every written report is kept.
// All scripting calls may be made from any thread.
class EmulatedSeat : public core::HID::HIDTransport {
public:
    using Report = std::array<unsigned char, 65>;

    static constexpr std::uint16_t vendorId = 0x04D8;
    static constexpr std::uint16_t productId = 0xFD51;

    EmulatedSeat();
    ~EmulatedSeat() override;

    // Installs this seat on the process's seat device (closing it first) / puts real HID back.
    void install();
    void uninstall();

    // --- scripting ---
    void setMode(std::uint8_t mode);  // 1 boot loader, 2 firmware
    void setVersions(std::array<std::uint8_t, 3> hardware, std::array<std::uint8_t, 3> firmware);
    void setReportLengths(USHORT input, USHORT output);
    // The command code a GET DEVICE INFO reply carries (normally 0xFE).
    void setInfoReplyCode(std::uint8_t code);
    // Writes stay pending for ever (until cancelled), so that waits for them time out.
    void setWritesHang(bool hang);
    // Writes are refused at once with this error (0: accepted).
    void setWriteError(DWORD error);
    // No replies at all: reads stay pending.
    void setSilent(bool silent);
    // After a RESTART the seat is gone for this many searches, then comes back in the
    // mode asked for (or in forcedMode when it is 1 or 2).
    void setRestartBehaviour(int absentSearches, int forcedMode = 0);
    // Makes opening the read or write handle fail.
    void setOpenFailure(DWORD access);
    // The checksum the boot loader answers for a PROGRAM DEVICE line.
    static std::uint8_t lineChecksum(std::uint32_t address, const std::vector<std::uint8_t>& data);
    // Makes the next PROGRAM DEVICE answer carry a wrong checksum.
    void corruptNextChecksum();
    // The command code the reply to command carries (normally command itself).
    void setReplyCode(std::uint8_t command, std::uint8_t code);
    // The seat answers command with nothing (false: as usual again).
    void setUnanswered(std::uint8_t command, bool unanswered);
    // Writes of command are refused at once with this error (0: accepted).
    void setCommandWriteError(std::uint8_t command, DWORD error);
    // After this many more replies, the seat keeps every further reply back until
    // releaseReplies, as a busy boot loader would.
    void holdRepliesAfter(int replies);
    void releaseReplies();

    // Pulls the cable: pending transfers end, open handles die and the HID manager gets
    // the removal notice for the seat's path. plugIn puts the seat back.
    void unplug();
    void plugIn();

    // --- records ---
    std::vector<Report> writtenReports() const;
    std::vector<Report> writtenReports(std::uint8_t command) const;
    // When each report with the command was written: seconds of the machine's steady clock
    // (not the program's clock, which a test may drive by hand).
    std::vector<double> writeTimes(std::uint8_t command) const;
    // The lateral channel of every SET FORCE report since the records were cleared, as the
    // signed word over 32767.
    std::vector<float> lateralForces() const;
    std::size_t writeCount() const;
    void clearRecords();
    int searchCount() const;
    int openHandleCount() const;
    int transferOpenCount() const;
    std::uint8_t mode() const;
    bool isErased() const;
    std::map<std::uint32_t, std::vector<std::uint8_t>> programMemory() const;
    std::wstring path() const { return interfacePath; }

    // --- the transport ---
    bool findDevice(std::uint16_t vendor, std::uint16_t product, std::wstring& path, HIDP_CAPS& caps,
                    HANDLE& queryHandle) override;
    HANDLE openTransferHandle(const std::wstring& path, DWORD access) override;
    BOOL readFile(HANDLE handle, void* buffer, DWORD length, OVERLAPPED* overlapped) override;
    BOOL writeFile(HANDLE handle, const void* buffer, DWORD length, OVERLAPPED* overlapped) override;
    void cancelIo(HANDLE handle) override;
    void closeHandle(HANDLE handle) override;

private:
    struct PendingTransfer {
        HANDLE handle = nullptr;
        unsigned char* buffer = nullptr;
        DWORD length = 0;
        OVERLAPPED* overlapped = nullptr;
    };

    HANDLE newHandle();
    bool isLive(HANDLE handle) const;
    void answer(const Report& request);
    // Queues the answer to command as the scripted replies allow.
    void sendReply(std::uint8_t command, Report answer);
    void queueReply(const Report& reply);
    void deliverReplies();
    void endPending(PendingTransfer& pending);
    void endPendingOn(HANDLE handle);
    void killHandles();

    mutable std::mutex mutex;
    const std::wstring interfacePath;
    std::uint8_t currentMode = 2;
    std::array<std::uint8_t, 3> hardwareVersion = {{1, 2, 3}};
    std::array<std::uint8_t, 3> firmwareVersion = {{4, 5, 6}};
    USHORT inputLength = 65;
    USHORT outputLength = 65;
    std::uint8_t infoReplyCode = 0xFE;
    bool writesHang = false;
    DWORD writeError = 0;
    bool silent = false;
    bool present = true;
    int restartAbsentSearches = 0;
    int restartForcedMode = 0;
    int absentSearchesLeft = 0;
    DWORD openFailureAccess = 0;
    bool corruptChecksum = false;
    std::map<std::uint8_t, std::uint8_t> replyCodes;
    std::set<std::uint8_t> unanswered;
    std::map<std::uint8_t, DWORD> commandWriteErrors;
    int repliesBeforeHold = -1;
    bool holding = false;
    bool erased = false;
    std::map<std::uint32_t, std::vector<std::uint8_t>> memory;

    std::uintptr_t nextHandle = 0x5EA70000;
    std::set<HANDLE> liveHandles;
    std::set<HANDLE> deadHandles;
    std::deque<Report> replies;
    PendingTransfer pendingRead;
    PendingTransfer pendingWrite;
    std::vector<Report> written;
    std::vector<double> writtenAt;
    int searches = 0;
    int transferOpens = 0;
};

}  // namespace testsupport
