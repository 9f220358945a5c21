// portrait export / import / restore: pictures into and out of the game's
// portrait archive, written as the editor writes them (the untouched archive
// kept once as .orig, a synced copy renamed over it, read back).
#include "cli/PortraitCommands.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "base/FileOps.h"
#include "base/Numbers.h"
#include "base/Paths.h"
#include "cli/CliCommon.h"
#include "portraits/core/ColourReduce.h"
#include "portraits/core/PortraitData.h"
#include "portraits/core/PortraitWrite.h"
#ifdef VELMEDIT_PICTURES
#include "pictures/PortraitPicture.h"
#endif

namespace cli {
namespace {

// Any int, so that a number out of range is named as such by the write's check.
std::optional<int> parseNumber(const std::string& text) {
    // A text that is not an integer, or an integer outside a 32-bit int, gives nullopt. A value
    // such as 2000 still passes here, so that the later portrait check can refuse it as OutOfRange
    // with its own number.
    const auto v = parseInteger(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return int(*v);
}

// A short local name beside the PictureStatus overload of why below, so that refuse and the
// picture paths use one name for both kinds of status.
std::string why(PortraitWriteStatus s, int n) { return portraitWhy(s, n); }

// Shifting right by 20 turns bytes into whole MiB and drops any part. A limit of 3145728 bytes,
// for example, would read "3 MiB".
std::string limitText() { return std::to_string(kPortraitArchiveMaxBytes >> 20) + " MiB"; }

}  // namespace

// Each status maps to one console sentence. Only some of them use n; the others ignore it, so any
// number may be passed for them.
std::string portraitWhy(PortraitWriteStatus s, int n) {
    using S = PortraitWriteStatus;
    switch (s) {
    case S::Ok: return "ok";
    case S::OutOfRange: return "portrait " + std::to_string(n) + " is not a number from 0 to 1594";
    case S::Gap:
        // PortraitSlot maps n to the slot it reads, and PortraitNumber maps that slot back to the
        // number it belongs to. For a gap the two numbers differ, so the message names the
        // portrait whose picture appears in its place.
        return "portrait " + std::to_string(n) + " has no picture of its own; the game shows portrait " +
               std::to_string(PortraitNumber(PortraitSlot(n))) + "'s there";
    case S::ArchiveMissing: return "no such file";
    case S::ArchiveUnreadable: return "cannot be read (is the game running?)";
    case S::ArchiveTooShort: return "too short to hold portrait " + std::to_string(n);
    case S::FolderNotWritable:
        return "no file can be made in its folder (run as administrator, or move the game out of Program Files)";
    case S::DiskFull: return "writing its copy failed (is the disk full?)";
    case S::ArchiveInUse: return "cannot be replaced: another program holds it (quit the game first)";
    case S::ReadBackFailed: return "portrait " + std::to_string(n) + " reads back other than written";
    case S::NoOriginal: return "no untouched copy (.orig) beside it: nothing was ever written";
    case S::OriginalTooShort: return "its .orig is too short to hold portrait " + std::to_string(n);
    case S::ArchiveTooLarge: return "larger than " + limitText() + ", not the game's portrait archive";
    case S::OriginalUnreadable: return "its untouched copy (.orig) cannot be read";
    case S::OriginalTooLarge: return "its untouched copy (.orig) is larger than " + limitText();
    }
    // Reached only for a value outside the listed enumerators, since every case returns.
    return "unknown error";
}

std::string notSyncedWhy() {
    return "written, but its folder could not be synced (the file may not survive a power cut)";
}

namespace {

// refuse treats ReadBackFailed as the one status after which the archive was already replaced. For
// every other status it appends "; nothing written".
bool untouched(PortraitWriteStatus s) { return s != PortraitWriteStatus::ReadBackFailed; }

// Prints "ARCHIVE: reason" through complain and returns kTrouble, so a caller can return its
// result directly.
int refuse(const std::filesystem::path& archive, PortraitWriteStatus s, int n) {
    complain(utf8Path(archive) + ": " + why(s, n) + (untouched(s) ? "; nothing written" : ""));
    return kTrouble;
}

#ifdef VELMEDIT_PICTURES
// The portrait as it stands in the archive; a refusal is told.
bool readSlot(const std::filesystem::path& archive, int n, PortraitPixels& out) {
    // The number is checked before the file is opened. An out-of-range or gap number is therefore
    // named as such even when the archive does not exist.
    if (const auto s = checkPortraitNumber(n); s != PortraitWriteStatus::Ok) {
        refuse(archive, s, n);
        return false;
    }
    ScopedFile file;
    // Only NotFound is told apart. Any other failure to open is reported as ArchiveUnreadable.
    const OpenStatus opened = FileOps::current().openExisting(archive, false, file.f);
    if (opened != OpenStatus::Ok) {
        refuse(archive, opened == OpenStatus::NotFound ? PortraitWriteStatus::ArchiveMissing
                                                       : PortraitWriteStatus::ArchiveUnreadable, n);
        return false;
    }
    // A false read is reported as an archive too short to hold slot n.
    if (!readPortrait(file.f, n, out)) {
        refuse(archive, PortraitWriteStatus::ArchiveTooShort, n);
        return false;
    }
    return true;
}

std::string why(pictures::PictureStatus s) {
    using P = pictures::PictureStatus;
    switch (s) {
    case P::Ok: return "ok";
    case P::NotFound: return "no such file";
    case P::Unreadable: return "cannot be read";
    case P::TooLargeFile: return "larger than 50 MB";
    case P::TooManyPixels: return "wider or higher than 8000 pixels";
    case P::Damaged: return "not a picture that can be read (PNG, JPEG, WebP, BMP or GIF), or damaged";
    case P::HeicPicture: return "a HEIC photograph (as phones take them), which is not read: save it as JPEG or PNG first";
    case P::AvifPicture: return "an AVIF picture (as web pages carry them), which is not read: save it as JPEG or PNG first";
    case P::CropOutside: return "the crop frame does not lie inside the picture";
    case P::WriteFailed: return "cannot be written";
    case P::FolderNotSynced: return notSyncedWhy();
    }
    return "unknown error";
}

// The first three fields end at a comma and the fourth runs to the end of the text. So
// "10,20,30,40" gives {10,20,30,40}, while "10,20,30" fails at the third find. No range is checked
// here; negative or oversized values pass on to the picture code.
std::optional<pictures::CropRect> parseCrop(const std::string& text) {
    int v[4];
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',', from) : text.size();
        if (comma == std::string::npos) return std::nullopt;
        const auto n = parseNumber(text.substr(from, comma - from));
        if (!n) return std::nullopt;
        v[i] = *n;
        from = comma + 1;
    }
    return pictures::CropRect{v[0], v[1], v[2], v[3]};
}

// Reads slot n as it stands and writes it as a PNG. The picture is saved only after the number and
// archive have been checked, and it returns kSame on success.
int runExport(const std::filesystem::path& archive, int n, const std::filesystem::path& out) {
    PortraitPixels portrait;
    if (!readSlot(archive, n, portrait)) return kTrouble;
    pictures::ensurePictureFormats();
    const auto s = pictures::savePortraitPng(out, portrait, 1);
    if (s != pictures::PictureStatus::Ok) {
        complain(utf8Path(out) + ": " + why(s));
        return kTrouble;
    }
    return kSame;
}

int runImport(const std::filesystem::path& archive, int n, const std::filesystem::path& in,
              const std::optional<pictures::CropRect>& crop, bool dryRun) {
    PortraitPixels current;
    if (!readSlot(archive, n, current)) return kTrouble;  // refused before the picture is read
    pictures::ensurePictureFormats();
    pictures::PortraitSource source;
    // A null crop pointer stands for the whole picture when --crop was not given.
    const auto s = pictures::portraitFromFile(in, crop ? &*crop : nullptr, source);
    if (s != pictures::PictureStatus::Ok) {
        complain(utf8Path(in) + ": " + why(s) + "; nothing written");
        return kTrouble;
    }
    // The picture is reduced to a palette and then expanded back to RGB. The PSNR then measures
    // what the game will show against the source pixels.
    const ReducedPicture reduced = reduceColours(source.rgb.data(), source.rgb.size());
    const auto shown = expand(reduced);
    std::ostringstream said;
    said.setf(std::ios::fixed);
    said.precision(1);
    said << "portrait " << n << " (slot " << PortraitSlot(n) << "): " << reduced.colours << " colours, ";
    const double quality = psnr(source.rgb.data(), shown.data(), shown.size());
    // A PSNR of 99 dB or more counts as exact. Anything lower is printed with one decimal, for
    // example "34.2 dB PSNR against the picture".
    if (quality >= 99) said << "exactly as the picture";
    else said << quality << " dB PSNR against the picture";
    // A dry run does every step up to and including the quality report, but never calls
    // writePortrait. It still returns kSame.
    if (dryRun) {
        std::cout << said.str() << "; not written (dry run)\n";
        return kSame;
    }
    // Any refusal goes through refuse, so a ReadBackFailed result is told without "; nothing
    // written".
    const PortraitWriteStatus w = writePortrait(archive, n, pictures::slotPicture(reduced));
    if (w != PortraitWriteStatus::Ok) return refuse(archive, w, n);
    std::cout << said.str() << "; written (the untouched archive is " << utf8Path(originalArchivePath(archive))
              << ")\n";
    return kSame;
}
#endif

}  // namespace

