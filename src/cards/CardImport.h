#pragma once
// Officer cards in the window: a card file read and checked whole before
// anything is shown, a person written out as a card, and the preview of an
// import (项目 / 原值 / 新值, the face old and new side by side) that stores
// the card as one step of the campaign's history.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

#include "cards/core/OfficerCard.h"
#include "portraits/core/PortraitData.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ReportList;
class SaveDocument;
class PortraitArchive;

namespace cards {

// A card file with its face decoded. False with `message` (the player's
// words, naming what is wrong) for a file that is no card, a card of a newer
// version, a value out of range, a damaged picture.
struct CardFile {
    OfficerCard card;
    std::optional<PortraitPixels> face;  // the card's picture
};
bool readCardFile(const QString& path, CardFile& out, QString& message);

// Person p of `img` as a card file at `path`, the face from `archive` when
// there is one. False with `message` when the file cannot be written.
// `withPicture` tells whether the face went in.
bool writeCardFile(const SaveImage& img, int p, const PortraitArchive* archive, const QString& path,
                   QString& message, bool* withPicture = nullptr);

// A file name for person p's card: the name as the lists show it, without
// the characters file systems refuse, and the suffix.
QString cardFileName(const QString& personName);
// A name as a file's name (no suffix): the characters file systems refuse
// become "_"; `fallback` when nothing is left.
QString safeFileName(const QString& name, const QString& fallback);
// Where the card and pack dialogs start: the open save's folder, else home.
QString startFolder(const SaveDocument& doc);

}  // namespace cards

// The preview of an import onto one person. 导入 (Btn_CardApply) writes the
// face into the archive when so chosen, then stores the card as one step
// "导入武将卡：NAME"; 取消 changes nothing.
class TForm_ImportCard : public QDialog {
    Q_OBJECT
public:
    TForm_ImportCard(SaveDocument& doc, int person, const cards::CardFile& card, QWidget* parent = nullptr);

    // The portrait the card's picture is to be written into (the picker's
    // choice; Btn_CardChooseFace opens it). -1: none chosen.
    void setWriteNumber(int n);
    int writeNumber() const { return writeNumber_; }
    cards::ImportChoices choices() const;

    void Btn_CardChooseFaceClick();
    void Btn_CardApplyClick();

    // Whether the import was stored.
    bool imported() const { return imported_; }

private:
    void updatePreview();
    QImage faceOf(int n) const;
    // Persons of the campaign by portrait number (but the one imported onto).

    SaveDocument& doc_;
    int person_;
    cards::CardFile card_;
    bool named_;  // the person's record stores names (650..759)
    int writeNumber_ = -1;
    bool imported_ = false;

    QLabel* oldFace_ = nullptr;
    QLabel* newFace_ = nullptr;
    QRadioButton* faceKeep_ = nullptr;
    QRadioButton* faceCard_ = nullptr;
    QRadioButton* faceWrite_ = nullptr;
    QPushButton* chooseFace_ = nullptr;
    QLabel* faceNote_ = nullptr;
    QLineEdit* names_[3] = {};
    ReportList* preview_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* apply_ = nullptr;
};
