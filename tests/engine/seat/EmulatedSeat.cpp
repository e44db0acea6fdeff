#include "tests/engine/seat/EmulatedSeat.h"

#include <chrono>
#include <cstring>

#include "core/hid/HIDManager.h"

namespace testsupport {

namespace {

constexpr unsigned char getDeviceInfo = 0xFE;
constexpr unsigned char setForce = 0xB1;
constexpr unsigned char setDutyCycles = 0xB2;
constexpr unsigned char eraseDevice = 0xA1;
constexpr unsigned char programDevice = 0xA2;
constexpr unsigned char restart = 0xFF;

core::util::SharedPointer<core::HID::HIDDevice> seatDevice() {
    return core::HID::HIDManager::getInstance()->getDevice(EmulatedSeat::vendorId, EmulatedSeat::productId);
}

}  // namespace

EmulatedSeat::EmulatedSeat()
    : interfacePath(L"\\\\?\\hid#vid_04d8&pid_fd51#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}") {}

EmulatedSeat::~EmulatedSeat() = default;

void EmulatedSeat::install() {
    seatDevice()->setTransport(this);
}

void EmulatedSeat::uninstall() {
    seatDevice()->setTransport(nullptr);
}

void EmulatedSeat::setMode(std::uint8_t mode) {
    std::lock_guard<std::mutex> guard(mutex);
    currentMode = mode;
}

void EmulatedSeat::setVersions(std::array<std::uint8_t, 3> hardware, std::array<std::uint8_t, 3> firmware) {
    std::lock_guard<std::mutex> guard(mutex);
    hardwareVersion = hardware;
    firmwareVersion = firmware;
}

void EmulatedSeat::setReportLengths(USHORT input, USHORT output) {
    std::lock_guard<std::mutex> guard(mutex);
    inputLength = input;
    outputLength = output;
}

void EmulatedSeat::setInfoReplyCode(std::uint8_t code) {
    std::lock_guard<std::mutex> guard(mutex);
    infoReplyCode = code;
}

void EmulatedSeat::setWritesHang(bool hang) {
    std::lock_guard<std::mutex> guard(mutex);
    writesHang = hang;
}

void EmulatedSeat::setWriteError(DWORD error) {
    std::lock_guard<std::mutex> guard(mutex);
    writeError = error;
}

void EmulatedSeat::setSilent(bool beSilent) {
    std::lock_guard<std::mutex> guard(mutex);
    silent = beSilent;
}

void EmulatedSeat::setRestartBehaviour(int absentSearches, int forcedMode) {
    std::lock_guard<std::mutex> guard(mutex);
    restartAbsentSearches = absentSearches;
    restartForcedMode = forcedMode;
}

void EmulatedSeat::setOpenFailure(DWORD access) {
    std::lock_guard<std::mutex> guard(mutex);
    openFailureAccess = access;
}

std::uint8_t EmulatedSeat::lineChecksum(std::uint32_t address, const std::vector<std::uint8_t>& data) {
    unsigned sum = (address & 0xFF) + ((address >> 8) & 0xFF) + ((address >> 16) & 0xFF) + ((address >> 24) & 0xFF);
    sum += static_cast<unsigned>(data.size());
    for (std::uint8_t byte : data) {
        sum += byte;
    }
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

void EmulatedSeat::corruptNextChecksum() {
    std::lock_guard<std::mutex> guard(mutex);
    corruptChecksum = true;
}

void EmulatedSeat::setReplyCode(std::uint8_t command, std::uint8_t code) {
    std::lock_guard<std::mutex> guard(mutex);
    replyCodes[command] = code;
}

void EmulatedSeat::setUnanswered(std::uint8_t command, bool isUnanswered) {
    std::lock_guard<std::mutex> guard(mutex);
    if (isUnanswered) {
        unanswered.insert(command);
    } else {
        unanswered.erase(command);
    }
}

void EmulatedSeat::setCommandWriteError(std::uint8_t command, DWORD error) {
    std::lock_guard<std::mutex> guard(mutex);
    commandWriteErrors[command] = error;
}

void EmulatedSeat::holdRepliesAfter(int replies) {
    std::lock_guard<std::mutex> guard(mutex);
    repliesBeforeHold = replies;
}

void EmulatedSeat::releaseReplies() {
    std::lock_guard<std::mutex> guard(mutex);
    repliesBeforeHold = -1;
    holding = false;
    deliverReplies();
}

void EmulatedSeat::unplug() {
    {
        std::lock_guard<std::mutex> guard(mutex);
        present = false;
        killHandles();
    }
    // As Windows would: a removal notice for the interface path (outside the lock, since
    // closing the device calls back into this transport).
    core::HID::HIDManager::getInstance()->onDeviceRemoved(core::HID::HIDDevice::normalisePath(interfacePath));
}

void EmulatedSeat::plugIn() {
    std::lock_guard<std::mutex> guard(mutex);
    present = true;
}

std::vector<EmulatedSeat::Report> EmulatedSeat::writtenReports() const {
    std::lock_guard<std::mutex> guard(mutex);
    return written;
}

std::vector<EmulatedSeat::Report> EmulatedSeat::writtenReports(std::uint8_t command) const {
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<Report> selected;
    for (const Report& report : written) {
        if (report[1] == command) {
            selected.push_back(report);
        }
    }
    return selected;
}

std::vector<double> EmulatedSeat::writeTimes(std::uint8_t command) const {
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<double> times;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i][1] == command) {
            times.push_back(writtenAt[i]);
        }
    }
    return times;
}

