#pragma once
// A property that must hold for every input: stops the run loudly, under
// libFuzzer (which keeps the input) and in the corpus replay alike.
//
// FUZZ_MAX_LEN(n): the largest input the target's format takes, as the
// program defines it. Under libFuzzer the target runs at that length
// (-max_len=n unless the command line gives one); the corpus replay refuses
// a committed input longer than that.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define FUZZ_CHECK(cond)                                                              \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

namespace fuzzcheck {

// libFuzzer reads its flags after LLVMFuzzerInitialize, which may add to them.
inline int addMaxLen(int* argc, char*** argv, std::size_t maxLen) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    static std::string flag;
    static std::vector<char*> args;
    flag = "-max_len=" + std::to_string(maxLen);
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, flag.data());
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    std::fprintf(stderr, "INFO: the format's largest input: %s\n", flag.c_str());
    return 0;
}

}  // namespace fuzzcheck

#define FUZZ_MAX_LEN(n)                                                                        \
    extern "C" std::size_t velmeditFuzzMaxLen() { return std::size_t(n); }                    \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                             \
        return fuzzcheck::addMaxLen(argc, argv, velmeditFuzzMaxLen());                          \
    }
