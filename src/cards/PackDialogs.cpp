/*
 * Reads and writes officer pack files, and runs the dialogs that export chosen persons as a pack
 * and import a pack onto the campaign. readPackFile loads the whole file up to a size cap, parses
 * it and decodes every card's face. writePackFile turns each person into a card and replaces the
 * target file through a temporary file. The export dialog parses batch terms, lists the matches
 * with tick boxes and writes the ticked persons. The import dialog plans targets once, re-runs the
 * import on a copy of the save after every target change, and on 导入 writes the faces into the
 * archive before storing the save change as one edit.
 */
#include "cards/PackDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "base/FileOps.h"
#include "cards/CardImport.h"
#include "batch/BatchTerms.h"
#include "document/SaveDocument.h"
#include "pictures/PackFaces.h"
#include "pictures/PictureQt.h"
#include "pictures/PortraitPicture.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitWrite.h"
#include "widgets/FsPath.h"
#include "widgets/PageCommon.h"
#include "widgets/KeyboardOrder.h"

namespace {
// The length comes from the string's size, so the conversion does not stop at an embedded NUL
// byte.
QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
// A name from a pack (the pack's, a card's) as the player reads it.
}  // namespace

namespace cards {

// Every failure leaves `message` in the player's words. Read failures name the path, and parse or
// face failures name the file and add the reason from the pack core.
bool readPackFile(const QString& path, PackFile& out, QString& message) {
    const QString name = QFileInfo(path).fileName();
    std::vector<std::uint8_t> bytes;
    switch (readWholeFile(toFsPath(path), kMaxPackBytes, bytes)) {
    case ReadStatus::Ok: break;
    case ReadStatus::NotFound:
        message = QCoreApplication::translate("PackFile", "找不到武将包文件：\n") + path;
        return false;
    case ReadStatus::TooLarge:
        // The cap shows in whole megabytes, rounded down: 8388608 bytes >> 20 gives 8.
        message = QCoreApplication::translate("PackFile", "“%1”大于 %2 MB，不是武将包。").arg(name).arg(kMaxPackBytes >> 20);
        return false;
    // Any other read status, such as a permission or I/O error, falls here.
    default:
        message = QCoreApplication::translate("PackFile", "无法读取武将包文件：\n") + path;
        return false;
    }
    // Resets `out` so that nothing from an earlier call, such as its faces, survives into this
    // parse.
    out = PackFile{};
    std::string why;
    // The `||` short-circuits, so faces are decoded only when the pack parsed. `why` then holds
    // the reason from whichever step failed.
    if (readPack(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out.pack, why) !=
            PackStatus::Ok ||
        !pictures::packFaces(out.pack, out.faces, why)) {
        message = QCoreApplication::translate("PackFile", "不能导入“%1”：\n").arg(name) + u8(why);
        return false;
    }
    return true;
}

// Cards keep the order of `persons`. A card gets a PNG picture only when an archive is open and
// reading that portrait succeeds; otherwise it is written without one.
bool writePackFile(const SaveImage& img, const std::vector<int>& persons, const PortraitArchive* archive,
                   const QString& name, const QString& path, QString& message) {
    OfficerPack pack;
    pack.name = name.toStdString();
    for (const int p : persons) {
        OfficerCard card = cardOfPerson(img, p);
        PortraitPixels face;
        // The face the game shows for the person.
        if (archive && archive->Read(shownPortrait(img.Face[p]), face)) card.picture = pictures::portraitPng(face);
        pack.cards.push_back(std::move(card));
    }
    const std::string text = writePack(pack);
    // A SyncDir result means the file is already in place but counts as a failure here. The export
    // dialog then shows the message and stays open, with writtenPath still empty.
    switch (replaceThroughTempFile(toFsPath(path), reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
    case ReplaceStep::Done: return true;
    case ReplaceStep::SyncDir:
        message = QCoreApplication::translate("PackFile", "武将包文件已写入，但无法同步它所在的文件夹，断电时它可能丢失：\n") +
                  path;
        return false;
    default:
        message = QCoreApplication::translate("PackFile", "无法写入武将包文件：\n") + path;
        return false;
    }
}

}  // namespace cards

namespace {

// A slot no one holds, by the core's one rule of free new-person slots.
bool isFreeSlot(const SaveImage& img, int p) {
    // The free list is rebuilt on every call. binary_search is correct only if that list is
    // ascending.
    const std::vector<int> free = cards::freeNewPersonSlots(img);
    return std::binary_search(free.begin(), free.end(), p);
}

// An empty, word-wrapped label with dark red text (C0,0,0 in the WindowText role), used to show
// problems under the inputs.
QLabel* redLabel(const char* name) {
    QLabel* label = ui::namedLabel(name, QString());
    label->setWordWrap(true);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    label->setPalette(red);
    return label;
}

}  // namespace

// ---- 导出武将包 -----------------------------------------------------------------

TForm_ExportPack::TForm_ExportPack(SaveDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("Form_ExportPack"));
    setWindowTitle(tr("导出武将包"));
    setModal(true);

