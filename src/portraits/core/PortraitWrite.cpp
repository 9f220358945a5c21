/*
 * Writes, restores and checks portraits in the game's archive by working on a whole-file copy. The
 * archive is read into memory and, before the first write, kept as the .orig backup. The slots are
 * patched in a copy, the copy replaces the archive through a temporary file, and the file is read
 * back and compared. patchSlots carries this sequence for single writes, set writes and slot
 * restores, while readForSlots checks numbers and archive length before anything is written. An
 * ArchiveHandle lets the caller close its own open handle around the rename. Each outcome maps to
 * a PortraitWriteStatus, and the message functions turn it into translated text.
 */
#include "portraits/core/PortraitWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/FileOps.h"
#include "base/Paths.h"
#include "text/Translate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Status = PortraitWriteStatus;

// Sizes as size_t for pointer arithmetic; kPixelBytes is also where a slot's palette begins.
constexpr std::size_t kSlotBytes = std::size_t(kPortraitSlotBytes);
constexpr std::size_t kPixelBytes = std::size_t(kPortraitWidth * kPortraitHeight);

// Numbers from here up need no gap test in checkPortraitNumber.
constexpr int kGapsBelow = 678;

// Goes through PortraitSlot, so the gaps before a number are skipped. For example, number 131
// (after gap 130) is slot 130, at 37260 + 6144·130 = 835980.
std::int64_t slotOffset(int n) { return kPortraitArchiveStart + std::int64_t(kPortraitSlotBytes) * PortraitSlot(n); }

Status readArchive(const std::filesystem::path& path, Bytes& out) {
    // Every read outcome other than Ok, NotFound and TooLarge, such as an I/O error, is reported
    // as unreadable.
    switch (readWholeFile(path, kPortraitArchiveMaxBytes, out)) {
    case ReadStatus::Ok: return Status::Ok;
    case ReadStatus::NotFound: return Status::ArchiveMissing;
    case ReadStatus::TooLarge: return Status::ArchiveTooLarge;
    default: return Status::ArchiveUnreadable;
    }
}

Status readOriginal(const std::filesystem::path& archive, Bytes& out) {
    // The same mapping as readArchive but with the backup's own statuses, so the message names the
    // .orig file.
    switch (readWholeFile(originalArchivePath(archive), kPortraitArchiveMaxBytes, out)) {
    case ReadStatus::Ok: return Status::Ok;
    case ReadStatus::NotFound: return Status::NoOriginal;
    case ReadStatus::TooLarge: return Status::OriginalTooLarge;
    default: return Status::OriginalUnreadable;
    }
}

// Writes `data` to a new file beside `target`, syncs it and renames it over
// `target`. The handle is released just before the rename and reopened after.
Status replaceFile(const std::filesystem::path& target, const Bytes& data, const ArchiveHandle* handle) {
    // error receives an errno value; it is used only to tell a full disk from a refused folder at
    // the create step.
    int error = 0;
    const ReplaceStep step = replaceThroughTempFile(
        target, data.data(), data.size(),
        [handle](bool beforeRename) {
            // The game's archive may be held open by the editor itself (Windows refuses to rename over it).
            if (!handle) return;
            // Each callback runs only if the caller supplied it: release before the rename, reopen
            // after it.
            if (beforeRename && handle->release) handle->release();
            if (!beforeRename && handle->reopen) handle->reopen();
        },
        &error);
    switch (step) {
    case ReplaceStep::Done:
    case ReplaceStep::SyncDir: return Status::Ok;  // in place; the read back checks it
    case ReplaceStep::Create: return error == ENOSPC ? Status::DiskFull : Status::FolderNotWritable;
    case ReplaceStep::Write: return Status::DiskFull;
    case ReplaceStep::Rename: return Status::ArchiveInUse;
    }
    // Reached only for a step value outside the enumerators.
    return Status::FolderNotWritable;
}

// Reads the whole file back: a fault anywhere in the copy shows, not only in
// the slot (some 10 ms for the game's archive).
bool readsBack(const std::filesystem::path& path, const Bytes& expected) {
    Bytes got;
    // Any difference anywhere in the file, including its length, fails the check.
    return readWholeFile(path, kPortraitArchiveMaxBytes, got) == ReadStatus::Ok && got == expected;
}

