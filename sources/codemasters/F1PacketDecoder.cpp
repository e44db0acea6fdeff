#include "sources/codemasters/F1PacketDecoder.h"

#include "sources/interface/HoldRequest.h"

namespace Source::CodeMasters {

namespace {
const char* const location = "Source::CodeMasters::F1SourceDevice::getOutput";
}

F1PacketDecoder::F1PacketDecoder(const core::matrix::GPVector3& handlingLever) : handlingLever(handlingLever) {}

bool F1PacketDecoder::accept(const std::uint8_t* data, std::size_t size) {
    LegacyPacket packet;
    // Values that are not numbers are kept: the output's own checks report them.
    if (!packet.read(data, size))
        return false;
    // A datagram that repeats the current time only replaces the current record.
    if (packet.time() != records.current.time()) {
        records.keepCurrentAsPrevious();
    }
    records.setCurrent(packet);
    records.newData = records.hasPreviousRecord && records.current.time() * records.previous.time() != 0.0f;
    return true;
}

CarSample F1PacketDecoder::sampleOf(const LegacyPacket& packet) {
    CarSample sample;
    sample.time = packet.time();
    sample.position = packet.position();
    sample.velocity = packet.velocity();
    sample.lateral = packet.lateral();
    sample.forward = packet.forward();
    return sample;
}

void F1PacketDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    if (!records.newData) {
        output.valid = false;
        return;
    }
    const bool moving = records.current.field[LegacyPacket::Speed] > 1.0f;
    computeF1Output(sampleOf(records.current), sampleOf(records.previous), moving, rates, handlingLever,
                    F1TimeRule::Legacy, location, output);
}

void F1PacketDecoder::reset() {
    records.clear();
    rates.clear();
}

}  // namespace Source::CodeMasters
