// Any bytes as an officer card. Refused, the message says why; taken, the
// card written again reads back the same, and its import onto a person of
// each kind of record changes that person's own fields only (or, refused for
// a name, nothing).
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "cards/core/OfficerCard.h"
#include "fixtures/SaveBuilder.h"
#include "report/SaveDiff.h"
#include "save/FieldCatalog.h"
#include "save/SaveFile.h"
#include "text/Jislib.h"

FUZZ_MAX_LEN(cards::kMaxCardBytes)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once per process: the code table is loaded, then the demo save is parsed. It stays
    // unchanged, and each import below works on a copy of it.
    static const std::unique_ptr<SaveImage> demo = [] {
        LoadCodeTable();
        auto img = std::make_unique<SaveImage>();
        const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        loadImageFromBytes(bytes.data(), *img);
        return img;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cards::OfficerCard card;
    std::string message;
    if (cards::readCard(text, card, message) != cards::CardStatus::Ok) {
        FUZZ_CHECK(!message.empty());
        return 0;
    }
    FUZZ_CHECK(!card.name.empty());
    // Round trip: the written form of an accepted card must itself be accepted and must write back
    // to exactly the same text, though that text may differ from the input bytes.
    const std::string written = cards::writeCard(card);
    cards::OfficerCard again;
    FUZZ_CHECK(cards::readCard(written, again, message) == cards::CardStatus::Ok);
    FUZZ_CHECK(cards::writeCard(again) == written);

    static const cards::FaceChoice kFaces[] = {cards::FaceChoice::Keep, cards::FaceChoice::CardNumber,
                                               cards::FaceChoice::Number};
    int round = 0;
    for (int p : {17, 700, 770}) {
        // A fresh copy for each person, so one import cannot change what the next one starts from
        // or is compared against.
        auto img = std::make_unique<SaveImage>(*demo);
        std::vector<cards::SkippedItem> skipped;
        std::string refusal;
        // round runs 0, 1, 2, so the imports onto persons 17, 700 and 770 use Keep, CardNumber and
        // Number in turn.
        const cards::ImportChoices choices{kFaces[round++ % 3], 1300, std::nullopt};
        if (!cards::applyCard(card, p, choices, *img, skipped, refusal)) {
            FUZZ_CHECK(!refusal.empty());
            // A refused import must leave the copy byte for byte equal to the demo.
            FUZZ_CHECK(std::memcmp(img.get(), demo.get(), sizeof(SaveImage)) == 0);
            continue;
        }
        for (const cards::SkippedItem& s : skipped) FUZZ_CHECK(!s.reason.empty());
        // Each changed field must belong to person p, be one the save writes, and be a field that
        // holds that record.
        for (const Difference& d : diffImages(*demo, *img)) {
            FUZZ_CHECK(d.field->kind == RecordKind::Person && d.record == p);
            FUZZ_CHECK(d.field->storage == Storage::Written);
            FUZZ_CHECK(holdsRecord(*d.field, p));
        }
    }
    return 0;
}