// Keeps the archive as it is now as the .orig, unless one is there already.
Status keepOriginal(const std::filesystem::path& archive, const Bytes& bytes) {
    const auto orig = originalArchivePath(archive);
    std::error_code ec;
    // symlink_status does not follow links, so a link or any other entry at the .orig path counts
    // as present and is kept. If the status cannot be read, the backup is written anyway.
    const auto st = std::filesystem::symlink_status(orig, ec);
    if (!ec && st.type() != std::filesystem::file_type::not_found) return Status::Ok;  // never overwritten
    // Written with no handle, since the editor's handle is on the archive, not the backup.
    return replaceFile(orig, bytes, nullptr);
}

using SlotPatch = std::function<Status(int n, std::uint8_t* slot)>;

// Every number may be written; the archive, read whole into `bytes`, holds
// every slot. `refused` gets the number a refusal is about (-1: the archive).
Status readForSlots(const std::filesystem::path& archive, const std::vector<int>& numbers, Bytes& bytes,
                    int* refused) {
    // All numbers are checked before the archive is read, so a bad number costs no read. refused
    // follows each number in turn and stays on the first one that fails.
    for (const int n : numbers) {
        if (refused) *refused = n;
        if (const Status s = checkPortraitNumber(n); s != Status::Ok) return s;
    }
    // Set to -1 while reading, because a read failure concerns the archive rather than a number.
    if (refused) *refused = -1;
    if (const Status s = readArchive(archive, bytes); s != Status::Ok) return s;
    for (const int n : numbers) {
        // Each slot must lie wholly inside the file; number 0, for example, needs at least 37260 +
        // 6144 = 43404 bytes.
        if (std::int64_t(bytes.size()) < slotOffset(n) + std::int64_t(kSlotBytes)) {
            if (refused) *refused = n;
            return Status::ArchiveTooShort;
        }
    }
    return Status::Ok;
}

// Patches slots of a copy of the archive, puts the copy in its place and
// reads it back. `before` gets the archive as it was read.
Status patchSlots(const std::filesystem::path& archive, const std::vector<int>& numbers, const ArchiveHandle& handle,
                  const SlotPatch& patch, Bytes* before = nullptr, int* refused = nullptr) {
    Bytes bytes;
    if (const Status s = readForSlots(archive, numbers, bytes, refused); s != Status::Ok) return s;
    // The backup is made before any patch, so it holds the archive as read. Once a .orig exists it
    // is never replaced.
    if (const Status s = keepOriginal(archive, bytes); s != Status::Ok) return s;
    Bytes patched = bytes;
    // The slot pointers stay in bounds: readForSlots checked that every slot fits in `bytes`, and
    // `patched` has the same size.
    for (const int n : numbers)
        if (const Status s = patch(n, patched.data() + slotOffset(n)); s != Status::Ok) return s;
    // before is filled only after every patch succeeded, just ahead of the replacement.
    if (before) *before = bytes;
    if (const Status s = replaceFile(archive, patched, &handle); s != Status::Ok) return s;
    // ReadBackFailed comes after the replacement has run, so the archive may already hold the new
    // bytes; the .orig is still there for a restore.
    return readsBack(archive, patched) ? Status::Ok : Status::ReadBackFailed;
}

Status patchSlot(const std::filesystem::path& archive, int n, const ArchiveHandle& handle,
                 const std::function<Status(std::uint8_t* slot)>& patch) {
    // The per-number patch ignores n because the list holds only this one number.
    return patchSlots(archive, {n}, handle, [&patch](int, std::uint8_t* slot) { return patch(slot); });
}

void putPicture(const PortraitPixels& picture, std::uint8_t* slot) {
    std::copy(picture.index.begin(), picture.index.end(), slot);
    std::uint8_t* pal = slot + kPixelBytes;
    for (std::size_t i = 0; i < 256; ++i) {
        // Each palette entry is stored blue, green, red, the reverse of 0x00RRGGBB; 0x00112233
        // becomes the bytes 33 22 11.
        pal[4 * i] = std::uint8_t(picture.rgb[i]);
        pal[4 * i + 1] = std::uint8_t(picture.rgb[i] >> 8);
        pal[4 * i + 2] = std::uint8_t(picture.rgb[i] >> 16);
        // pal[4 * i + 3]: the slot's own value stays.
    }
}

// The limit in whole megabytes, rounded down (>> 20 divides by 1048576).
std::string limitText() { return std::to_string(kPortraitArchiveMaxBytes >> 20) + " MB"; }