std::vector<float> EmulatedSeat::lateralForces() const {
    std::vector<float> forces;
    for (const Report& report : writtenReports(setForce)) {
        const auto word = static_cast<std::int16_t>(report[2] | report[3] << 8);
        forces.push_back(word / 32767.0f);
    }
    return forces;
}

std::size_t EmulatedSeat::writeCount() const {
    std::lock_guard<std::mutex> guard(mutex);
    return written.size();
}

void EmulatedSeat::clearRecords() {
    std::lock_guard<std::mutex> guard(mutex);
    written.clear();
    writtenAt.clear();
    searches = 0;
    transferOpens = 0;
}

int EmulatedSeat::searchCount() const {
    std::lock_guard<std::mutex> guard(mutex);
    return searches;
}

int EmulatedSeat::openHandleCount() const {
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<int>(liveHandles.size() + deadHandles.size());
}

int EmulatedSeat::transferOpenCount() const {
    std::lock_guard<std::mutex> guard(mutex);
    return transferOpens;
}

std::uint8_t EmulatedSeat::mode() const {
    std::lock_guard<std::mutex> guard(mutex);
    return currentMode;
}

bool EmulatedSeat::isErased() const {
    std::lock_guard<std::mutex> guard(mutex);
    return erased;
}

std::map<std::uint32_t, std::vector<std::uint8_t>> EmulatedSeat::programMemory() const {
    std::lock_guard<std::mutex> guard(mutex);
    return memory;
}

HANDLE EmulatedSeat::newHandle() {
    HANDLE handle = reinterpret_cast<HANDLE>(nextHandle);
    nextHandle += 4;
    liveHandles.insert(handle);
    return handle;
}

bool EmulatedSeat::isLive(HANDLE handle) const {
    return liveHandles.count(handle) != 0;
}

bool EmulatedSeat::findDevice(std::uint16_t vendor, std::uint16_t product, std::wstring& path, HIDP_CAPS& caps,
                              HANDLE& queryHandle) {
    std::lock_guard<std::mutex> guard(mutex);
    ++searches;
    if (absentSearchesLeft > 0) {
        --absentSearchesLeft;
        return false;
    }
    if (!present || vendor != vendorId || product != productId) {
        return false;
    }
    path = interfacePath;
    caps = HIDP_CAPS();
    caps.InputReportByteLength = inputLength;
    caps.OutputReportByteLength = outputLength;
    queryHandle = newHandle();
    return true;
}

HANDLE EmulatedSeat::openTransferHandle(const std::wstring& path, DWORD access) {
    std::lock_guard<std::mutex> guard(mutex);
    ++transferOpens;
    if (!present || path != interfacePath || access == openFailureAccess) {
        return INVALID_HANDLE_VALUE;
    }
    return newHandle();
}

