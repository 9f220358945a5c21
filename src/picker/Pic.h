#pragma once
// The portrait picker: 21 portraits a page, returns the archive slot clicked.

#include <QDialog>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <array>
#include <optional>

class ClickLabel;
class QCheckBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class PortraitArchive;

class TfrmPic : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPic(PortraitArchive* archive, QWidget* parent = nullptr);
    int ChosenSlot = -1;   // -1: cancelled or closed
    int PageStart = 0;

    static constexpr int kCells = 21;
    static constexpr int kLastPageStart = 1533;   // PortraitSlot(1586)
    static constexpr int kNewPersonsStart = 714;  // PortraitSlot(767)

    void Button1Click();  // GO
    void Button2Click();  // 取消
    void Button3Click();  // 上一页
    void Button4Click();  // 下一页
    void Button5Click();  // 首页
    void Button6Click();  // 尾页
    void Button7Click();  // 新武将
    void ImageClick(int cell);  // cell 1..21
    void imgEggClick();

    // Opens the page of the picture `face` shows (a gap number shows the
    // next number's, a number above the last the last one's) with that
    // portrait selected: its number in the 转到 box, its cell marked. The
    // mark then follows the number in the box.
    void selectPortrait(int face);

    // Pictures into and out of the archive. One portrait is the one whose
    // number is in the 转到 box.
    void Btn_ImportPicClick();   // 导入图片…
    void Btn_PastePicClick();    // 粘贴图片 (and Ctrl+V): the clipboard's picture
    void Btn_RestorePicClick();  // 恢复原图
    void Btn_RestoreAllClick();  // 全部恢复
    void Btn_ExportPicClick();   // 导出图片…
    void Btn_ExportAllClick();   // 导出全部头像…
    // The persons of the open save by the portrait whose picture they show
    // (the document's portraitUsers): cells they use are marked and named
    // in a tooltip, and 只看未使用的 hides them.
    void setPortraitUsers(const QMap<int, QStringList>& users);
    // 只看未使用的, as when the player ticks it.
    void setUnusedOnly(bool on);
    // The portrait an import offers: the selected one when no person uses
    // it, else the first one no person uses.
    int importNumber() const;

signals:
    // The archive changed (an import or a restore): portraits shown elsewhere
    // are drawn again.
    void portraitsWritten();

public:

    // The built-in picture standing in for the last slot.
    static QImage eggPicture();

protected:
    // Ctrl+V pastes a picture; a picture or a picture file dropped on the
    // picker is imported too.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void fillGrid();
    void goToPage(int start);
    void showHoverFrame(const QLabel* over);
    // The portrait number in the 转到 box; -1 (told) when there is none or it
    // has no picture of its own.
    int chosenNumber(const QString& purpose);
    // The number in the 转到 box, when it starts with one.
    std::optional<int> typedNumber() const;
    void showSelection();
    // A picture from outside into the import dialog, offering importNumber().
    void importPicture(const QImage& picture);
    void afterWrite();

    PortraitArchive* archive_;
    QMap<int, QStringList> users_;  // by the number that owns the picture
    QCheckBox* unusedOnly_ = nullptr;
    std::array<ClickLabel*, kCells> images_{};
    std::array<QLabel*, kCells> numbers_{};
    ClickLabel* hoverFrame_ = nullptr;
    QLabel* selection_ = nullptr;  // the mark around the selected portrait
    ClickLabel* egg_ = nullptr;
    QLineEdit* edit_ = nullptr;
};