std::vector<int> numbersOf(const PortraitSet& pictures) {
    std::vector<int> numbers;
    // Numbers come out in the set's own iteration order, and the patches are applied in that
    // order.
    for (const auto& [n, picture] : pictures) numbers.push_back(n);
    return numbers;
}

}  // namespace

PortraitWriteStatus checkPortraitNumber(int n) {
    // Numbers 0 through kLastPortraitNumber are accepted; 1594 is allowed here, although
    // unusedPortraits never offers it.
    if (n < 0 || n > kLastPortraitNumber) return Status::OutOfRange;
    // A gap shows the next number's picture: writing it would change that one.
    if (n < kGapsBelow && PortraitNumber(PortraitSlot(n)) != n) return Status::Gap;
    return Status::Ok;
}

std::filesystem::path originalArchivePath(const std::filesystem::path& archive) {
    std::filesystem::path p = archive;
    // Appends to the full file name, keeping its extension: a.dat becomes a.dat.orig.
    p += ".orig";
    return p;
}

PortraitWriteStatus writePortrait(const std::filesystem::path& archive, int n, const PortraitPixels& picture,
                                  const ArchiveHandle& handle) {
    return patchSlot(archive, n, handle, [&picture](std::uint8_t* slot) {
        putPicture(picture, slot);
        return Status::Ok;
    });
}

PortraitWriteStatus writePortraits(const std::filesystem::path& archive, const PortraitSet& pictures,
                                   const ArchiveHandle& handle, std::vector<std::uint8_t>* before, int* refused) {
    return patchSlots(
        archive, numbersOf(pictures), handle,
        [&pictures](int n, std::uint8_t* slot) {
            // at(n) cannot miss, because n came from this same set.
            putPicture(pictures.at(n), slot);
            return Status::Ok;
        },
        before, refused);
}

PortraitWriteStatus checkPortraitsWrite(const std::filesystem::path& archive, const PortraitSet& pictures,
                                        int* refused) {
    Bytes bytes;
    // Makes the same checks as a write and reads the archive, but writes nothing; the bytes are
    // discarded.
    return readForSlots(archive, numbersOf(pictures), bytes, refused);
}

PortraitWriteStatus putArchiveBack(const std::filesystem::path& archive, const std::vector<std::uint8_t>& bytes,
                                   const ArchiveHandle& handle) {
    // Writes the given bytes as the whole archive, with no number check and no .orig step, then
    // verifies them by reading back.
    if (const Status s = replaceFile(archive, bytes, &handle); s != Status::Ok) return s;
    return readsBack(archive, bytes) ? Status::Ok : Status::ReadBackFailed;
}

PortraitWriteStatus restorePortrait(const std::filesystem::path& archive, int n, const ArchiveHandle& handle) {
    if (const Status s = checkPortraitNumber(n); s != Status::Ok) return s;
    Bytes orig;
    if (const Status s = readOriginal(archive, orig); s != Status::Ok) return s;
    // The slot comes from the .orig at the same offset, so the backup must reach past it. The
    // .orig already exists here, so patchSlot's keepOriginal leaves it alone.
    const std::int64_t at = slotOffset(n);
    if (std::int64_t(orig.size()) < at + std::int64_t(kSlotBytes)) return Status::OriginalTooShort;
    return patchSlot(archive, n, handle, [&](std::uint8_t* slot) {
        std::memcpy(slot, orig.data() + at, kSlotBytes);
        return Status::Ok;
    });
}

PortraitWriteStatus restoreArchive(const std::filesystem::path& archive, const ArchiveHandle& handle) {
    Bytes orig;
    // The whole archive is replaced directly, not through patchSlots, so the current archive's
    // length is not checked and the .orig is left as it is.
    if (const Status s = readOriginal(archive, orig); s != Status::Ok) return s;
    return putArchiveBack(archive, orig, handle);
}

