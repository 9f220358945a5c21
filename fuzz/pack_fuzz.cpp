// Any bytes as an officer pack. Refused, the message says why; taken, the
// pack written again reads back the same, and its import (the default plan
// with faces, onto the free new-person slots) changes the planned persons'
// own fields only -- or, refused, nothing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "cards/core/OfficerPack.h"
#include "fixtures/SaveBuilder.h"
#include "portraits/core/PortraitWrite.h"
#include "report/SaveDiff.h"
#include "save/FieldCatalog.h"
#include "save/SaveFile.h"
#include "text/Jislib.h"

FUZZ_MAX_LEN(cards::kMaxPackBytes)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The demo campaign, parsed once per process after the code table is loaded; it is never
    // changed, and the import below runs on a copy of it.
    static const std::unique_ptr<SaveImage> demo = [] {
        LoadCodeTable();
        auto img = std::make_unique<SaveImage>();
        const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        loadImageFromBytes(bytes.data(), *img);
        return img;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cards::OfficerPack pack;
    std::string message;
    // A refused pack must give a reason and must leave pack.cards empty.
    if (cards::readPack(text, pack, message) != cards::PackStatus::Ok) {
        FUZZ_CHECK(!message.empty());
        FUZZ_CHECK(pack.cards.empty());
        return 0;
    }
    FUZZ_CHECK(!pack.cards.empty() && pack.cards.size() <= cards::kMaxPackCards);
    // Writing, reading and writing again must give identical text, so the written form is one that
    // readPack takes back unchanged.
    const std::string written = cards::writePack(pack);
    cards::OfficerPack again;
    FUZZ_CHECK(cards::readPack(written, again, message) == cards::PackStatus::Ok);
    FUZZ_CHECK(cards::writePack(again) == written);

    cards::PackPlan plan;
    if (!cards::planPack(pack, *demo, nullptr, true, plan, message)) {
        FUZZ_CHECK(!message.empty());
        return 0;
    }
    // The plan pairs each card, by index, with one person and one portrait entry. The entry is
    // negative exactly when the card has no picture, and each entry that is set must be a number
    // checkPortraitNumber accepts.
    FUZZ_CHECK(plan.persons.size() == pack.cards.size() && plan.portraits.size() == pack.cards.size());
    for (std::size_t i = 0; i < plan.portraits.size(); ++i) {
        FUZZ_CHECK((plan.portraits[i] >= 0) == !pack.cards[i].picture.empty());
        if (plan.portraits[i] >= 0) FUZZ_CHECK(checkPortraitNumber(plan.portraits[i]) == PortraitWriteStatus::Ok);
    }
    // A copy of the demo, so a refusal can be checked against the untouched original byte for
    // byte.
    auto img = std::make_unique<SaveImage>(*demo);
    std::vector<std::vector<cards::SkippedItem>> skipped;
    if (!cards::applyPack(pack, plan, *img, skipped, message)) {
        FUZZ_CHECK(!message.empty());
        FUZZ_CHECK(std::memcmp(img.get(), demo.get(), sizeof(SaveImage)) == 0);
        return 0;
    }
    // Every changed field must be a person field of a person the plan chose, and one that holds
    // that record; a change anywhere else fails.
    for (const Difference& d : diffImages(*demo, *img)) {
        FUZZ_CHECK(d.field->kind == RecordKind::Person);
        FUZZ_CHECK(std::find(plan.persons.begin(), plan.persons.end(), d.record) != plan.persons.end());
        FUZZ_CHECK(holdsRecord(*d.field, d.record));
    }
    return 0;
}
