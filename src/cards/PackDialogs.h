#pragma once
// Officer packs in the window: 导出武将包 chooses officers by the batch
// terms (the matched listed, each ticked or not) and writes them as one
// file; 导入武将包 reads a pack whole, shows where every card lands (the
// free new-person slots by default, any target the player changes), the
// faces old and new and the portraits the pictures go into, and stores the
// pack as one step of the campaign's history.

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

#include "cards/core/OfficerPack.h"
#include "portraits/core/PortraitData.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class PortraitArchive;
class SaveDocument;

namespace cards {

// A pack file with its faces decoded. False with `message` (the player's
// words, naming the card at fault) for a file that is no pack, a pack of a
// newer version, any card a card import would refuse.
struct PackFile {
    OfficerPack pack;
    std::vector<std::optional<PortraitPixels>> faces;  // one a card
};
bool readPackFile(const QString& path, PackFile& out, QString& message);

// Persons `persons` of `img` as a pack named `name` at `path`, each face
// from `archive` when there is one. False with `message` when the file
// cannot be written.
bool writePackFile(const SaveImage& img, const std::vector<int>& persons, const PortraitArchive* archive,
                   const QString& name, const QString& path, QString& message);

}  // namespace cards

class TForm_ExportPack : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ExportPack(SaveDocument& doc, QWidget* parent = nullptr);

    void Btn_PackFindClick();    // 查找: the persons the terms choose
    void Btn_PackExportClick();  // 导出…
    // The ticked persons, ascending.
    std::vector<int> chosen() const;
    QString writtenPath() const { return written_; }

private:
    void updateCount();

    SaveDocument& doc_;
    QLineEdit* where_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* problem_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* export_ = nullptr;
    QString written_;
};

class TForm_ImportPack : public QDialog {
    Q_OBJECT
public:
    TForm_ImportPack(SaveDocument& doc, const cards::PackFile& pack, QWidget* parent = nullptr);

    // Card i's target person (as its box in the table holds it).
    void setTarget(int card, int person);
    const cards::PackPlan& plan() const { return plan_; }
    void Btn_PackApplyClick();
    bool imported() const { return imported_; }

private:
    void updatePreview();

    SaveDocument& doc_;
    cards::PackFile file_;
    cards::PackPlan plan_;
    bool planned_ = false;
    bool imported_ = false;
    QTableWidget* table_ = nullptr;
    std::vector<QSpinBox*> targets_;
    QLabel* problem_ = nullptr;
    QPushButton* apply_ = nullptr;
};
