// The batch terms as a player or a script types them: the first byte picks
// the kind, the rest is the conditions, a line break, then the changes. A
// term is taken or named in the message; a batch changes only fields the
// save writes, of the kind named, of records the conditions chose.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "batch/BatchTerms.h"
#include "fixtures/SaveBuilder.h"
#include "report/SaveDiff.h"
#include "save/SaveFile.h"
#include "text/Jislib.h"

// The program sets no length on terms: the longest come through velmedit-cli
// set, whose conditions and changes are one argument each, and Linux passes
// at most 128 KiB in one argument (MAX_ARG_STRLEN); the window's boxes take
// 32767 characters.
constexpr std::size_t kArgumentMax = 128 * 1024;
FUZZ_MAX_LEN(1 + kArgumentMax + 1 + kArgumentMax)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<SaveImage> demo = [] {
        LoadCodeTable();
        auto img = std::make_unique<SaveImage>();
        const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        loadImageFromBytes(bytes.data(), *img);
        return img;
    }();
    if (size == 0) return 0;
    const auto kind = RecordKind(data[0] % kRecordKindCount);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = text.find('\n');
    const std::string where = text.substr(0, cut);
    const std::string set = cut == std::string::npos ? std::string() : text.substr(cut + 1);

    BatchTerms terms;
    std::string error;
    if (!parseBatchTerms(kind, where, set, *demo, terms, error)) {
        FUZZ_CHECK(error.rfind("无法识别：", 0) == 0 || error.rfind("超出范围：", 0) == 0 ||
                   error.find("：最多只能保存两个汉字（或四个字母）。") != std::string::npos);
        return 0;
    }
    const std::vector<int> chosen = matchRecords(terms, *demo);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        FUZZ_CHECK(chosen[i] >= 0 && chosen[i] < recordCount(kind));
        FUZZ_CHECK(i == 0 || chosen[i - 1] < chosen[i]);
    }
    auto after = std::make_unique<SaveImage>(*demo);
    const int changed = applyBatch(terms, chosen, *after);
    FUZZ_CHECK(changed >= 0 && std::size_t(changed) <= chosen.size());
    std::vector<bool> isChosen(std::size_t(recordCount(kind)), false);
    for (const int r : chosen) isChosen[std::size_t(r)] = true;
    for (const Difference& d : diffImages(*demo, *after)) {
        FUZZ_CHECK(d.field->kind == kind);
        FUZZ_CHECK(d.field->storage == Storage::Written);
        FUZZ_CHECK(isChosen[std::size_t(d.record)]);
        // A typed name always leaves room for its end mark.
        if (d.field->value == ValueKind::Name) FUZZ_CHECK(fieldBytes(*after, *d.field, d.record)[kNameFieldSize - 1] == 0);
    }
    return 0;
}
