// Feeds sequences of arbitrary datagrams to the F1 2020-22 and F1 2023 decoders. Half of
// the datagrams get a plausible motion header, so that the output computation is reached.
#include "sources/codemasters/F1MotionPacketDecoder.h"
#include "tests/sources/codemasters/CodeMastersDatagrams.h"
#include "tests/support/DatagramFuzz.h"

using Source::CodeMasters::F1MotionPacketDecoder;
using Source::CodeMasters::MotionPacketLayout;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const MotionPacketLayout& layout = (data[0] & 1) ? MotionPacketLayout::f12023 : MotionPacketLayout::f12020;
    F1MotionPacketDecoder decoder(layout, codemasterstest::carLever());
    Source::SourceOutput output;
    fuzzsupport::forEachDatagram(
        data + 1, size - 1, 1600,
        [&](std::vector<std::uint8_t> datagram, std::uint8_t control) {
            if ((control & 2) && datagram.size() > layout.firstCarOffset) {
                const std::uint16_t format = static_cast<std::uint16_t>(layout.firstFormat + (control >> 6) % 3);
                datagram[0] = static_cast<std::uint8_t>(format);
                datagram[1] = static_cast<std::uint8_t>(format >> 8);
                datagram[layout.packetIdOffset] = 0;
                datagram[layout.playerCarIndexOffset] = static_cast<std::uint8_t>((control >> 2) % 23);
            }
            decoder.accept(datagram.data(), datagram.size());
        },
        [&] {
            decoder.computeOutput(output);
            fuzzsupport::checkOutput(output);
        });
    return 0;
}