    // Terms the batch parser reads, which takes them in either script.
    where_ = new QLineEdit(ui::shown("序号≥650 序号≤759"), this);
    where_->setObjectName(QStringLiteral("Edit_PackWhere"));
    where_->setAccessibleName(tr("条件"));
    auto* find = ui::namedButton("Btn_PackFind", tr("查找"));
    // With no auto-default buttons, Enter in the terms box reaches returnPressed and runs 查找,
    // instead of clicking a default button.
    find->setAutoDefault(false);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List_PackPersons"));
    count_ = ui::namedLabel("Label_PackCount", QString());
    problem_ = redLabel("Label_PackWhereProblem");
    auto* all = ui::namedButton("Btn_PackAll", tr("全选"));
    auto* none = ui::namedButton("Btn_PackNone", tr("全不选"));
    all->setAutoDefault(false);
    none->setAutoDefault(false);
    // The pack name starts as the save file's name without its last suffix, so "a.b.sav" gives
    // "a.b".
    name_ = new QLineEdit(QFileInfo(doc_.path()).completeBaseName(), this);
    name_->setObjectName(QStringLiteral("Edit_PackName"));
    export_ = ui::namedButton("Btn_PackExport", tr("导出…"));
    export_->setAutoDefault(false);
    auto* cancel = ui::namedButton("Btn_PackCancel", tr("取消"));
    cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("条件（与批量修改的条件相同，如 序号≥650 序号≤759、所属势力=3）："), this));
    auto* row = new QHBoxLayout;
    row->addWidget(where_, 1);
    row->addWidget(find);
    layout->addLayout(row);
    layout->addWidget(problem_);
    layout->addWidget(new QLabel(tr("符合条件的武将（只导出打勾的）："), this));
    layout->addWidget(list_, 1);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(count_, 1);
    ticks->addWidget(all);
    ticks->addWidget(none);
    layout->addLayout(ticks);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("武将包名称："), this));
    nameRow->addWidget(name_, 1);
    layout->addLayout(nameRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(export_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(460, 520);

    connect(find, &QPushButton::clicked, this, &TForm_ExportPack::Btn_PackFindClick);
    connect(where_, &QLineEdit::returnPressed, this, &TForm_ExportPack::Btn_PackFindClick);
    // Ticking or unticking any item refreshes the count and whether 导出… is enabled.
    connect(list_, &QListWidget::itemChanged, this, &TForm_ExportPack::updateCount);
    // Each setCheckState emits itemChanged, so updateCount runs once for each item.
    const auto tickAll = [this](bool on) {
        for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(all, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(export_, &QPushButton::clicked, this, &TForm_ExportPack::Btn_PackExportClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Btn_PackFindClick();
    // A screen reader names each box by its label.
    ui::nameInputs(this);
}

// The list is cleared before parsing. Bad terms therefore leave an empty list, the parser's error
// in red and 导出… disabled, since the count is zero.
void TForm_ExportPack::Btn_PackFindClick() {
    const SaveImage& img = doc_.image();
    BatchTerms terms;
    std::string error;
    list_->clear();
    if (!parseBatchTerms(RecordKind::Person, where_->text().toStdString(), "", img, terms, error)) {
        problem_->setText(u8(error));
        updateCount();
        return;
    }
    problem_->clear();
    // Blocks itemChanged while items are added and ticked, so updateCount runs once at the end
    // instead of once per item.
    const QSignalBlocker quiet(list_);
    for (const int p : matchRecords(terms, img)) {
        // A slot no one holds has nothing to carry: listed, not ticked.
        const bool free = isFreeSlot(img, p);
        auto* item = new QListWidgetItem(doc_.PersonNumberedName(p) + (free ? tr("（空位）") : QString()), list_);
        // chosen() reads the person number back from this role.
        item->setData(Qt::UserRole, p);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(free ? Qt::Unchecked : Qt::Checked);
    }
    updateCount();
}

// Returns persons in list order, which is the order matchRecords gave them.
std::vector<int> TForm_ExportPack::chosen() const {
    std::vector<int> out;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked) out.push_back(list_->item(i)->data(Qt::UserRole).toInt());
    return out;
}

// With 3 of 5 items ticked this shows 已选 3 人（共 5 人） and enables export. With none ticked, export
// is disabled.
void TForm_ExportPack::updateCount() {
    const std::size_t n = chosen().size();
    count_->setText(tr("已选 %1 人（共 %2 人）").arg(n).arg(list_->count()));
    export_->setEnabled(n > 0);
}

void TForm_ExportPack::Btn_PackExportClick() {
    const std::vector<int> persons = chosen();
    // Guards direct calls, since the button is already disabled when nothing is ticked.
    if (persons.empty()) return;
    QString name = name_->text().trimmed();
    // Written into the pack as its name: a value of the file, not translated.
    if (name.isEmpty()) name = QStringLiteral("武将包");
    QString path;
    {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("SavePackDialog"));
        dialog.setWindowTitle(tr("导出武将包"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(tr("武将包 (*.tnhpack)"));
        dialog.setDefaultSuffix(QStringLiteral("tnhpack"));
        dialog.setDirectory(cards::startFolder(doc_));
        // The suggested file name comes from the pack name with refused characters replaced, so
        // "A/B" becomes "A_B.tnhpack".
        dialog.selectFile(cards::safeFileName(name, QStringLiteral("武将包")) + QStringLiteral(".tnhpack"));
        // Cancelling, or getting no selection, leaves this dialog open and writes nothing.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        path = dialog.selectedFiles().first();
    }
    QString message;
    // On failure the dialog stays open so another path can be tried. written_ is set only after a
    // successful write.
    if (!cards::writePackFile(doc_.image(), persons, doc_.portraitArchive(), name, path, message)) {
        ui::showMessage(this, message);
        return;
    }
    written_ = path;
    accept();
}

// ---- 导入武将包 -----------------------------------------------------------------

namespace {
// The order must match the header labels given to the table below, because the same indices
// address both.
enum Column { CardColumn, TargetColumn, HolderColumn, OldFaceColumn, NewFaceColumn, PortraitColumn, NoteColumn };
}

TForm_ImportPack::TForm_ImportPack(SaveDocument& doc, const cards::PackFile& pack, QWidget* parent)
    : QDialog(parent), doc_(doc), file_(pack) {
    setObjectName(QStringLiteral("Form_ImportPack"));
    setWindowTitle(tr("导入武将包"));
    setModal(true);
    const int n = int(file_.pack.cards.size());
    const PortraitArchive* archive = doc_.portraitArchive();

    std::string why;
    // Whether an archive is open is passed in, so the planner knows whether portraits can be
    // assigned.
    planned_ = cards::planPack(file_.pack, doc_.image(), nullptr, archive != nullptr, plan_, why);
    if (!planned_) {
        // Shown, and 导入 stays off, when the caller did not check first.
        plan_.persons.assign(std::size_t(n), kNewPersonFirst);
        plan_.portraits.assign(std::size_t(n), -1);
    }

    auto* info = ui::namedLabel("Label_PackInfo", tr("武将包“%1”：%2 名武将。默认导入到空的新武将位置（650～759），"
                                                     "可以在“导入到”中改为其他武将。")
                                                      .arg(ui::shown(file_.pack.name))
                                                      .arg(n));
    info->setWordWrap(true);
    table_ = new QTableWidget(n, 7, this);
    table_->setObjectName(QStringLiteral("Table_PackPreview"));
    table_->setHorizontalHeaderLabels({tr("武将卡"), tr("导入到"), tr("目标原来是"), tr("原头像"), tr("新头像"), tr("写入头像"),
                                       tr("说明")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->setDefaultSectionSize(kPortraitHeight + 6);
    table_->setIconSize(QSize(kPortraitWidth, kPortraitHeight));
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < n; ++i) {
        table_->setItem(i, CardColumn, new QTableWidgetItem(ui::shown(file_.pack.cards[std::size_t(i)].name)));
        auto* target = new QSpinBox(table_);
        // Keeps every target a valid person index, which updatePreview relies on when it reads
        // img.Face[p].
        target->setRange(0, kPersonCount - 1);
        // The value is set before the connect below, so this starting value does not trigger a
        // preview.
        target->setValue(plan_.persons[std::size_t(i)]);
        target->setAccessibleName(tr("第 %1 张导入到的武将序号").arg(i + 1));
        table_->setCellWidget(i, TargetColumn, target);
        targets_.push_back(target);
        // Each box writes only its own card's entry in plan_, captured by index, then rebuilds the
        // whole preview.
        connect(target, &QSpinBox::valueChanged, this, [this, i](int p) {
            plan_.persons[std::size_t(i)] = p;
            updatePreview();
        });
        // Empty items are created in every other column so updatePreview can set text and icons
        // without checking for null.
        for (int c = HolderColumn; c <= NoteColumn; ++c) table_->setItem(i, c, new QTableWidgetItem);
    }
    table_->setColumnWidth(CardColumn, 90);
    table_->setColumnWidth(TargetColumn, 70);
    table_->setColumnWidth(HolderColumn, 110);
    table_->setColumnWidth(OldFaceColumn, kPortraitWidth + 12);
    table_->setColumnWidth(NewFaceColumn, kPortraitWidth + 12);
    table_->setColumnWidth(PortraitColumn, 70);

    // With an archive, the note names the backup file (the archive's name plus ".orig"). Without
    // one, it says that pictures are not imported.
    auto* note = ui::namedLabel(
        "Label_PackNote",
        archive ? tr("按“导入”后，这些修改作为一步记入，可用“撤销”（Ctrl+Z）收回。头像图片写入游戏的头像文件，"
                     "这不能用“撤销”收回：头像文件原来的样子保存在 %1，可在选择头像中用“恢复原图”复原。")
                      .arg(QFileInfo(archive->path()).fileName() + QStringLiteral(".orig"))
                : tr("按“导入”后，这些修改作为一步记入，可用“撤销”（Ctrl+Z）收回。"
                     "没有打开游戏的头像文件：武将包中的头像图片不导入，武将的头像保持不变。"));
    note->setWordWrap(true);
    problem_ = redLabel("Label_PackProblem");
    // A planning failure is shown only here, because updatePreview leaves problem_ alone while
    // planned_ is false.
    if (!planned_) problem_->setText(u8(why));
    apply_ = ui::namedButton("Btn_PackApply", tr("导入"));
    apply_->setDefault(true);
    auto* cancel = ui::namedButton("Btn_PackCancel", tr("取消"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(problem_, 1);
    buttons->addWidget(apply_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(table_, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(820, 600);

    connect(apply_, &QPushButton::clicked, this, &TForm_ImportPack::Btn_PackApplyClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    updatePreview();
    // A screen reader names each box by its label.
    ui::nameInputs(this);
}

// An index outside the table is ignored. A new value emits valueChanged, which updates plan_ and
// the preview just as typing would. A value equal to the current one emits nothing.
void TForm_ImportPack::setTarget(int card, int person) {
    if (card >= 0 && card < int(targets_.size())) targets_[std::size_t(card)]->setValue(person);
}

void TForm_ImportPack::updatePreview() {
    const SaveImage& img = doc_.image();
    const PortraitArchive* archive = doc_.portraitArchive();
    // The trial import runs on a copy, so the document stays unchanged while the player edits
    // targets.
    auto after = std::make_unique<SaveImage>(img);
    std::vector<std::vector<cards::SkippedItem>> skipped;
    std::string refusal;
    // When planning failed, applyPack never runs and 导入 stays disabled.
    const bool ok = planned_ && cards::applyPack(file_.pack, plan_, *after, skipped, refusal);
    if (planned_) problem_->setText(ok ? QString() : u8(refusal));
    apply_->setEnabled(ok);
    // No archive, or a portrait that does not load, gives an empty icon instead of a broken
    // picture.
    const auto face = [archive](int n) {
        const QImage img = archive ? archive->Portrait(shownPortrait(n)) : QImage();
        return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
    };
    for (int i = 0; i < int(targets_.size()); ++i) {
        const std::size_t k = std::size_t(i);
        const int p = plan_.persons[k];
        // The holder column and old face show the save as it is now, not the trial result.
        table_->item(i, HolderColumn)->setText(isFreeSlot(img, p) ? tr("（空位）") : doc_.PersonNumberedName(p));
        table_->item(i, OldFaceColumn)->setIcon(face(img.Face[p]));
        const int portrait = plan_.portraits[k];
        // A new face is shown only when a portrait is planned and the card carries a picture.
        // Otherwise the current face repeats in the new column.
        const bool written = portrait >= 0 && file_.faces[k];
        table_->item(i, NewFaceColumn)->setIcon(written ? QIcon(QPixmap::fromImage(pictures::portraitImage(*file_.faces[k])))
                                                        : face(img.Face[p]));
        table_->item(i, PortraitColumn)->setText(written ? QString::number(portrait) : QStringLiteral("—"));
        QStringList notes;
        if (!written) notes << (file_.faces[k] ? tr("头像不变") : tr("卡中没有头像图片，头像不变"));
        // skipped is read only after a successful trial, because it may be unfilled when applyPack
        // refused.
        if (ok)
            for (const cards::SkippedItem& s : skipped[k])
                notes << tr("不导入%1 %2：%3").arg(u8(s.label), u8(s.value), u8(s.reason));
        // Notes are joined with "；" in the cell and put on separate lines in the tooltip.
        table_->item(i, NoteColumn)->setText(notes.join(QStringLiteral("；")));
        table_->item(i, NoteColumn)->setToolTip(notes.join(QStringLiteral("\n")));
    }
}

// The order is: check the import on a copy, then write pictures into the archive, then change the
// save. A refusal at any step before the edit leaves the save unchanged.
void TForm_ImportPack::Btn_PackApplyClick() {
    const int n = int(file_.pack.cards.size());
    // Checked whole before the archive is touched.
    {
        auto probe = std::make_unique<SaveImage>(doc_.image());
        std::vector<std::vector<cards::SkippedItem>> skipped;
        std::string refusal;
        if (!planned_ || !cards::applyPack(file_.pack, plan_, *probe, skipped, refusal)) {
            ui::showMessage(this, u8(refusal));
            return;
        }
    }
    PortraitSet faces;
    for (std::size_t i = 0; i < plan_.portraits.size(); ++i)
        if (plan_.portraits[i] >= 0 && file_.faces[i]) faces[plan_.portraits[i]] = *file_.faces[i];
    if (PortraitArchive* archive = doc_.portraitArchive(); archive && !faces.empty()) {
        const std::filesystem::path archivePath = toFsPath(archive->path());
        int refused = -1;
        // writePortraits receives two callbacks: one calls the archive's release and the other its
        // reopen.
        const PortraitWriteStatus s = writePortraits(
            archivePath, faces, {[archive] { archive->release(); }, [archive] { archive->reopen(); }}, nullptr, &refused);
        if (s != PortraitWriteStatus::Ok) {
            // The message names the portrait the writer reported, or else the first number in the
            // set.
            const int named = refused >= 0 ? refused : faces.begin()->first;
            ui::showMessage(this, QString::fromStdString(portraitWriteMessage(s, archivePath, named)));
            // After a failed read-back, views are still told that portraits changed before the
            // import stops.
            if (s == PortraitWriteStatus::ReadBackFailed) emit doc_.portraitsChanged();
            return;  // the save is not changed when its faces are not there
        }
        emit doc_.portraitsChanged();
    }
    // Stored as one undoable step labelled with the card count. The check above already passed, so
    // skipped items and refusal text are not used here.
    doc_.edit(tr("导入武将包"), tr("%1 人").arg(n), [&](SaveImage& img) {
        std::vector<std::vector<cards::SkippedItem>> skipped;
        std::string refusal;
        return cards::applyPack(file_.pack, plan_, img, skipped, refusal);
    });
    imported_ = true;
    accept();
}
