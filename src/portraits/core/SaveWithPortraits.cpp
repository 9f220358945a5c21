/*
 * Writes one save and a set of portraits as a single action in a fixed order: checks, backups, one
 * replace of the archive, then the save. Each outcome goes into a SaveWithPortraitsResult, which
 * saveWithPortraitsMessage turns into the player's text. The archive bytes that writePortraits
 * hands back as `before` are what putBack replays when the archive was replaced but a later step
 * fails. `written` and `putBack` carry the same numbers at different moments: a put-back that
 * succeeds swaps them.
 */
#include "portraits/core/SaveWithPortraits.h"

#include <ctime>

#include "base/Paths.h"
#include "save/BackupHistory.h"
#include "text/Translate.h"

namespace {

using Status = SaveWithPortraitsStatus;
using Result = SaveWithPortraitsResult;

// Map keys come out sorted and unique, so the numbers are ascending; keys 767 and 131 give {131,
// 767}.
std::vector<int> numbersOf(const PortraitSet& portraits) {
    std::vector<int> numbers;
    for (const auto& [n, picture] : portraits) numbers.push_back(n);
    return numbers;
}

// After a failure once the archive was replaced: the archive as it was.
void putBack(Result& r, const std::filesystem::path& archive, const std::vector<std::uint8_t>& before,
             const ArchiveHandle& handle) {
    // Set before the attempt, so the message reports the put-back even when putArchiveBack fails.
    r.putBackTried = true;
    r.putBackStatus = putArchiveBack(archive, before, handle);
    // On Ok, `written` becomes empty because no portrait holds a new picture any more, and
    // `putBack` names them. On failure, `written` keeps the numbers, which the message names as
    // still new.
    if (r.putBackStatus == PortraitWriteStatus::Ok) r.putBack.swap(r.written);
}

}  // namespace

SaveWithPortraitsResult writeSaveWithPortraits(SaveWriter& writer, const SaveImage& after,
                                               const std::filesystem::path& archive, const PortraitSet& portraits,
                                               const SaveWithPortraitsOptions& options) {
    Result r;
    // 1. Every check, before anything is written.
    if (!portraits.empty()) {
        // This check only reads, so a refusal here leaves both files untouched. The refused number
        // lands in r.portrait.
        r.portraits = checkPortraitsWrite(archive, portraits, &r.portrait);
        if (r.portraits != PortraitWriteStatus::Ok) {
            r.status = Status::PortraitRefused;
            return r;
        }
        // Back to -1 after a passing check, so that a later failure about the whole archive is not
        // tied to a number.
        r.portrait = -1;
    }
    // An empty original means the save has not been read yet. A writer the caller already opened
    // is not opened again.
    if (writer.original().empty()) {
        r.save = writer.open();
        if (r.save != SaveIoStatus::Ok) {
            r.status = Status::SaveRefused;
            return r;
        }
    }
    // When false, steps 2 and 4 are skipped: no backup, no save write, only the portraits.
    r.saveChanged = writer.changes(after);

    // 2. The save's backups, as every save of the editor makes them.
    if (r.saveChanged) {
        r.backupWritten = writer.writeBackup();
        // goOnWithoutBackup(false) asks about the .bak. With the callback unset, the action stops
        // here. If it returns true, backupWritten stays false and the history copy is still tried.
        if (!r.backupWritten && !(options.goOnWithoutBackup && options.goOnWithoutBackup(false))) {
            r.status = Status::BackupFailed;
            return r;
        }
        const auto& original = writer.original();
        // The history copy gets the save's bytes as read, stamped with the current time. An empty
        // returned path counts as not kept.
        r.historyKept = !addToHistory(writer.path(), original.data(), original.size(), std::time(nullptr)).empty();
        // Asked only when the .bak is there: without it the player has already chosen to go on.
        if (!r.historyKept && r.backupWritten &&
            !(options.goOnWithoutBackup && options.goOnWithoutBackup(true))) {
            r.status = Status::HistoryFailed;
            return r;
        }
    }

    // 3. The portraits, in one replace of the archive.
    std::vector<std::uint8_t> before;
    if (!portraits.empty()) {
        // `before` receives the archive as it was just before the write, the one input putBack
        // needs later.
        r.portraits = writePortraits(archive, portraits, options.handle, &before, &r.portrait);
        if (r.portraits != PortraitWriteStatus::Ok) {
            r.status = Status::PortraitsFailed;
            // Only a copy that reads back wrong has taken the archive's place.
            if (r.portraits == PortraitWriteStatus::ReadBackFailed) {
                // With ReadBackFailed the copy has already replaced the archive, so every number
                // counts as written until it is put back.
                r.written = numbersOf(portraits);
                putBack(r, archive, before, options.handle);
            }
            return r;
        }
        r.portrait = -1;
        // On success every requested portrait now holds its new picture.
        r.written = numbersOf(portraits);
    }

    // 4. The save; if it fails, the archive goes back as it was.
    if (r.saveChanged) {
        // A failure here comes after the archive was written. The archive goes back only if
        // portraits were part of the action.
        r.save = writer.commit(after, true);
        if (r.save != SaveIoStatus::Ok) {
            r.status = Status::SaveFailed;
            if (!portraits.empty()) putBack(r, archive, before, options.handle);
            return r;
        }
        // The bytes actually committed, kept for the caller.
        r.saved = writer.saved();
    }
    return r;
}

// The writer lives only for this call. The other overload opens it, because its original starts
// empty.
SaveWithPortraitsResult writeSaveWithPortraits(const std::filesystem::path& save, const SaveImage& after,
                                               const std::filesystem::path& archive, const PortraitSet& portraits,
                                               const SaveWithPortraitsOptions& options) {
    SaveWriter writer(save);
    return writeSaveWithPortraits(writer, after, archive, portraits, options);
}

