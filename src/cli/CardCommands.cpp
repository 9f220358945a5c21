// card export / import: one person carried to another save as an officer
// card (*.tnhcard), written as set writes a save; the face goes into the
// portrait archive after the save's backups and before the save, and is
// put back when the save then cannot be written.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "base/FileOps.h"
#include "base/Numbers.h"
#include "base/Paths.h"
#include "cards/core/OfficerCard.h"
#include "cli/CliCommon.h"
#include "cli/PortraitCommands.h"
#include "portraits/core/PortraitData.h"
#include "portraits/core/PortraitWrite.h"
#include "save/SaveFile.h"
#include "text/Chinese.h"
#ifdef VELMEDIT_PICTURES
#include "pictures/PortraitPicture.h"
#endif

namespace cli {
namespace {

// Accepts only whole numbers from 0 to `last`, inclusive. Text that parseInteger rejects, a
// negative value or a value above `last` gives nullopt. The value is narrowed to int only after
// the range check, so a huge number cannot wrap into range. With last 1594, both "1595" and "-1"
// give nullopt.
std::optional<int> parseCount(const std::string& text, int last) {
    const auto v = parseInteger(text);
    if (!v || *v < 0 || *v > last) return std::nullopt;
    return int(*v);
}

// The options and positional words that takeArgs gathers. An optional that stays unset tells
// runExport and runImport the option was not given, and `paths` keeps the positional words in the
// order they stood.
struct CardArgs {
    bool dryRun = false;
    std::optional<std::filesystem::path> archive;
    std::optional<std::string> portrait;
    std::vector<std::filesystem::path> paths;
};

// Options stand anywhere after the subcommand; false for one given twice or without its value.
bool takeArgs(const std::vector<std::filesystem::path>& args, CardArgs& out) {
    // Starts at 2 because args[0] is the command word and args[1] the subcommand, which runCard
    // reads itself. "card import s.sav --dry-run 5 x.tnhcard" gives dryRun set and paths {s.sav,
    // 5, x.tnhcard}.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string a = args[i].string();
        if (a == "--dry-run") {
            if (out.dryRun) return false;
            out.dryRun = true;
        } else if (a == "--archive") {
            // The value is taken with ++i, so the loop does not read it again as a word of its
            // own. Any next word is taken as the value, even one that starts with "--". A flag
            // given as the last word has no value, and the whole line is refused.
            if (out.archive || i + 1 >= args.size()) return false;
            out.archive = args[++i];
        } else if (a == "--portrait") {
            if (out.portrait || i + 1 >= args.size()) return false;
            out.portrait = args[++i].string();
        } else {
            // Every word that is not one of the three options counts as positional, a misspelt
            // option among them, so runCard refuses it only because the count of paths is no
            // longer 3.
            out.paths.push_back(args[i]);
        }
    }
    return true;
}

// Complains by itself, so a caller only has to return kTrouble on nullopt. The range runs from 0
// to kPersonCount - 1.
std::optional<int> takePerson(const std::filesystem::path& arg) {
    const auto p = parseCount(arg.string(), kPersonCount - 1);
    if (!p) complain("not a person number from 0 to " + std::to_string(kPersonCount - 1) + ": " + utf8Path(arg));
    return p;
}

// The paths are SAVE PERSON CARD. The save is only loaded, never written, and only the card path
// is replaced.
int runExport(const CardArgs& a) {
    const std::filesystem::path& save = a.paths[0];
    const auto p = takePerson(a.paths[1]);
    if (!p) return kTrouble;
    auto img = std::make_unique<SaveImage>();
    if (const SaveIoStatus s = loadSaveImage(save, *img); s != SaveIoStatus::Ok) {
        complain(utf8Path(save) + ": " + why(s));
        return kTrouble;
    }
    cards::OfficerCard card = cards::cardOfPerson(*img, *p);
    // facePictures pushes one picture for each person it is given, or returns false, so
    // faces.front() exists here. Without --archive the card keeps an empty picture, and the
    // message below reports it "without a face picture".
    if (a.archive) {
        std::vector<std::vector<std::uint8_t>> faces;
        if (!facePictures(*a.archive, *img, {*p}, faces, "no card written")) return kTrouble;
        card.picture = std::move(faces.front());
    }
    const std::string text = cards::writeCard(card);
    const ReplaceStep step =
        replaceThroughTempFile(a.paths[2], reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // A failure at the SyncDir step gets notSyncedWhy's words. Any other failed step is reported
    // as "cannot be written".
    if (step != ReplaceStep::Done) {
        complain(utf8Path(a.paths[2]) + ": " + (step == ReplaceStep::SyncDir ? notSyncedWhy() : "cannot be written"));
        return kTrouble;
    }
    std::cout << "person " << *p << " (" << text::shown(card.name) << ") written to " << utf8Path(a.paths[2])
              << (card.picture.empty() ? " without a face picture" : " with the face picture") << '\n';
    return kSame;
}

// The paths are SAVE PERSON CARD. The options are checked first, then the card file is read and
// parsed and its face decoded. Only then does editSave open the save, so a bad card or face stops
// the import before the save or the archive is touched.
int runImport(const CardArgs& a) {
    // Both options must be given, or neither: a mismatch in has_value() is refused.
    if (a.archive.has_value() != a.portrait.has_value()) {
        complain("--archive and --portrait go together: the card's face is written into portrait N of ARCHIVE");
        return kTrouble;
    }
    const std::filesystem::path& save = a.paths[0];
    const std::filesystem::path& cardPath = a.paths[2];
    const auto p = takePerson(a.paths[1]);
    if (!p) return kTrouble;
    std::optional<int> portrait;
    if (a.portrait) {
        // The number is checked in two steps. parseCount bounds it by kLastPortraitNumber, then
        // checkPortraitNumber refuses a gap. Text that does not parse is treated as OutOfRange, so
        // it gets the same message as a number past the end. For a gap, the message names the
        // portrait the game shows there, found through PortraitNumber(PortraitSlot(n)).
        portrait = parseCount(*a.portrait, kLastPortraitNumber);
        const PortraitWriteStatus s = portrait ? checkPortraitNumber(*portrait) : PortraitWriteStatus::OutOfRange;
        if (s != PortraitWriteStatus::Ok) {
            complain(s == PortraitWriteStatus::Gap
                         ? "portrait " + *a.portrait + " has no picture of its own; the game shows portrait " +
                               std::to_string(PortraitNumber(PortraitSlot(*portrait))) + "'s there"
                         : "not a portrait number from 0 to 1594: " + *a.portrait);
            return kTrouble;
        }
    }

    // The card is read whole, and every part of it checked, before the save is opened.
    std::vector<std::uint8_t> bytes;
    // The read stops at kMaxCardBytes, so an oversized file is refused as TooLarge and never
    // parsed.
    const ReadStatus read = readWholeFile(cardPath, cards::kMaxCardBytes, bytes);
    if (read != ReadStatus::Ok) {
        complain(utf8Path(cardPath) + ": " +
                 (read == ReadStatus::NotFound   ? "no such file"
                  : read == ReadStatus::TooLarge ? "larger than 1 MiB, not a card"
                                                 : "cannot be read"));
        return kTrouble;
    }
    cards::OfficerCard card;
    std::string message;
    if (cards::readCard(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), card, message) !=
        cards::CardStatus::Ok) {
        complain(utf8Path(cardPath) + ": " + message);
        return kTrouble;
    }
    cards::ImportChoices choices;
#ifdef VELMEDIT_PICTURES
    // A face the card carries is decoded even when no --portrait is asked for, so a broken picture
    // stops the import in every case.
    PortraitPixels face;
    if (!card.picture.empty()) {
        pictures::ensurePictureFormats();
        if (pictures::cardPortrait(card.picture.data(), card.picture.size(), face, &message) !=
            pictures::PictureStatus::Ok) {
            complain(utf8Path(cardPath) + ": " + message);
            return kTrouble;
        }
    }
#endif
    // A portrait number here means both --archive and --portrait were given. Without
    // VELMEDIT_PICTURES, the request fails at this point, still before the save is opened.
    if (portrait) {
#ifdef VELMEDIT_PICTURES
        if (card.picture.empty()) {
            complain(utf8Path(cardPath) + ": the card carries no face picture to write into portrait " +
                     std::to_string(*portrait));
            return kTrouble;
        }
        // Records the chosen portrait in `choices`, which applyCard reads inside the change below.
        choices.face = cards::FaceChoice::Number;
        choices.faceNumber = *portrait;
#else
        complain("this velmedit-cli was built without Qt and writes no faces");
        return kTrouble;
#endif
    }

    // Captured by reference and filled by applyCard while the change runs.
    std::vector<cards::SkippedItem> skipped;
    // The face goes into the archive with the save, in the order that keeps them together.
    PortraitsWithSave withFace;
#ifdef VELMEDIT_PICTURES
    // Without a portrait, withFace stays empty, and editSave then writes no archive, because it
    // checks for portraits that are not empty.
    if (portrait) {
        withFace.archive = *a.archive;
        withFace.portraits[*portrait] = face;
        withFace.what = "the card's face";
    }
#endif
    // editSave runs the lambda on a copy of the save's image. A false return writes nothing and
    // gives kTrouble. Otherwise the face and the save are written together.
    return editSave(
        save, a.dryRun,
        [&](const SaveImage&, SaveImage& after) {
            std::string refusal;
            // Only a refusal stops the import. Each skipped item is a value this person could not
            // take; it is reported, and the rest of the card is still stored.
            if (!cards::applyCard(card, *p, choices, after, skipped, refusal)) {
                complain(utf8Path(cardPath) + ": " + refusal);
                return false;
            }
            for (const cards::SkippedItem& s : skipped)
                complain(utf8Path(cardPath) + ": " + s.label + " " + s.value + " not taken: " + s.reason);
            return true;
        },
        &withFace);
}

}  // namespace

