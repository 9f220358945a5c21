/*
 * Reads and writes officer card files, and runs the dialog that imports one card into a person.
 * readCardFile reads a bounded file, parses the card and decodes its picture if it has one.
 * writeCardFile builds a card from a person, adds the face the game shows as a PNG, and replaces
 * the file through a temporary file. In the dialog, every change of face choice or name reruns
 * applyCard on a copy of the image and fills the preview with the differences and skipped items.
 * Importing checks the card again on a probe, writes the picture into the portrait archive when
 * that was chosen, and only then applies the card as one undoable edit of the document.
 */
#include "cards/CardImport.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "base/FileOps.h"
#include "document/SaveDocument.h"
#include "names/PersonNames.h"
#include "picker/Pic.h"
#include "pictures/PictureQt.h"
#include "pictures/PortraitPicture.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitWrite.h"
#include "report/SaveDiff.h"
#include "widgets/FsPath.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"
#include "widgets/KeyboardOrder.h"

namespace cards {

namespace {
// Converts by the given length, so the whole std::string is taken.
QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
}  // namespace

bool readCardFile(const QString& path, CardFile& out, QString& message) {
    const QString name = QFileInfo(path).fileName();
    std::vector<std::uint8_t> bytes;
    // The read is capped at kMaxCardBytes. Statuses other than NotFound and TooLarge share the
    // generic message.
    switch (readWholeFile(toFsPath(path), kMaxCardBytes, bytes)) {
    case ReadStatus::Ok: break;
    case ReadStatus::NotFound:
        message = QCoreApplication::translate("CardFile", "找不到武将卡文件：\n") + path;
        return false;
    case ReadStatus::TooLarge:
        message = QCoreApplication::translate("CardFile", "“%1”大于 1 MB，不是武将卡。").arg(name);
        return false;
    default:
        message = QCoreApplication::translate("CardFile", "无法读取武将卡文件：\n") + path;
        return false;
    }
    // Reset first, so a face decoded from an earlier card cannot stay in `out` when this card has
    // no picture.
    out = CardFile{};
    std::string why;
    if (readCard(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out.card, why) !=
        CardStatus::Ok) {
        message = QCoreApplication::translate("CardFile", "不能导入“%1”：\n").arg(name) + u8(why);
        return false;
    }
    // A card without a picture is accepted, with face left empty.
    if (!out.card.picture.empty()) {
        PortraitPixels face;
        if (pictures::cardPortrait(out.card.picture.data(), out.card.picture.size(), face, &why) !=
            pictures::PictureStatus::Ok) {
            message = QCoreApplication::translate("CardFile", "不能导入“%1”：\n").arg(name) + u8(why);
            return false;
        }
        out.face = face;
    }
    return true;
}

// The picture is added only when an archive is given and the person's shown portrait can be read.
// *withPicture reports whether that happened.
bool writeCardFile(const SaveImage& img, int p, const PortraitArchive* archive, const QString& path,
                   QString& message, bool* withPicture) {
    OfficerCard card = cardOfPerson(img, p);
    PortraitPixels face;
    // The face the game shows for the person.
    if (archive && archive->Read(shownPortrait(img.Face[p]), face)) card.picture = pictures::portraitPng(face);
    if (withPicture) *withPicture = !card.picture.empty();
    const std::string text = writeCard(card);
    switch (replaceThroughTempFile(toFsPath(path), reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
    case ReplaceStep::Done: return true;
    // The file is already in place here, yet false is returned so the caller shows the warning.
    case ReplaceStep::SyncDir:
        // In place: only its folder's entry may not survive a power cut.
        message = QCoreApplication::translate("CardFile", "武将卡文件已写入，但无法同步它所在的文件夹，断电时它可能丢失：\n") +
                  path;
        return false;
    default:
        message = QCoreApplication::translate("CardFile", "无法写入武将卡文件：\n") + path;
        return false;
    }
}

// Characters refused in file names, and control characters, become '_'; a name empty after
// trimming gives the fallback. For example, " 刘备/玄德? " becomes "刘备_玄德_".
QString safeFileName(const QString& name, const QString& fallback) {
    QString out = name.trimmed();
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : out)
        if (refused.contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
    return out.isEmpty() ? fallback : out;
}

QString cardFileName(const QString& personName) {
    return safeFileName(personName, QCoreApplication::translate("CardFile", "武将")) + QStringLiteral(".tnhcard");
}

// The isEmpty check is needed because an empty path would otherwise resolve to the current
// directory. Without a saved path, or if its folder no longer exists, the home folder is used.
QString startFolder(const SaveDocument& doc) {
    const QString folder = QFileInfo(doc.path()).absolutePath();
    return !doc.path().isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

}  // namespace cards

using cards::FaceChoice;

// named_ is true only for persons in kNewPersonFirst..kMainPersonCount-1. It decides both whether
// the name box shows and whether choices() carries names.
TForm_ImportCard::TForm_ImportCard(SaveDocument& doc, int person, const cards::CardFile& card, QWidget* parent)
    : QDialog(parent), doc_(doc), person_(person), card_(card),
      named_(person >= kNewPersonFirst && person < kMainPersonCount) {
    setObjectName(QStringLiteral("Form_ImportCard"));
    setWindowTitle(tr("导入武将卡"));
    setModal(true);

    auto* info = ui::namedLabel("Label_CardInfo", tr("武将卡“%1” → 武将 %2")
                                                      .arg(ui::shown(card.card.name),
                                                           doc_.PersonNumberedName(person)));

    // ---- the face, old and new ----
    auto* faceBox = ui::namedBox("GroupBox_CardFace", tr("头像"));
    // Old and new faces share one fixed 73x89 sunken frame, so swapping pictures never changes the
    // layout.
    auto makeFace = [faceBox](const char* name) {
        auto* l = ui::namedLabel(name, QString());
        l->setParent(faceBox);
        l->setFixedSize(73, 89);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    oldFace_ = makeFace("Image_CardOldFace");
    newFace_ = makeFace("Image_CardNewFace");
    const std::optional<int> cardFace = card.card.face();
    faceKeep_ = new QRadioButton(tr("保留原头像"), faceBox);
    faceKeep_->setObjectName(QStringLiteral("RB_CardFaceKeep"));
    faceCard_ = new QRadioButton(cardFace ? tr("使用卡中的头像编号 %1").arg(*cardFace) : tr("使用卡中的头像编号（卡中没有）"),
                                 faceBox);
    faceCard_->setObjectName(QStringLiteral("RB_CardFaceNumber"));
    // Enabled only when the card carries a face number.
    faceCard_->setEnabled(cardFace.has_value());
    faceWrite_ = new QRadioButton(tr("把卡中的图片写入头像："), faceBox);
    faceWrite_->setObjectName(QStringLiteral("RB_CardFaceWrite"));
    // Writing needs both a decoded picture and an open archive, and the tooltip says which one is
    // missing.
    faceWrite_->setEnabled(card.face.has_value() && doc_.portraitArchive());
    if (!card.face) faceWrite_->setToolTip(tr("这张武将卡不带头像图片"));
    else if (!doc_.portraitArchive()) faceWrite_->setToolTip(tr("没有打开游戏的头像文件"));
    chooseFace_ = ui::namedButton("Btn_CardChooseFace", tr("选择头像…"));
    chooseFace_->setParent(faceBox);
    // The chooser only matters for the write option, so its enabled state follows that button.
    chooseFace_->setEnabled(faceWrite_->isEnabled());
    chooseFace_->setAutoDefault(false);
    faceNote_ = ui::namedLabel("Label_CardFaceNote", QString());
    faceNote_->setParent(faceBox);
    faceNote_->setWordWrap(true);
    // QButtonGroup is exclusive by default, so exactly one face choice is checked at a time.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {faceKeep_, faceCard_, faceWrite_}) group->addButton(b);

    auto* fg = new QGridLayout(faceBox);
    auto* oldCaption = new QLabel(tr("原头像"), faceBox);
    auto* newCaption = new QLabel(tr("新头像"), faceBox);
    fg->addWidget(oldCaption, 0, 0, Qt::AlignHCenter);
    fg->addWidget(newCaption, 0, 1, Qt::AlignHCenter);
    fg->addWidget(oldFace_, 1, 0, 4, 1, Qt::AlignTop);
    fg->addWidget(newFace_, 1, 1, 4, 1, Qt::AlignTop);
    fg->addWidget(faceKeep_, 1, 2, 1, 2);
    fg->addWidget(faceCard_, 2, 2, 1, 2);
    fg->addWidget(faceWrite_, 3, 2);
    fg->addWidget(chooseFace_, 3, 3);
    // Below the faces, the whole width: room for two lines whatever the font.
    fg->addWidget(faceNote_, 5, 0, 1, 4);
    // The note's text changes with the choice. A fixed minimum height stops the dialog from
    // jumping as it does.
    faceNote_->setMinimumHeight(2 * faceNote_->fontMetrics().lineSpacing() + 4);
    faceNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fg->setColumnStretch(3, 1);

    // ---- names, for a person whose record stores them ----
    auto* nameBox = ui::namedBox("GroupBox_CardNames", tr("姓名"));
    auto* ng = new QHBoxLayout(nameBox);
    const std::array<std::string, 3> proposed = cards::proposedNames(card.card);
    const char* const editNames[3] = {"Edit_CardXing", "Edit_CardMing", "Edit_CardZi"};
    for (int i = 0; i < 3; ++i) {
        names_[i] = new QLineEdit(cards::u8(proposed[std::size_t(i)]), nameBox);
        names_[i]->setObjectName(QString::fromLatin1(editNames[i]));
        names_[i]->setFixedWidth(80);
        ng->addWidget(new QLabel(ui::shown(names::kNameFieldLabels[i]), nameBox));
        ng->addWidget(names_[i]);
        // Each keystroke reruns the whole preview, so refusals of a name show at once.
        connect(names_[i], &QLineEdit::textChanged, this, &TForm_ImportCard::updatePreview);
    }
    // The hint appears only when the card lacks separate names and the split was proposed by
    // proposedNames.
    ng->addWidget(new QLabel(card.card.hasNames ? QString() : tr("（按卡中的名字分出姓和名，可以修改）"), nameBox), 1);
    nameBox->setVisible(named_);

    preview_ = new ReportList(this);
    preview_->setObjectName(QStringLiteral("ListView_CardPreview"));
    preview_->setTextCaptions(true);
    using K = ReportList::Kind;
    preview_->setColumns({tr("项目"), tr("原值"), tr("新值"), tr("说明")},
                         {K::Text, K::Mixed, K::Mixed, K::Text});
    preview_->setColumnWidths({110, 130, 130, 260});
    preview_->header()->setStretchLastSection(true);

    problem_ = ui::namedLabel("Label_CardProblem", QString());
    problem_->setWordWrap(true);
    QPalette red = problem_->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    problem_->setPalette(red);

    apply_ = ui::namedButton("Btn_CardApply", tr("导入"));
    apply_->setDefault(true);
    auto* cancel = ui::namedButton("Btn_CardCancel", tr("取消"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(problem_, 1);
    buttons->addWidget(apply_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(faceBox);
    layout->addWidget(nameBox);
    layout->addWidget(new QLabel(tr("将要改变的数值（只改变这名武将本人的数值；所在城市、所属、关系、身份、忠诚等不变）："), this));
    layout->addWidget(preview_, 1);
    layout->addLayout(buttons);
    resize(700, 560);

    // The face first offered: the card's number when this game shows the
    // card's own picture there (or the card has no picture to compare);
    // otherwise the person's own, until the player chooses where to write.
    const SaveImage& img = doc_.image();
    const QImage oldFace = faceOf(img.Face[person]);
    if (oldFace.isNull()) oldFace_->setText(tr("（无）"));
    else oldFace_->setPixmap(QPixmap::fromImage(oldFace));
    // A card with a number but no picture is taken as matching its number. With a picture and an
    // archive, the archive's portrait at that number is compared by colour, through each palette,
    // pixel by pixel. If the read fails, sameFace stays false and Keep is checked.
    bool sameFace = cardFace && !card.face;
    if (cardFace && card.face && doc_.portraitArchive()) {
        PortraitPixels there;
        if (doc_.portraitArchive()->Read(shownPortrait(*cardFace), there)) {
            sameFace = true;
            for (std::size_t i = 0; i < there.index.size(); ++i)
                sameFace = sameFace && there.rgb[there.index[i]] == card.face->rgb[card.face->index[i]];
        }
    }
    (sameFace ? faceCard_ : faceKeep_)->setChecked(true);

    // buttonToggled fires for the button turned off as well, so updating only on the "on" signal
    // gives one preview per change.
    connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on) updatePreview();
    });
    connect(chooseFace_, &QPushButton::clicked, this, &TForm_ImportCard::Btn_CardChooseFaceClick);
    connect(apply_, &QPushButton::clicked, this, &TForm_ImportCard::Btn_CardApplyClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the preview and face once, before the dialog is shown.
    updatePreview();
    // A screen reader names each box by its label.
    ui::nameInputs(this);
}

// A null image when no archive is open; callers show "（无）" for it.
QImage TForm_ImportCard::faceOf(int n) const {
    const PortraitArchive* archive = doc_.portraitArchive();
    return archive ? archive->Portrait(shownPortrait(n)) : QImage();
}

// With neither face button checked, c.face keeps its default. Number carries writeNumber_, which
// stays -1 until a portrait is chosen.
cards::ImportChoices TForm_ImportCard::choices() const {
    cards::ImportChoices c;
    if (faceCard_->isChecked()) c.face = FaceChoice::CardNumber;
    if (faceWrite_->isChecked()) {
        c.face = FaceChoice::Number;
        c.faceNumber = writeNumber_;
    }
    if (named_) {
        std::array<std::string, 3> n;
        for (int i = 0; i < 3; ++i) n[std::size_t(i)] = names_[i]->text().toStdString();
        c.names = n;
    }
    return c;
}

// Checks the write option only when it is enabled, then refreshes so the note shows the chosen
// number.
void TForm_ImportCard::setWriteNumber(int n) {
    writeNumber_ = n;
    if (faceWrite_->isEnabled()) faceWrite_->setChecked(true);
    updatePreview();
}


// applyCard runs on a copy, so the document is untouched. The differences are listed only on
// success, skipped items are listed either way, and "no change" appears only when a successful
// apply changed and skipped nothing.
void TForm_ImportCard::updatePreview() {
    const cards::ImportChoices c = choices();
    const SaveImage& before = doc_.image();
    auto after = std::make_unique<SaveImage>(before);
    std::vector<cards::SkippedItem> skipped;
    std::string refusal;
    const bool ok = cards::applyCard(card_.card, person_, c, *after, skipped, refusal);
    problem_->setText(ok ? QString() : cards::u8(refusal));

    std::vector<QStringList> rows;
    if (ok)
        for (const DifferenceText& d : describeDifferences(before, *after))
            // The report's texts are already in the script shown.
            rows.push_back({QString::fromStdString(d.label), QString::fromStdString(d.before),
                            QString::fromStdString(d.after), QString()});
    for (const cards::SkippedItem& s : skipped)
        rows.push_back({cards::u8(s.label), QStringLiteral("—"), cards::u8(s.value),
                        tr("不导入：") + cards::u8(s.reason)});
    if (ok && rows.empty()) rows.push_back({tr("（没有改变）"), QString(), QString(), QString()});
    preview_->setRows(std::move(rows));

    // The new face as the game will show it.
    QImage shown;
    switch (c.face) {
    case FaceChoice::Keep: shown = faceOf(before.Face[person_]); break;
    // With no number in the card, this falls back to the person's current face.
    case FaceChoice::CardNumber: shown = faceOf(card_.card.face().value_or(before.Face[person_])); break;
    // Shows the card's own picture, not the archive slot it will replace, since that slot only
    // changes on import.
    case FaceChoice::Number: shown = card_.face ? pictures::portraitImage(*card_.face) : QImage(); break;
    }
    newFace_->setPixmap(shown.isNull() ? QPixmap() : QPixmap::fromImage(shown));
    if (shown.isNull()) newFace_->setText(tr("（无）"));

    // Until a slot is chosen, the note asks for one. Afterwards it warns that the archive write
    // cannot be undone, though the face number can.
    if (c.face == FaceChoice::Number) {
        faceNote_->setText(writeNumber_ < 0
                               ? tr("请按“选择头像…”选出要写入的头像（未使用的头像排在前面）。")
                               : tr("卡中的图片将写入游戏的头像文件，成为头像 %1。写入头像文件不能用“撤销”收回"
                                    "（可在选择头像中用“恢复原图”复原）；武将的头像编号可以撤销。")
                                     .arg(writeNumber_));
    } else {
        faceNote_->setText(card_.face ? QString() : tr("这张武将卡不带头像图片。"));
    }
}

void TForm_ImportCard::Btn_CardChooseFaceClick() {
    int slot = -1;
    {
        // Scoped so the picker is destroyed before the preview is refreshed. Its portraitsWritten
        // signal is forwarded so that other views reload any portraits it rewrote.
        TfrmPic dlg(doc_.portraitArchive(), this);
        dlg.setPortraitUsers(doc_.portraitUsers(person_));
        dlg.setUnusedOnly(true);  // the free portraits first
        // Opens at the portrait chosen before, else at the person's own.
        dlg.selectPortrait(writeNumber_ >= 0 ? writeNumber_ : int(doc_.image().Face[person_]));
        connect(&dlg, &TfrmPic::portraitsWritten, &doc_, &SaveDocument::portraitsChanged);
        dlg.exec();
        slot = dlg.ChosenSlot;
    }
    // A cancelled picker gives a negative slot, and the last slot is not taken either; both leave
    // the earlier choice as it was.
    if (slot < 0 || slot >= kPortraitSlots - 1) return;
    setWriteNumber(PortraitNumber(slot));
}

void TForm_ImportCard::Btn_CardApplyClick() {
    const cards::ImportChoices c = choices();
    // Checked whole before the archive is touched.
    {
        // The card is checked on a probe first, so a refused card never leaves the portrait
        // archive rewritten.
        auto probe = std::make_unique<SaveImage>(doc_.image());
        std::vector<cards::SkippedItem> skipped;
        std::string refusal;
        if (!cards::applyCard(card_.card, person_, c, *probe, skipped, refusal)) {
            ui::showMessage(this, cards::u8(refusal));
            return;
        }
    }
    if (c.face == FaceChoice::Number) {
        PortraitArchive* archive = doc_.portraitArchive();
        // Both are guaranteed by the write option being enabled; returning quietly covers their
        // loss since then.
        if (!archive || !card_.face) return;
        const int n = writeNumber_;
        const std::filesystem::path archivePath = toFsPath(archive->path());
        if (n < 0) {
            ui::showMessage(this, tr("请先按“选择头像…”选出要写入卡中图片的头像。"));
            return;
        }
        // The number is checked before asking about other users, so no question is asked for a
        // slot that cannot be written.
        if (const auto s = checkPortraitNumber(n); s != PortraitWriteStatus::Ok) {
            ui::showMessage(this, QString::fromStdString(portraitWriteMessage(s, archivePath, n)));
            return;
        }
        // Other persons using that portrait would see their face change too, so the player
        // confirms first.
        const QStringList who = doc_.portraitUsers(person_).value(n);
        if (!who.isEmpty() &&
            !ui::askYesNo(this, tr("头像 %1 正被 %2 名武将使用：%3。导入后他们的头像也会改变。")
                                    .arg(n).arg(who.size()).arg(who.join(QStringLiteral("、"))))) {
            return;
        }
        const PortraitWriteStatus s =
            writePortrait(archivePath, n, *card_.face, {[archive] { archive->release(); }, [archive] { archive->reopen(); }});
        if (s != PortraitWriteStatus::Ok) {
            ui::showMessage(this, QString::fromStdString(portraitWriteMessage(s, archivePath, n)));
            // After a failed read-back the file may already be changed, so views reload the
            // portraits anyway.
            if (s == PortraitWriteStatus::ReadBackFailed) emit doc_.portraitsChanged();
            return;  // the save is not changed when its face is not there
        }
        emit doc_.portraitsChanged();
    }
    // The same applyCard, now through doc_.edit, so the whole import is one undo step; its result
    // decides whether the edit counts.
    doc_.edit(tr("导入武将卡"), ui::shown(card_.card.name), [&](SaveImage& img) {
        std::vector<cards::SkippedItem> skipped;
        std::string refusal;
        return cards::applyCard(card_.card, person_, c, img, skipped, refusal);
    });
    // Set before accept() so the caller can tell a finished import from a cancel.
    imported_ = true;
    accept();
}
