// Writes the synthetic demo save: make_demo_save OUT.tnh
#include <cstdio>

#include "fixtures/SaveBuilder.h"

// Builds the demo save in memory and writes it to the single path given. Exits 2 on wrong usage, 1
// when the write fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_save OUT.tnh\n");
        return 2;
    }
    if (!fixtures::WriteBytes(argv[1], fixtures::BuildDemoSave())) {
        std::fprintf(stderr, "make_demo_save: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
