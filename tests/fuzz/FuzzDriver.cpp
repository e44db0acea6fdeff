// A small stand-in for libFuzzer's driver: feeds the target a bounded number of seeded
// random inputs and mutations of earlier ones, so that the sanitizers see them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    std::mt19937 random(12345);
    std::vector<std::uint8_t> input;
    for (long run = 0; run < runs; ++run) {
        switch (random() % 4) {
            case 0:  // fresh random input
                input.resize(random() % 4096);
                for (auto& b : input)
                    b = static_cast<std::uint8_t>(random());
                break;
            case 1:  // flip a few bytes
                for (int i = 0; i < 4 && !input.empty(); ++i)
                    input[random() % input.size()] ^= static_cast<std::uint8_t>(random());
                break;
            case 2:  // truncate or extend
                input.resize(input.empty() ? random() % 64 : random() % (input.size() * 2 + 1));
                break;
            default:  // all one byte value
                input.assign(random() % 2048, static_cast<std::uint8_t>(random()));
                break;
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld inputs run\n", runs);
    return 0;
}
