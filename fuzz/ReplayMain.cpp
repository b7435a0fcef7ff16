// Runs a fuzz target once over stored inputs, without libFuzzer: every file of the folders (and
// every file) named on the command line, in name order. A crash or a failed check ends the run
// like it would under the fuzzer; an empty or missing folder is an error too, so that a lost
// corpus does not pass unnoticed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

bool runFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so that reading past its end is caught.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER|FILE...\n", argv[0]);
        return 2;
    }
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given(argv[i]);
        std::vector<std::filesystem::path> files;
        std::error_code error;
        if (std::filesystem::is_directory(given, error)) {
            for (const auto &entry : std::filesystem::directory_iterator(given, error)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            if (files.empty()) {
                std::fprintf(stderr, "no inputs in %s\n", given.c_str());
                return 1;
            }
        } else {
            files.push_back(given);
        }
        std::sort(files.begin(), files.end());
        for (const auto &file : files) {
            if (!runFile(file))
                return 1;
            ++runs;
        }
    }
    std::printf("%d inputs ran\n", runs);
    return 0;
}