// Opens the archive once and reads the faces in the order the persons are given, so out[i] belongs
// to persons[i]. `out` is cleared first, and after a failure it may still hold the faces read so
// far. Without VELMEDIT_PICTURES the function only complains and returns false, so every caller
// stops.
bool facePictures(const std::filesystem::path& archive, const SaveImage& img, const std::vector<int>& persons,
                  std::vector<std::vector<std::uint8_t>>& out, const std::string& aside) {
#ifdef VELMEDIT_PICTURES
    out.clear();
    ScopedFile file;
    const OpenStatus opened = FileOps::current().openExisting(archive, false, file.f);
    if (opened != OpenStatus::Ok) {
        complain(utf8Path(archive) + ": " + (opened == OpenStatus::NotFound ? "no such file" : "cannot be read") + "; " +
                 aside);
        return false;
    }
    pictures::ensurePictureFormats();
    for (const int p : persons) {
        // The face the person shows in the game.
        const int n = shownPortrait(img.Face[p]);
        PortraitPixels face;
        if (!readPortrait(file.f, n, face)) {
            complain(utf8Path(archive) + ": too short to hold portrait " + std::to_string(n) + "; " + aside);
            return false;
        }
        out.push_back(pictures::portraitPng(face));
    }
    return true;
#else
    (void)archive, (void)img, (void)persons, (void)out, (void)aside;
    complain("this velmedit-cli was built without Qt and puts no faces on cards");
    return false;
#endif
}

// A return of -1 sends the caller to the usage text. Export refuses --dry-run and --portrait,
// since it writes no save; import takes all three options. Both need exactly three positional
// words.
int runCard(const std::vector<std::filesystem::path>& args) {
    if (args.size() < 2) return -1;
    const std::string sub = args[1].string();
    CardArgs a;
    if (!takeArgs(args, a) || a.paths.size() != 3) return -1;
    if (sub == "export" && !a.dryRun && !a.portrait) return runExport(a);
    if (sub == "import") return runImport(a);
    return -1;
}

}  // namespace cli
