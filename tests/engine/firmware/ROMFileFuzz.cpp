// Any bytes as a ROM file: the reader must stay inside them, and what it accepts must add up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/firmware/ROMFileStruct.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Morva::ROMFileStruct rom;
    const auto result = Morva::ROMFileStruct::parseROMBytes(data, size, rom);
    std::size_t length = Morva::ROMFileStruct::headerSize + Morva::ROMFileStruct::crcSize;
    for (const Morva::ROMFileLine& line : rom.lines) {
        length += 4 + 1 + line.data.size() + 1;
    }
    if (result == Morva::ROMFileStruct::ParseResult::truncated ? !rom.lines.empty() || rom.vendorId != 0
                                                               : length > size) {
        std::abort();
    }
    rom.isProgrammable();
    return 0;
}
