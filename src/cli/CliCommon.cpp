/*
 * Holds the console commands' shared reporting. `why` turns a save's read or write status into the
 * words the player sees. `complain` puts the program's name before every message and sends it to
 * standard error. printDifferences writes the list of differences to standard output as
 * tab-separated rows, one row per difference, and checks the output only once, at the end.
 */
#include "cli/CliCommon.h"

#include <iostream>

namespace cli {

// NotRegular and LinkLoop share OpenFailed's words. The switch has no default, so a value outside
// the listed cases reaches the last return.
std::string why(SaveIoStatus s) {
    switch (s) {
    case SaveIoStatus::Ok: return "ok";
    case SaveIoStatus::NotFound: return "no such file";
    case SaveIoStatus::OpenFailed: return "cannot be opened";
    case SaveIoStatus::TooShort: return "too short to be a save file";
    case SaveIoStatus::ReadFailed: return "read failed";
    case SaveIoStatus::WriteFailed: return "write failed";
    case SaveIoStatus::NotRegular: return "cannot be opened";
    case SaveIoStatus::LinkLoop: return "cannot be opened";
    case SaveIoStatus::TooLarge: return "larger than 64 MiB, not a save file";
    case SaveIoStatus::Changed: return "changed by another program meanwhile";
    case SaveIoStatus::VerifyFailed: return "reads back other than written";
    }
    return "unknown error";
}

void complain(const std::string& message) { std::cerr << "velmedit-cli: " << message << '\n'; }

// Each row holds the record, the label, the value before and the value after, separated by tabs. A
// write error anywhere in the list shows up only at the final flush.
bool printDifferences(const SaveImage& a, const SaveImage& b, const std::vector<Difference>& diffs,
                      const std::string& aside) {
    // Row by row into a large output buffer: a list of every field of two
    // unrelated campaigns is some 90 000 lines.
    static char buffer[1 << 16];
    // The buffer is static because stdout goes on using it after this call returns. Standard C
    // allows setvbuf only before any other operation on the stream.
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    DifferenceDescriber describer(a, b);
    DifferenceText row;
    std::string line;
    for (const Difference& d : diffs) {
        describer.describe(d, row);
        line.clear();
        line.append(row.recordText).append(1, '\t').append(row.label).append(1, '\t');
        line.append(row.before).append(1, '\t').append(row.after).append(1, '\n');
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        complain("cannot write the output" + aside);
        return false;
    }
    return true;
}

}  // namespace cli
