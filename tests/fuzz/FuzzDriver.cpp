// A small stand-in for libFuzzer's driver: feeds the target a bounded number of seeded
// random inputs and mutations of earlier ones, so that the sanitizers see them.
// fuzz_target RUNS [SEED_FILE...]: the seed files run first and are mutated in turn.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int i = 2; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read the seed %s\n", argv[i]);
            return 1;
        }
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(seeds.back().data(), seeds.back().size());
    }
    std::mt19937 random(12345);
    std::vector<std::uint8_t> input;
    for (long run = 0; run < runs; ++run) {
        switch (random() % (seeds.empty() ? 4 : 5)) {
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
            case 3:  // all one byte value
                input.assign(random() % 2048, static_cast<std::uint8_t>(random()));
                break;
            default:  // back to a seed
                input = seeds[random() % seeds.size()];
                break;
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld inputs run\n", runs);
    return 0;
}
