// Writes the synthetic portrait archive: make_portrait_archive OUT.tnh
#include <cstdio>

#include "fixtures/PortraitArchiveBuilder.h"

// Writes the portrait archive to the one path named on the command line. Exits 2 on wrong usage, 1
// when writing fails, otherwise 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_portrait_archive OUT.tnh\n");
        return 2;
    }
    if (!fixtures::WritePortraitArchive(argv[1])) {
        std::fprintf(stderr, "make_portrait_archive: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
