#include "sources/udp/UdpListener.h"

#include <ostream>
#include <utility>

#include "core/log/Log.h"
#include "sources/interface/SourceDeviceLogger.h"

namespace Source {

UdpListener::UdpListener(std::size_t receiveBufferSize, std::wstring messagePrefix, SocketErrorText errorText)
    : buffer(receiveBufferSize == 0 ? 1 : receiveBufferSize), prefix(std::move(messagePrefix)), errorText(errorText) {}

bool UdpListener::open(SourceDeviceLogger* logger, const std::uint8_t address[4], std::uint16_t port) {
    oversizeLogged = false;
    switch (socket.open(address, port)) {
        case UdpSocket::OpenResult::Bound:
            writeMessage(logger, L" Socket initialized. Listening.");
            return true;
        case UdpSocket::OpenResult::StartupFailed:
            writeMessage(logger, L" Socket initialization failed. Winsock initialization error.");
            return false;
        case UdpSocket::OpenResult::SocketFailed:
            break;
    }
    writeMessage(logger, L" Socket initialization failed. Socket error.");
    return false;
}

void UdpListener::writeMessage(SourceDeviceLogger* logger, const wchar_t* text) const {
    if (!logger)
        return;
    logger->getSourceLogStream() << prefix << text;
    logger->endSourceLogLine();
}

void UdpListener::reportSocketError(SourceDeviceLogger* logger, int code) const {
    if (!logger)
        return;
    if (errorText == SocketErrorText::WithCode)
        logger->getSourceLogStream() << prefix << L" Socket error: " << code;
    else
        logger->getSourceLogStream() << prefix << L" Socket error.";
    logger->endSourceLogLine();
}

void UdpListener::noteOversize() {
    // Once per socket: a game that always sends too much would otherwise fill the log.
    if (oversizeLogged)
        return;
    oversizeLogged = true;
    MORVA_LOG_WARNING("Source::UdpListener::drain",
                      "Datagram larger than the receive buffer of " << buffer.size() << " bytes dropped");
}

}  // namespace Source