// At most eight numbers are joined by 、; with 12 numbers the text is the first eight followed by "
// 等 12 个".
std::string portraitNumbersText(const std::vector<int>& numbers) {
    constexpr std::size_t kNamed = 8;
    std::string text;
    for (std::size_t i = 0; i < numbers.size() && i < kNamed; ++i) {
        if (i) text += "、";
        text += std::to_string(numbers[i]);
    }
    // The count is of all numbers, not of those beyond the eighth.
    if (numbers.size() > kNamed) text += text::tr(" 等 ") + std::to_string(numbers.size()) + text::tr(" 个");
    return text;
}

namespace {

// Why the archive could not be put back, in a few words.
std::string putBackWhy(PortraitWriteStatus s) {
    // Only the statuses that say something about the folder, the disk, the file being held or the
    // read-back get their own words. Any other status gets a general wording.
    switch (s) {
    case PortraitWriteStatus::FolderNotWritable: return text::tr("无法在游戏的文件夹中写入文件");
    case PortraitWriteStatus::DiskFull: return text::tr("写入头像库的副本时出错，磁盘可能已满");
    case PortraitWriteStatus::ArchiveInUse: return text::tr("头像库正被其它程序使用");
    case PortraitWriteStatus::ReadBackFailed: return text::tr("写入后读回的内容与应写入的不一致");
    default: return text::tr("写入头像库时出错");
    }
}

// What became of the portraits once the archive had been written.
std::string portraitsAfterFailure(const Result& r, const std::filesystem::path& archive) {
    const std::string file = utf8Path(archive);
    // Empty when no put-back was tried: either no portraits were involved or the archive was never
    // replaced.
    if (!r.putBackTried) return {};  // the save alone
    // On success the text names the restored numbers. Otherwise it names the numbers still new and
    // points to the .orig as the way back.
    if (r.putBackStatus == PortraitWriteStatus::Ok)
        return text::tr("头像 ") + portraitNumbersText(r.putBack) +
               text::tr(" 已写入头像库，现已恢复为写入前的图片，头像库与写入前相同：\n") + file;
    return text::tr("头像 ") + portraitNumbersText(r.written) + text::tr(" 已写入头像库，但无法把它们恢复为写入前的图片（") +
           putBackWhy(r.putBackStatus) + text::tr("），它们仍是新的图片：\n") + file +
           text::tr("\n\n游戏原来的头像库保存在：\n") + utf8Path(originalArchivePath(archive)) +
           text::tr("\n可以用头像选择窗口中的“恢复原图”把这些头像恢复为游戏原来的图片。");
}

}  // namespace

std::string saveWithPortraitsMessage(const SaveWithPortraitsResult& r, const std::filesystem::path& save,
                                     const std::filesystem::path& archive, const std::string& whySave) {
    const std::string saveFile = utf8Path(save);
    const std::string backup = utf8Path(backupPathFor(save));
    const std::string nothing = text::tr("没有写入任何内容：存档和头像库都没有改变。");
    const std::string saveUnchanged = text::tr("\n\n存档没有改变。");
    // The fixed phrases `nothing` and `saveUnchanged` state which files were left as they were.
    switch (r.status) {
    case Status::Ok: return {};
    case Status::PortraitRefused: return portraitWriteMessage(r.portraits, archive, r.portrait) + saveUnchanged;
    case Status::SaveRefused: return text::tr("无法保存到存档文件：\n") + saveFile + "\n\n" + whySave + "\n\n" + nothing;
    case Status::BackupFailed: return text::tr("无法创建备份文件：\n") + backup + "\n\n" + nothing;
    case Status::HistoryFailed:
        return text::tr("无法在备份历史中保存本次保存前的存档：\n") + utf8Path(backupFolderFor(save)) +
               text::tr("\n\n存档和头像库都没有改变。");
    case Status::PortraitsFailed:
        // ReadBackFailed is the only archive failure that left a replaced archive, so only it adds
        // the account of the put-back.
        if (r.portraits == PortraitWriteStatus::ReadBackFailed)
            return text::tr("写入头像库后读回的内容与应写入的不一致：\n") + utf8Path(archive) + "\n\n" +
                   portraitsAfterFailure(r, archive) + saveUnchanged;
        return portraitWriteMessage(r.portraits, archive, r.portrait) + saveUnchanged;
    case Status::SaveFailed: {
        std::string head;
        // The save may differ from before: the message says so and gives the .bak when one was
        // written. Otherwise the save was refused before any write and is unchanged.
        if (r.saveTouched()) {
            head = (r.save == SaveIoStatus::VerifyFailed
                        ? text::tr("保存失败：写入 ") + saveFile + text::tr(" 后读回的内容与应写入的不一致。")
                        : text::tr("保存失败：写入 ") + saveFile + text::tr(" 时出错。")) +
                   (r.backupWritten ? text::tr("\n\n保存前的存档保存在 ") + backup + text::tr(" 中。")
                                    : std::string(text::tr("\n\n本次保存没有备份文件。")));
        } else {
            head = text::tr("无法保存到存档文件：\n") + saveFile + "\n\n" + whySave + saveUnchanged;
        }
        // Added after a blank line only when a put-back was tried.
        const std::string portraits = portraitsAfterFailure(r, archive);
        return portraits.empty() ? head : head + "\n\n" + portraits;
    }
    }
    // Reached only for a status outside the enumerators.
    return {};
}