// args[0] is the command word and args[1] the subcommand. Flags may stand anywhere after the
// subcommand. A trailing --crop with nothing after it becomes a path, which breaks the path count
// and gives -1, so the usage is shown.
int runPortrait(const std::vector<std::filesystem::path>& args) {
    if (args.size() < 2) return -1;
    const std::string sub = args[1].string();
    std::vector<std::filesystem::path> paths;
    bool dryRun = false, all = false;
    std::optional<std::string> cropText;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string a = args[i].string();
        if (a == "--dry-run") dryRun = true;
        else if (a == "--all") all = true;
        else if (a == "--crop" && i + 1 < args.size()) cropText = args[++i].string();
        else paths.push_back(args[i]);
    }
    // restore takes neither --dry-run nor --crop. With --all it takes exactly the archive, and
    // without it the archive and a number. So "restore A 5 --all" falls through to the
    // export/import test and returns -1.
    if (sub == "restore" && !dryRun && !cropText && (all ? paths.size() == 1 : paths.size() == 2)) {
        const std::filesystem::path& archive = paths[0];
        if (all) {
            const PortraitWriteStatus s = restoreArchive(archive);
            if (s == PortraitWriteStatus::ReadBackFailed) {
                // About the whole archive, not one portrait.
                complain(utf8Path(archive) + ": restored, it reads back other than its untouched copy " +
                         utf8Path(originalArchivePath(archive)) + ", which is unchanged; restore again");
                return kTrouble;
            }
            // restoreArchive names no single portrait, so 0 is passed as the number for the
            // message.
            if (s != PortraitWriteStatus::Ok) return refuse(archive, s, 0);
            std::cout << "every portrait restored from " << utf8Path(originalArchivePath(archive)) << '\n';
            return kSame;
        }
        const auto n = parseNumber(paths[1].string());
        if (!n) {
            complain("not a portrait number: " + utf8Path(paths[1]));
            return kTrouble;
        }
        const PortraitWriteStatus s = restorePortrait(archive, *n, {});
        if (s != PortraitWriteStatus::Ok) return refuse(archive, s, *n);
        std::cout << "portrait " << *n << " restored from " << utf8Path(originalArchivePath(archive)) << '\n';
        return kSame;
    }
    // export takes no flags at all. import takes --dry-run and --crop, but not --all.
    const bool exportArgs = sub == "export" && !dryRun && !all && !cropText && paths.size() == 3;
    const bool importArgs = sub == "import" && !all && paths.size() == 3;
    if (!exportArgs && !importArgs) return -1;
    // The number is parsed before the build is checked for picture support. A non-number is
    // therefore reported even in a build that cannot read pictures.
    const auto n = parseNumber(paths[1].string());
    if (!n) {
        complain("not a portrait number: " + utf8Path(paths[1]));
        return kTrouble;
    }
#ifdef VELMEDIT_PICTURES
    if (exportArgs) return runExport(paths[0], *n, paths[2]);
    std::optional<pictures::CropRect> crop;
    // The crop text is parsed only for import, since export already refused any --crop.
    if (cropText) {
        crop = parseCrop(*cropText);
        if (!crop) {
            complain("--crop takes X,Y,W,H in pixels: " + *cropText);
            return kTrouble;
        }
    }
    return runImport(paths[0], *n, paths[2], crop, dryRun);
#else
    // In a build without pictures, every well-formed export or import ends here with kTrouble.
    complain("this velmedit-cli was built without Qt and reads or writes no pictures");
    return kTrouble;
#endif
}

}  // namespace cli
