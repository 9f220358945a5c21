// A patch file as a script or a player writes it. A patch is taken whole or
// not at all: refused, the image is as it was and the message names the
// place; taken, only fields the save writes changed, and the dump of the
// result, applied to the campaign as it was, gives the result again.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "batch/SavePatch.h"
#include "fixtures/SaveBuilder.h"
#include "report/SaveDiff.h"
#include "report/SaveDump.h"
#include "save/SaveFile.h"
#include "text/Jislib.h"

FUZZ_MAX_LEN(kMaxPatchBytes)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<SaveImage> demo = [] {
        LoadCodeTable();
        auto img = std::make_unique<SaveImage>();
        const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        loadImageFromBytes(bytes.data(), *img);
        return img;
    }();
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    auto img = std::make_unique<SaveImage>(*demo);
    std::string error;
    if (!applyJsonPatch(json, *img, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(std::memcmp(img.get(), demo.get(), sizeof(SaveImage)) == 0);
        return 0;
    }
    const std::vector<Difference> diffs = diffImages(*demo, *img);
    for (const Difference& d : diffs) FUZZ_CHECK(d.field->storage == Storage::Written);
    if (diffs.empty()) return 0;
    std::ostringstream dump;
    dumpJson(*img, dump);
    auto again = std::make_unique<SaveImage>(*demo);
    FUZZ_CHECK(applyJsonPatch(dump.str(), *again, error));
    FUZZ_CHECK(std::memcmp(again.get(), img.get(), sizeof(SaveImage)) == 0);
    return 0;
}
