// pack export / import: a cast of officers carried to another save in one
// file (*.tnhpack). The pack is read whole, every card and face checked,
// before the save is opened; the import is written as set writes a save, the
// faces with it in the safe order.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "base/FileOps.h"
#include "base/Paths.h"
#include "batch/BatchTerms.h"
#include "cards/core/OfficerPack.h"
#include "cli/CliCommon.h"
#include "cli/PortraitCommands.h"
#include "save/SaveFile.h"
#include "text/Chinese.h"
#ifdef VELMEDIT_PICTURES
#include "pictures/PackFaces.h"
#include "pictures/PortraitPicture.h"
#endif

namespace cli {
namespace {

// Like CardArgs, but with --onto in place of --portrait. Its value is a WHERE expression, so it is
// kept as UTF-8 text.
struct PackArgs {
    bool dryRun = false;
    std::optional<std::filesystem::path> archive;
    std::optional<std::string> onto;
    std::vector<std::filesystem::path> paths;
};

// Options stand anywhere after the subcommand; false for one given twice or without its value.
bool takeArgs(const std::vector<std::filesystem::path>& args, PackArgs& out) {
    // Starts at 2, past the command and the subcommand. A flag's value is taken with ++i, whatever
    // that word is.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string a = args[i].string();
        if (a == "--dry-run") {
            if (out.dryRun) return false;
            out.dryRun = true;
        } else if (a == "--archive") {
            if (out.archive || i + 1 >= args.size()) return false;
            out.archive = args[++i];
        } else if (a == "--onto") {
            if (out.onto || i + 1 >= args.size()) return false;
            out.onto = utf8Path(args[++i]);
        } else {
            out.paths.push_back(args[i]);
        }
    }
    return true;
}

// The persons of `img` that WHERE chooses, ascending; nullopt (told) when a term is not understood.
std::optional<std::vector<int>> choosePersons(const std::string& where, const SaveImage& img) {
    BatchTerms terms;
    std::string error;
    // The batch parser gets an empty SET, so only the selection is used. An empty result is not an
    // error here; each caller decides what it means.
    if (!parseBatchTerms(RecordKind::Person, where, "", img, terms, error)) {
        complain(error);
        return std::nullopt;
    }
    return matchRecords(terms, img);
}

// The paths are SAVE OUT WHERE. The pack is named after the output file's stem, so "shu.tnhpack"
// gives "shu". The cards follow the order of the chosen persons, and faces[i] goes on cards[i]
// because facePictures keeps that order.
int runExport(const PackArgs& a) {
    const std::filesystem::path& save = a.paths[0];
    const std::filesystem::path& out = a.paths[1];
    auto img = std::make_unique<SaveImage>();
    if (const SaveIoStatus s = loadSaveImage(save, *img); s != SaveIoStatus::Ok) {
        complain(utf8Path(save) + ": " + why(s));
        return kTrouble;
    }
    const auto persons = choosePersons(utf8Path(a.paths[2]), *img);
    if (!persons) return kTrouble;
    // A WHERE that matches no one is refused, so an empty pack is never written.
    if (persons->empty()) {
        complain("no person meets " + utf8Path(a.paths[2]) + "; no pack written");
        return kTrouble;
    }
    cards::OfficerPack pack;
    pack.name = utf8Path(out.stem());
    for (const int p : *persons) pack.cards.push_back(cards::cardOfPerson(*img, p));
    if (a.archive) {
        std::vector<std::vector<std::uint8_t>> faces;
        if (!facePictures(*a.archive, *img, *persons, faces, "no pack written")) return kTrouble;
        for (std::size_t i = 0; i < faces.size(); ++i) pack.cards[i].picture = std::move(faces[i]);
    }
    const std::string text = cards::writePack(pack);
    const ReplaceStep step = replaceThroughTempFile(out, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (step != ReplaceStep::Done) {
        complain(utf8Path(out) + ": " + (step == ReplaceStep::SyncDir ? notSyncedWhy() : "cannot be written"));
        return kTrouble;
    }
    std::cout << pack.cards.size() << (pack.cards.size() == 1 ? " person" : " persons") << " written to "
              << utf8Path(out) << (a.archive ? " with their face pictures" : " without face pictures") << ':';
    for (std::size_t i = 0; i < persons->size(); ++i)
        std::cout << ' ' << (*persons)[i] << '.' << text::shown(pack.cards[i].name);
    std::cout << '\n';
    return kSame;
}

// The paths are SAVE PACK. Without VELMEDIT_PICTURES the faces are never decoded: --archive is
// refused, but a pack that carries faces still imports without them.
int runImport(const PackArgs& a) {
    const std::filesystem::path& save = a.paths[0];
    const std::filesystem::path& packPath = a.paths[1];
    const std::string packName = utf8Path(packPath);
    // The pack is read whole, every card and face checked, before the save is opened.
    std::vector<std::uint8_t> bytes;
    const ReadStatus read = readWholeFile(packPath, cards::kMaxPackBytes, bytes);
    if (read != ReadStatus::Ok) {
        complain(packName + ": " +
                 (read == ReadStatus::NotFound   ? "no such file"
                  : read == ReadStatus::TooLarge ? "larger than " + std::to_string(cards::kMaxPackBytes >> 20) +
                                                       " MiB, not a pack"
                                                 : "cannot be read"));
        return kTrouble;
    }
    cards::OfficerPack pack;
    std::string message;
    if (cards::readPack(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), pack, message) !=
        cards::PackStatus::Ok) {
        complain(packName + ": " + message);
        return kTrouble;
    }
#ifdef VELMEDIT_PICTURES
    pictures::ensurePictureFormats();
    std::vector<std::optional<PortraitPixels>> faces;
    // A face is checked entry by entry below, so a card without a decoded face writes no portrait,
    // even when the plan gives it one.
    if (!pictures::packFaces(pack, faces, message)) {
        complain(packName + ": " + message);
        return kTrouble;
    }
#else
    if (a.archive) {
        complain("this velmedit-cli was built without Qt and writes no faces");
        return kTrouble;
    }
#endif

    // Filled inside the change, after planning, because the portraits chosen depend on which ones
    // the save's persons use. editSave reads it only after the change returns true.
    PortraitsWithSave withFaces;
    return editSave(
        save, a.dryRun,
        [&](const SaveImage& before, SaveImage& after) {
            std::optional<std::vector<int>> targets;
            // --onto chooses the target persons in the save as it was read. Without it, planPack
            // uses the free new-person slots.
            if (a.onto) {
                targets = choosePersons(*a.onto, before);
                if (!targets) return false;
            }
            cards::PackPlan plan;
            std::string why;
            // Planning reads `before`, so free slots and unused portraits are judged by the save
            // as read, while applyPack writes into `after`. writeFaces is true only with
            // --archive, so without it every portrait in the plan is -1.
            if (!cards::planPack(pack, before, targets ? &*targets : nullptr, a.archive.has_value(), plan, why)) {
                complain(packName + ": " + why);
                return false;
            }
            std::vector<std::vector<cards::SkippedItem>> skipped;
            if (!cards::applyPack(pack, plan, after, skipped, why)) {
                complain(packName + ": " + why);
                return false;
            }
            // Values a person could not hold are reported card by card, and the import goes on.
            for (std::size_t i = 0; i < skipped.size(); ++i)
                for (const cards::SkippedItem& s : skipped[i])
                    complain(packName + ": " + cards::packCardName(pack, i) + ": " + s.label + " " + s.value +
                             " not taken: " + s.reason);
#ifdef VELMEDIT_PICTURES
            if (a.archive) {
                withFaces.archive = *a.archive;
                for (std::size_t i = 0; i < plan.portraits.size(); ++i)
                    if (plan.portraits[i] >= 0 && faces[i]) withFaces.portraits[plan.portraits[i]] = *faces[i];
                withFaces.what = "the pack's faces";
                // In a dry run editSave writes nothing, so the portraits that would be written are
                // named here. A real run names them after writing.
                if (a.dryRun && !withFaces.portraits.empty()) {
                    std::vector<int> numbers;
                    for (const auto& [n, face] : withFaces.portraits) numbers.push_back(n);
                    complain(portraitsText(numbers) + " of " + utf8Path(*a.archive) +
                             " would hold the pack's faces (not written)");
                }
            }
#endif
            return true;
        },
        &withFaces);
}

}  // namespace

int runPack(const std::vector<std::filesystem::path>& args) {
    if (args.size() < 2) return -1;
    const std::string sub = args[1].string();
    PackArgs a;
    if (!takeArgs(args, a)) return -1;
    // Export needs SAVE OUT WHERE, with neither --dry-run nor --onto. Import needs SAVE PACK. Both
    // accept --archive, and anything else gives -1.
    if (sub == "export" && a.paths.size() == 3 && !a.dryRun && !a.onto) return runExport(a);
    if (sub == "import" && a.paths.size() == 2) return runImport(a);
    return -1;
}

}  // namespace cli
