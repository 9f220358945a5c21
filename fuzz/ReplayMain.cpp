// Without libFuzzer: runs the target once on every file of the folders (or
// files) named on the command line, so the committed corpus is a test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" std::size_t velmeditFuzzMaxLen();  // FUZZ_MAX_LEN of the target

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else {
            inputs.push_back(p);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs: the corpus is missing\n");
        return 1;
    }
    for (const auto& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A copy of exactly the input's size, so reads past its end are caught by a sanitizer.
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        // An input the format never takes would test what the program never reads.
        if (data.size() > velmeditFuzzMaxLen()) {
            std::fprintf(stderr, "%s: %zu bytes, more than the format takes (%zu)\n", p.string().c_str(), data.size(),
                         velmeditFuzzMaxLen());
            return 1;
        }
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