std::string portraitWriteMessage(PortraitWriteStatus status, const std::filesystem::path& archive, int n) {
    const std::string file = utf8Path(archive);
    const std::string number = std::to_string(n);
    const std::string unchanged = text::tr("头像库没有改变。");
    // n is used only in the messages about a number; for Gap it also names the number whose
    // picture the gap shows.
    switch (status) {
    case Status::Ok: return text::tr("头像 ") + number + text::tr(" 已写入头像库。");
    case Status::OutOfRange: return text::tr("头像编号 ") + number + text::tr(" 不在 0 到 1594 之间。");
    case Status::Gap:
        return text::tr("头像 ") + number + text::tr(" 没有自己的图片，游戏在这里显示头像 ") +
               std::to_string(PortraitNumber(PortraitSlot(n))) + text::tr(" 的图片；请写入头像 ") +
               std::to_string(PortraitNumber(PortraitSlot(n))) + "。";
    case Status::ArchiveMissing: return text::tr("找不到头像库文件：\n") + file;
    case Status::ArchiveUnreadable:
        return text::tr("无法读取头像库文件：\n") + file + text::tr("\n\n它可能正被运行中的游戏使用，请先退出游戏再试。") +
               unchanged;
    case Status::ArchiveTooShort:
        return text::tr("头像库文件太短，放不下头像 ") + number + text::tr("，它可能已损坏：\n") + file + "\n\n" + unchanged;
    case Status::FolderNotWritable:
        return text::tr("无法在游戏的文件夹中写入文件：\n") + utf8Path(archive.parent_path()) +
               text::tr("\n\n游戏若装在 Program Files 等受保护的文件夹中，请以管理员身份运行本编辑器，"
                        "或把游戏移到其它文件夹后再试。") +
               unchanged;
    case Status::DiskFull:
        return text::tr("写入头像库的副本时出错，磁盘可能已满：\n") + file + text::tr("\n\n请腾出磁盘空间后再试。") + unchanged;
    case Status::ArchiveInUse:
        return text::tr("无法替换头像库文件：\n") + file +
               text::tr("\n\n它正被其它程序使用，多半是正在运行的游戏。请先退出游戏再试。") + unchanged;
    case Status::ReadBackFailed:
        return text::tr("写入后读回的头像 ") + number + text::tr(" 与应写入的不一致：\n") + file +
               text::tr("\n\n可以用“恢复原图”或“全部恢复”把头像库恢复原样。");
    case Status::NoOriginal:
        return text::tr("没有找到原始头像库的备份：\n") + utf8Path(originalArchivePath(archive)) +
               text::tr("\n\n还没有导入过图片，头像库就是原样。");
    case Status::OriginalTooShort:
        return text::tr("原始头像库的备份太短，其中没有头像 ") + number + "：\n" + utf8Path(originalArchivePath(archive));
    case Status::ArchiveTooLarge:
        return text::tr("头像库文件大于 ") + limitText() + text::tr("，不是游戏的头像库：\n") + file + "\n\n" + unchanged;
    case Status::OriginalUnreadable:
        return text::tr("无法读取原始头像库的备份：\n") + utf8Path(originalArchivePath(archive)) + "\n\n" + unchanged;
    case Status::OriginalTooLarge:
        return text::tr("原始头像库的备份大于 ") + limitText() + text::tr("，不是游戏的头像库：\n") +
               utf8Path(originalArchivePath(archive)) + "\n\n" + unchanged;
    }
    // Reached only for a status outside the enumerators.
    return unchanged;
}

std::string archiveRestoreMessage(PortraitWriteStatus status, const std::filesystem::path& archive) {
    switch (status) {
    case Status::Ok: return text::tr("头像库已全部恢复为游戏原来的图片。");
    // 0 is passed because these messages name no portrait.
    case Status::NoOriginal: return portraitWriteMessage(status, archive, 0);
    case Status::ReadBackFailed:
        return text::tr("全部恢复没有成功：写入后读回的头像库与原始头像库的备份不一致，头像库可能已损坏：\n") +
               utf8Path(archive) + text::tr("\n\n原始头像库的备份没有改变：\n") + utf8Path(originalArchivePath(archive)) +
               text::tr("\n\n请再试一次“全部恢复”。");
    case Status::ArchiveMissing:
    case Status::ArchiveUnreadable:
    case Status::ArchiveTooLarge:
    case Status::OriginalUnreadable:
    case Status::OriginalTooLarge:
    case Status::FolderNotWritable:
    case Status::DiskFull:
    case Status::ArchiveInUse:
        // These name no portrait.
        return text::tr("全部恢复没有成功。\n\n") + portraitWriteMessage(status, archive, 0);
    case Status::OutOfRange:
    case Status::Gap:
    case Status::ArchiveTooShort:
    case Status::OriginalTooShort: break;  // not of the whole archive
    }
    // The statuses that concern a single slot get this short message naming only the archive.
    return text::tr("全部恢复没有成功：\n") + utf8Path(archive);
}
