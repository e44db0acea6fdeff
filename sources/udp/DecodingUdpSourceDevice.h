#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "sources/udp/UdpSourceDevice.h"

namespace Source {

// True when Decoder offers void computeWithoutDatagram(SourceOutput&).
template <typename Decoder, typename = void>
struct HandlesTickWithoutDatagram : std::false_type {};
template <typename Decoder>
struct HandlesTickWithoutDatagram<
    Decoder, std::void_t<decltype(std::declval<Decoder&>().computeWithoutDatagram(std::declval<SourceOutput&>()))>>
    : std::true_type {};

// A network source whose work is done by a portable decoder: Decoder offers
// bool accept(const std::uint8_t*, std::size_t), void computeOutput(SourceOutput&) and
// void reset(), and knows nothing of sockets. A decoder that works in a tick without a
// datagram as well (effects that run on, an output repeated) also offers
// void computeWithoutDatagram(SourceOutput&).
template <typename Decoder>
class DecodingUdpSourceDevice : public UdpSourceDevice {
public:
    const Decoder& getDecoder() const { return decoder; }

protected:
    template <typename... DecoderArguments>
    DecodingUdpSourceDevice(SourceDeviceLogger* logger, std::size_t receiveBufferSize, std::wstring messagePrefix,
                            SocketErrorText errorText, DecoderArguments&&... decoderArguments)
        : UdpSourceDevice(logger, receiveBufferSize, std::move(messagePrefix), errorText),
          decoder(std::forward<DecoderArguments>(decoderArguments)...) {}

    bool acceptDatagram(const std::uint8_t* data, std::size_t size) override { return decoder.accept(data, size); }
    void computeOutput(SourceOutput& output) override { decoder.computeOutput(output); }
    void computeWithoutDatagram(SourceOutput& output) override {
        if constexpr (HandlesTickWithoutDatagram<Decoder>::value)
            decoder.computeWithoutDatagram(output);
        else
            UdpSourceDevice::computeWithoutDatagram(output);
    }
    void resetHistory() override { decoder.reset(); }

    Decoder decoder;
};

}  // namespace Source
