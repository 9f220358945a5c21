#pragma once
// The portrait picker: 21 portraits a page, returns the archive slot clicked.

#include <QDialog>
#include <QImage>
#include <array>

class ClickLabel;
class QLabel;
class QLineEdit;
class PortraitArchive;

class TfrmPic : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPic(const PortraitArchive* archive, QWidget* parent = nullptr);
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

    // The built-in picture standing in for the last slot.
    static QImage eggPicture();

private:
    void fillGrid();
    void goToPage(int start);
    void showHoverFrame(const QLabel* over);

    const PortraitArchive* archive_;
    std::array<ClickLabel*, kCells> images_{};
    std::array<QLabel*, kCells> numbers_{};
    ClickLabel* hoverFrame_ = nullptr;
    ClickLabel* egg_ = nullptr;
    QLineEdit* edit_ = nullptr;
};