BOOL EmulatedSeat::readFile(HANDLE handle, void* buffer, DWORD length, OVERLAPPED* overlapped) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!isLive(handle)) {
        SetLastError(deadHandles.count(handle) != 0 ? ERROR_DEVICE_NOT_CONNECTED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    pendingRead = PendingTransfer{handle, static_cast<unsigned char*>(buffer), length, overlapped};
    deliverReplies();
    if (pendingRead.overlapped != nullptr) {
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    return TRUE;
}

BOOL EmulatedSeat::writeFile(HANDLE handle, const void* buffer, DWORD length, OVERLAPPED* overlapped) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!isLive(handle)) {
        SetLastError(deadHandles.count(handle) != 0 ? ERROR_DEVICE_NOT_CONNECTED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (writeError != 0) {
        SetLastError(writeError);
        return FALSE;
    }
    Report report = {};
    std::memcpy(report.data(), buffer, length < report.size() ? length : report.size());
    const auto refused = commandWriteErrors.find(report[1]);
    if (refused != commandWriteErrors.end() && refused->second != 0) {
        SetLastError(refused->second);
        return FALSE;
    }
    written.push_back(report);
    writtenAt.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    if (writesHang) {
        pendingWrite = PendingTransfer{handle, nullptr, length, overlapped};
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    SetEvent(overlapped->hEvent);
    answer(report);
    return TRUE;
}

void EmulatedSeat::answer(const Report& request) {
    Report reply = {};
    reply[1] = request[1];
    switch (request[1]) {
        case getDeviceInfo:
            reply[1] = infoReplyCode;
            reply[2] = currentMode;
            std::memcpy(&reply[3], hardwareVersion.data(), 3);
            std::memcpy(&reply[6], firmwareVersion.data(), 3);
            sendReply(request[1], reply);
            break;
        case setForce:
        case setDutyCycles:
            break;
        case eraseDevice:
            if (currentMode == 1) {
                memory.clear();
                erased = true;
                sendReply(request[1], reply);
            }
            break;
        case programDevice:
            if (currentMode == 1) {
                std::uint32_t address = 0;
                std::memcpy(&address, &request[4], 4);
                const std::size_t count = request[8] <= 56 ? request[8] : 56;
                std::vector<std::uint8_t> data(request.begin() + 9, request.begin() + 9 + count);
                memory[address] = data;
                reply[2] = lineChecksum(address, data);
                if (corruptChecksum) {
                    reply[2] = static_cast<unsigned char>(reply[2] + 1);
                    corruptChecksum = false;
                }
                sendReply(request[1], reply);
            }
            break;
        case restart:
            // The seat drops off the bus and comes back in the mode asked for.
            currentMode = restartForcedMode == 1 || restartForcedMode == 2
                              ? static_cast<std::uint8_t>(restartForcedMode)
                              : request[2];
            absentSearchesLeft = restartAbsentSearches;
            killHandles();
            break;
        default:
            break;
    }
}

void EmulatedSeat::sendReply(std::uint8_t command, Report answer) {
    if (unanswered.count(command) != 0) {
        return;
    }
    // GET DEVICE INFO keeps its own code setting.
    const auto code = replyCodes.find(command);
    if (command != getDeviceInfo && code != replyCodes.end()) {
        answer[1] = code->second;
    }
    queueReply(answer);
}

void EmulatedSeat::queueReply(const Report& reply) {
    if (silent) {
        return;
    }
    if (repliesBeforeHold == 0) {
        holding = true;
        repliesBeforeHold = -1;
    } else if (repliesBeforeHold > 0) {
        --repliesBeforeHold;
    }
    replies.push_back(reply);
    deliverReplies();
}

void EmulatedSeat::deliverReplies() {
    if (holding || pendingRead.overlapped == nullptr || replies.empty()) {
        return;
    }
    const Report& reply = replies.front();
    std::memcpy(pendingRead.buffer, reply.data(),
                pendingRead.length < reply.size() ? pendingRead.length : reply.size());
    replies.pop_front();
    endPending(pendingRead);
}

void EmulatedSeat::endPending(PendingTransfer& pending) {
    if (pending.overlapped != nullptr) {
        SetEvent(pending.overlapped->hEvent);
    }
    pending = PendingTransfer();
}

void EmulatedSeat::killHandles() {
    endPending(pendingRead);
    endPending(pendingWrite);
    replies.clear();
    deadHandles.insert(liveHandles.begin(), liveHandles.end());
    liveHandles.clear();
}

void EmulatedSeat::endPendingOn(HANDLE handle) {
    if (pendingRead.handle == handle) {
        endPending(pendingRead);
    }
    if (pendingWrite.handle == handle) {
        endPending(pendingWrite);
    }
}

void EmulatedSeat::cancelIo(HANDLE handle) {
    std::lock_guard<std::mutex> guard(mutex);
    endPendingOn(handle);
}

void EmulatedSeat::closeHandle(HANDLE handle) {
    std::lock_guard<std::mutex> guard(mutex);
    endPendingOn(handle);
    liveHandles.erase(handle);
    deadHandles.erase(handle);
}

}  // namespace testsupport
