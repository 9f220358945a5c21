/*
 * Shows the portrait archive as pages of cells, lets the player pick one with a click, and runs
 * the archive's own commands: import, paste or drop a picture, restore one or all portraits, and
 * export one or all. Each cell's slot is PageStart plus its index, and goToPage and fillGrid
 * redraw the grid from the archive, from users_ and from the 只看未使用的 box. showSelection marks the
 * cell for the number typed in 转到. Imports go through TForm_ImportPic. Every write ends in
 * afterWrite, which redraws the grid and emits portraitsWritten. Without an archive the strip's
 * buttons are disabled and its handlers return at once.
 */
#include "picker/Pic.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "base/Numbers.h"
#include "picker/ImportPic.h"
#include "picker/OutsidePicture.h"
#include "pictures/PictureQt.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitData.h"
#include "portraits/core/PortraitWrite.h"
#include "widgets/ClickLabel.h"
#include "widgets/FsPath.h"
#include "widgets/PageCommon.h"
#include "widgets/KeyboardOrder.h"

namespace {

// Cell positions in panel pixels: columns sit 72 apart and rows 104 apart, so each 64 × 80 picture
// has room for its number and the frames.
constexpr int kColumnLeft[7] = {8, 80, 152, 224, 296, 368, 440};
constexpr int kRowTop[3] = {8, 112, 224};
// Each number label sits just below its row's pictures: for row 0, 8 + 80 leaves 5 pixels before
// 93.
constexpr int kNumberTop[3] = {93, 197, 309};
// The hover frame extends this far beyond a cell on every side, so only this border shows around
// the picture.
constexpr int kFrameMargin = 5;
constexpr int kMarkMargin = 3;  // the selection's mark, inside the hover frame
// The last slot has no number of its own; fillGrid shows the egg picture there and leaves every
// slot beyond it empty.
constexpr int kEggSlot = kPortraitSlots - 1;  // 1541, number 1594
// Below the grid's panel, a strip for the archive's own commands: two rows.
constexpr int kStripHeight = 64;
// Top offsets of the strip's two button rows inside the strip; 5 + 25 + 4 starts the second row at
// 34.
constexpr int kStripRowTop[2] = {5, 34};
constexpr int kStripButtonHeight = 25;
constexpr int kStripGap = 6;

// Maps a cell index to its row-major place in the 7-column grid: k = 9 gives column 2, row 1, so
// (152, 112).
QPoint cellPos(int k) { return QPoint(kColumnLeft[k % 7], kRowTop[k / 7]); }

// Turns the text into UTF-8 bytes so that leadingInteger reads the same characters the box shows.
int leadingNumber(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return leadingInteger(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

}  // namespace

QImage TfrmPic::eggPicture() {
    QImage img(kPortraitWidth, kPortraitHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kPortraitHeight);
    sky.setColorAt(0, QColor(188, 214, 236));
    sky.setColorAt(1, QColor(236, 242, 214));
    p.fillRect(img.rect(), sky);
    // A little nest of straw.
    p.setPen(QPen(QColor(150, 110, 60), 2));
    // Seven lower half-arcs, from 180° through a span of 180° (Qt counts in sixteenths of a
    // degree), each 6 pixels narrower than the one before and all centred at x = 32. For i = 0 the
    // arc runs from x 4 across 56; for i = 6 it runs from x 22 across 20. The rows alternate 56
    // and 58.
    for (int i = 0; i < 7; ++i) p.drawArc(QRectF(4 + i * 3, 56 + (i % 2) * 2, 56 - i * 6, 18), 180 * 16, 180 * 16);
    // The egg.
    const QRectF egg(14, 10, 36, 54);
    // Two cubic curves run from the top centre down the right side to the bottom centre and back
    // up the left. Their control points lie 2 pixels outside the box near the top, which makes the
    // egg rounder above.
    QPainterPath shape;
    shape.moveTo(egg.center().x(), egg.top());
    shape.cubicTo(egg.right() + 2, egg.top() + 4, egg.right(), egg.bottom(), egg.center().x(), egg.bottom());
    shape.cubicTo(egg.left(), egg.bottom(), egg.left() - 2, egg.top() + 4, egg.center().x(), egg.top());
    // The gradient's centre is moved up and to the left of the egg's centre, so the shell is
    // lightest there.
    QRadialGradient shell(egg.center() + QPointF(-7, -10), 34);
    shell.setColorAt(0, QColor(255, 252, 240));
    shell.setColorAt(1, QColor(222, 200, 160));
    p.setPen(QPen(QColor(120, 96, 64), 1));
    p.setBrush(shell);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 120, 80));
    const QPointF speckles[] = {{24, 24}, {38, 20}, {31, 33}, {42, 40}, {22, 46}, {35, 52}, {27, 58}, {44, 54}};
    for (const QPointF& s : speckles) p.drawEllipse(s, 1.6, 1.3);
    // A crack and a question: the number it does not have.
    p.setPen(QPen(QColor(90, 60, 40), 1.3));
    p.drawPolyline(QPolygonF({{17, 36}, {22, 32}, {26, 37}, {31, 31}, {35, 37}, {40, 32}, {46, 36}}));
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(200, 40, 40));
    p.drawText(QRectF(14, 38, 36, 20), Qt::AlignCenter, QStringLiteral("?"));
    return img;
}

// Frameless dialog of fixed size: the 358-pixel grid panel above, the 64-pixel command strip
// below.
TfrmPic::TfrmPic(PortraitArchive* archive, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), archive_(archive) {
    setObjectName(QStringLiteral("frmPic"));
    setWindowTitle(tr("选择头像"));
    setFixedSize(513, 358 + kStripHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(0, 0, 513, 358);

    // The selection's mark and the hover frame lie beneath the cells: around
    // a cell only their borders show, the hover frame over the mark.
    selection_ = new QLabel(panel);
    selection_->setObjectName(QStringLiteral("Label_Selection"));
    selection_->setGeometry(0, 0, 64 + 2 * kMarkMargin, 80 + 2 * kMarkMargin);
    selection_->setAutoFillBackground(true);
    QPalette blue = selection_->palette();
    blue.setColor(QPalette::Window, QColor(0, 80, 220));
    selection_->setPalette(blue);
    selection_->hide();

    // Created after the mark, so it lies over it. The hover frame hides itself when the mouse
    // moves onto its visible border, which means the pointer has left the cell.
    hoverFrame_ = new ClickLabel(QString(), panel);
    hoverFrame_->setObjectName(QStringLiteral("Label23"));
    hoverFrame_->setGeometry(0, 0, 64 + 2 * kFrameMargin, 80 + 2 * kFrameMargin);
    hoverFrame_->setAutoFillBackground(true);
    QPalette green = hoverFrame_->palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    hoverFrame_->setPalette(green);
    hoverFrame_->hide();
    connect(hoverFrame_, &ClickLabel::mouseMoved, hoverFrame_, &QWidget::hide);

    for (int k = 0; k < kCells; ++k) {
        auto* image = new ClickLabel(QString(), panel);
        image->setObjectName(QStringLiteral("Image%1").arg(k + 1));
        image->setGeometry(QRect(cellPos(k), QSize(kPortraitWidth, kPortraitHeight)));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setCursor(Qt::PointingHandCursor);
        // Cells are numbered from 1 for ImageClick, which subtracts the 1 again.
        connect(image, &ClickLabel::clicked, this, [this, k] { ImageClick(k + 1); });
        connect(image, &ClickLabel::mouseMoved, this, [this, image] { showHoverFrame(image); });
        images_[size_t(k)] = image;

        auto* number = new QLabel(QStringLiteral("0"), panel);
        number->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        number->setGeometry(kColumnLeft[k % 7], kNumberTop[k / 7], kPortraitWidth, 14);
        number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        numbers_[size_t(k)] = number;
    }

    // Created after the cells so that it covers whichever cell fillGrid moves it onto.
    egg_ = new ClickLabel(QString(), panel);
    egg_->setObjectName(QStringLiteral("imgEgg"));
    egg_->setGeometry(QRect(cellPos(0), QSize(kPortraitWidth, kPortraitHeight)));
    egg_->setPixmap(QPixmap::fromImage(eggPicture()));
    egg_->hide();
    connect(egg_, &ClickLabel::clicked, this, &TfrmPic::imgEggClick);
    connect(egg_, &ClickLabel::mouseMoved, this, [this] { showHoverFrame(egg_); });

    auto* go = new QLabel(tr("转到"), panel);
    go->setObjectName(QStringLiteral("Label22"));
    go->setGeometry(8, 328, 28, 21);
    go->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    edit_ = new QLineEdit(panel);
    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setAccessibleName(go->text());  // placed beside it, not laid out with it
    edit_->setGeometry(38, 328, 56, 21);
    connect(edit_, &QLineEdit::returnPressed, this, &TfrmPic::Button1Click);
    // Every edit of the box moves or hides the selection mark at once.
    connect(edit_, &QLineEdit::textChanged, this, &TfrmPic::showSelection);
    // A drop on the box is a picture for the import, not text; Ctrl+V in it
    // pastes a picture when the clipboard holds one.
    edit_->setAcceptDrops(false);
    // The filter goes to eventFilter below, which takes Ctrl+V only when the clipboard offers a
    // picture.
    edit_->installEventFilter(this);

    struct ButtonDef {
        const char* name;
        const char* caption;  // marked for the catalogue, translated where made
        QRect geometry;
        void (TfrmPic::*handler)();
    };
    // Captions are marked with QT_TR_NOOP and translated by tr in the loop, in TfrmPic's context.
    const ButtonDef buttons[] = {
        {"Button1", QT_TR_NOOP("GO"), QRect(98, 326, 40, 25), &TfrmPic::Button1Click},
        {"Button5", QT_TR_NOOP("首页"), QRect(150, 326, 54, 25), &TfrmPic::Button5Click},
        {"Button3", QT_TR_NOOP("上一页"), QRect(210, 326, 54, 25), &TfrmPic::Button3Click},
        {"Button4", QT_TR_NOOP("下一页"), QRect(270, 326, 54, 25), &TfrmPic::Button4Click},
        {"Button6", QT_TR_NOOP("尾页"), QRect(330, 326, 54, 25), &TfrmPic::Button6Click},
        {"Button7", QT_TR_NOOP("新武将"), QRect(390, 326, 54, 25), &TfrmPic::Button7Click},
        {"Button2", QT_TR_NOOP("取消"), QRect(450, 326, 54, 25), &TfrmPic::Button2Click},
    };
    for (const ButtonDef& def : buttons) {
        auto* button = new QPushButton(tr(def.caption), panel);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setGeometry(def.geometry);
        button->setAutoDefault(false);  // Enter in Edit1 means GO, not the focused button
        connect(button, &QPushButton::clicked, this, def.handler);
    }
    // Raised again because the buttons were created after it; this keeps the egg on top among the
    // panel's children.
    egg_->raise();

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Panel2"));
    strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    strip->setGeometry(0, 358, 513, kStripHeight);
    // Pictures in (and back out to the game's own) above, pictures out and
    // the view below; the buttons of one width, wide enough for every caption.
    const ButtonDef archiveButtons[] = {
        {"Btn_ImportPic", QT_TR_NOOP("导入图片…"), QRect(), &TfrmPic::Btn_ImportPicClick},
        {"Btn_PastePic", QT_TR_NOOP("粘贴图片"), QRect(), &TfrmPic::Btn_PastePicClick},
        {"Btn_RestorePic", QT_TR_NOOP("恢复原图"), QRect(), &TfrmPic::Btn_RestorePicClick},
        {"Btn_RestoreAll", QT_TR_NOOP("全部恢复"), QRect(), &TfrmPic::Btn_RestoreAllClick},
        {"Btn_ExportPic", QT_TR_NOOP("导出图片…"), QRect(), &TfrmPic::Btn_ExportPicClick},
        {"Btn_ExportAll", QT_TR_NOOP("导出全部头像…"), QRect(), &TfrmPic::Btn_ExportAllClick},
    };
    std::vector<QPushButton*> stripButtons;
    // Starts at 76, grows to the widest caption's size hint, then is capped so that four buttons
    // and three gaps fit between 8-pixel margins: (513 − 16 − 18) / 4 = 119.
    int buttonWidth = 76;
    for (const ButtonDef& def : archiveButtons) {
        auto* button = new QPushButton(tr(def.caption), strip);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setAutoDefault(false);
        button->setEnabled(archive_ != nullptr);
        connect(button, &QPushButton::clicked, this, def.handler);
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
        stripButtons.push_back(button);
    }
    constexpr int kPerRow = 4;
    buttonWidth = std::min(buttonWidth, (513 - 2 * 8 - (kPerRow - 1) * kStripGap) / kPerRow);
    // Indices 0–3 fill the top row and 4–5 the bottom one, so the export buttons sit bottom left.
    for (std::size_t i = 0; i < stripButtons.size(); ++i) {
        const int column = int(i) % kPerRow, row = int(i) / kPerRow;
        stripButtons[i]->setGeometry(8 + column * (buttonWidth + kStripGap), kStripRowTop[row], buttonWidth,
                                     kStripButtonHeight);
    }
    // Indices follow archiveButtons: 0 is 导入图片…, 1 is 粘贴图片.
    stripButtons[0]->setToolTip(tr("也可以把图片文件拖到这里"));
    stripButtons[1]->setToolTip(tr("导入剪贴板中的图片（Ctrl+V）；也可以把网页上的图片拖到这里"));
    unusedOnly_ = new QCheckBox(tr("只看未使用的"), strip);
    unusedOnly_->setObjectName(QStringLiteral("CB_UnusedOnly"));
    // The box follows the second row's two buttons after an extra gap. With a width of 119 it
    // starts at 8 + 250 + 6 = 264. It is 22 high, centred on the 25-pixel buttons by (25 − 22) / 2
    // = 1.
    const int boxLeft = 8 + 2 * (buttonWidth + kStripGap) + kStripGap;
    unusedOnly_->setGeometry(boxLeft, kStripRowTop[1] + (kStripButtonHeight - 22) / 2,
                             std::min(513 - 8 - boxLeft, std::max(96, unusedOnly_->sizeHint().width())), 22);
    connect(unusedOnly_, &QCheckBox::toggled, this, [this] { fillGrid(); });

    setAcceptDrops(true);
    if (archive_) {
        PageStart = 0;
        fillGrid();
    }
    // Centred on the available area of the dialog's screen, since the dialog has no frame to drag.
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    // A screen reader names each box by its label.
    ui::nameInputs(this);
}

// Cells past the egg slot are hidden. The egg slot's cell takes the egg at its position. Every
// other cell draws its portrait and colours its number by whether users_ lists persons for it. The
// egg itself is hidden in goToPage, not here, because here PageStart does not change.
void TfrmPic::fillGrid() {
    for (int k = 0; k < kCells; ++k) {
        const int s = PageStart + k;
        ClickLabel* image = images_[size_t(k)];
        QLabel* number = numbers_[size_t(k)];
        if (s > kEggSlot) {
            image->hide();
            number->hide();
        } else if (s == kEggSlot) {
            egg_->move(image->pos());
            egg_->show();
            egg_->raise();
            number->hide();
        } else {
            const int n = PortraitNumber(s);
            // When DrawPortrait returns false, the cell's visibility, number and tooltip are not
            // touched here.
            if (DrawPortrait(archive_, n, image)) {
                image->show();
                number->show();
                number->setText(QString::number(n));
                // Used portraits: a red number and the persons in a tooltip.
                const QStringList who = users_.value(n);
                image->setToolTip(who.isEmpty() ? QString() : tr("%1 使用").arg(who.join(QStringLiteral("、"))));
                QPalette pal = number->palette();
                pal.setColor(QPalette::WindowText, who.isEmpty() ? palette().color(QPalette::WindowText) : QColor(200, 0, 0));
                number->setPalette(pal);
                // With 只看未使用的 checked, a used portrait's cell is drawn and then hidden.
                // showSelection relies on that hidden state.
                if (!who.isEmpty() && unusedOnly_->isChecked()) {
                    image->hide();
                    number->hide();
                }
            }
        }
    }
    // Runs last, so the mark sees the cells' final visibility.
    showSelection();
}

// Hides the hover frame and the egg before refilling. fillGrid only shows the egg, so without this
// the egg would stay on a page that does not hold its slot.
void TfrmPic::goToPage(int start) {
    hoverFrame_->hide();
    egg_->hide();
    PageStart = start;
    fillGrid();
}

void TfrmPic::showHoverFrame(const QLabel* over) {
    hoverFrame_->move(over->pos() - QPoint(kFrameMargin, kFrameMargin));
    hoverFrame_->show();
}

// Goes to the page holding the typed number's slot: the start is rounded down to a multiple of
// kCells. Negative slots, the egg slot and anything beyond it are ignored.
void TfrmPic::Button1Click() {
    const int s = PortraitSlot(leadingNumber(edit_->text()));
    if (s < 0 || s >= kEggSlot) return;
    goToPage(s - s % kCells);
}

// ChosenSlot is −1 when the dialog is cancelled.
void TfrmPic::Button2Click() {
    ChosenSlot = -1;
    reject();
}

void TfrmPic::Button3Click() {
    if (PageStart > 0) goToPage(PageStart - kCells);
}

void TfrmPic::Button4Click() {
    if (PageStart <= 1531) goToPage(PageStart + kCells);
}

void TfrmPic::Button5Click() { goToPage(0); }
void TfrmPic::Button6Click() { goToPage(kLastPageStart); }
void TfrmPic::Button7Click() { goToPage(kNewPersonsStart); }

// cell is 1-based, so the chosen slot is PageStart + k for the cell's index k.
void TfrmPic::ImageClick(int cell) {
    ChosenSlot = PageStart + cell - 1;
    accept();
}

// Setting the text fires textChanged and so showSelection. goToPage then calls showSelection again
// once the new page is drawn. A negative result from pictureNumber leaves the box and the page
// unchanged.
void TfrmPic::selectPortrait(int face) {
    const int n = pictureNumber(face);
    if (n < 0) return;
    edit_->setText(QString::number(n));
    // Without an archive nothing is drawn, and a cell keeps naming its slot.
    if (!archive_) return;
    const int s = PortraitSlot(n);
    goToPage(s - s % kCells);
}

// Unlike leadingNumber, this returns no value unless the text starts with optional spaces, an
// optional sign and a digit. An empty box therefore marks nothing and selects nothing.
std::optional<int> TfrmPic::typedNumber() const {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d"));
    const QString text = edit_->text();
    if (!number.match(text).hasMatch()) return std::nullopt;
    return leadingNumber(text);
}

// Hides the mark first, so every early return leaves no mark.
void TfrmPic::showSelection() {
    selection_->hide();
    const std::optional<int> n = typedNumber();
    if (!archive_ || !n) return;
    // The cell GO would show it in: a gap number's picture is the next number's.
    const int s = PortraitSlot(*n);
    // Only a slot on the current page and not past the egg is marked. The index into images_ is s
    // − PageStart.
    if (s < PageStart || s >= PageStart + kCells || s > kEggSlot) return;
    const QWidget* cell = s == kEggSlot ? static_cast<QWidget*>(egg_) : images_[std::size_t(s - PageStart)];
    if (cell->isHidden()) return;  // 只看未使用的 hides it
    selection_->move(cell->pos() - QPoint(kMarkMargin, kMarkMargin));
    selection_->show();
}

void TfrmPic::imgEggClick() {
    QMessageBox box(QMessageBox::NoIcon, tr("抗议"), tr("不要点了！没看到我没有编号吗？"),
                    QMessageBox::Ok, this);
    box.exec();
}

// ---- the archive's own commands -----------------------------------------------

void TfrmPic::setUnusedOnly(bool on) { unusedOnly_->setChecked(on); }

// Replaces the whole map. The grid is redrawn only when there is an archive to draw from.
void TfrmPic::setPortraitUsers(const QMap<int, QStringList>& users) {
    users_ = users;
    if (archive_) fillGrid();
}

// Picks the number proposed to the import dialog. A number in use is one whose list in users_ is
// non-empty.
int TfrmPic::importNumber() const {
    std::vector<int> used;
    for (auto it = users_.cbegin(); it != users_.cend(); ++it)
        if (!it.value().isEmpty()) used.push_back(it.key());
    const std::optional<int> selected = typedNumber();
    // The typed number is kept when it is itself free. Otherwise the first free number overall is
    // taken. If none is free, the typed number or the page's first portrait is used.
    if (selected) {
        // Taken when it is itself the first free portrait from it on.
        const std::vector<int> free = unusedPortraits(used, 1, *selected);
        if (!free.empty() && free.front() == *selected) return *selected;
    }
    if (const std::vector<int> free = unusedPortraits(used, 1); !free.empty()) return free.front();
    // Every portrait in use: the player chooses in the import dialog.
    return selected ? *selected : PortraitNumber(PageStart);
}

// Returns the checked number from 转到, or −1 after telling the player why. It uses
// archive_->path(), so callers test archive_ first.
int TfrmPic::chosenNumber(const QString& purpose) {
    const QString text = edit_->text().trimmed();
    if (text.isEmpty()) {
        ui::showMessage(this, tr("请先在“转到”框中填入要%1的头像编号。").arg(purpose));
        return -1;
    }
    const int n = leadingNumber(text);
    if (const auto s = checkPortraitNumber(n); s != PortraitWriteStatus::Ok) {
        ui::showMessage(this, QString::fromStdString(portraitWriteMessage(s, toFsPath(archive_->path()), n)));
        return -1;
    }
    return n;
}

void TfrmPic::afterWrite() {
    fillGrid();
    emit portraitsWritten();
}

// The file dialog lives in its own block, so it is destroyed before the picture is read and the
// import dialog opens.
void TfrmPic::Btn_ImportPicClick() {
    if (!archive_) return;
    QString chosen;
    {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("OpenPicDialog"));
        dialog.setWindowTitle(tr("导入图片"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QStringList patterns;
        // The filter lists every suffix pictures::readablePictureSuffixes gives, and 所有文件 lets
        // other names through to readPicture's own check.
        for (const QString& suffix : pictures::readablePictureSuffixes()) patterns << QStringLiteral("*.") + suffix;
        dialog.setNameFilters({tr("图片 (%1)").arg(patterns.join(' ')), tr("所有文件 (*)")});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = dialog.selectedFiles().first();
    }
    QImage picture;
    const auto path = toFsPath(chosen);
    if (const auto s = pictures::readPicture(path, picture); s != pictures::PictureStatus::Ok) {
        ui::showMessage(this, QString::fromStdString(pictures::pictureMessage(s, path)));
        return;
    }
    importPicture(picture);
}

void TfrmPic::Btn_PastePicClick() {
    if (!archive_) return;
    const OutsidePicture got = pictureFromMime(QGuiApplication::clipboard()->mimeData(), PictureCarrier::Clipboard);
    if (got.picture.isNull()) {
        ui::showMessage(this, got.refusal);
        return;
    }
    importPicture(got.picture);
}

// WrittenNumber is read only when the dialog was accepted. Otherwise written stays −1 and nothing
// is redrawn.
void TfrmPic::importPicture(const QImage& picture) {
    int written = -1;
    {
        TForm_ImportPic dialog(picture, importNumber(), archive_, users_, this);
        if (dialog.exec() == QDialog::Accepted) written = dialog.WrittenNumber;
    }
    if (written < 0) return;
    // The new face, selected on its page.
    selectPortrait(written);
    afterWrite();
}

// Ctrl+V anywhere else in the dialog pastes a picture. Btn_PastePicClick itself returns when there
// is no archive.
void TfrmPic::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
        Btn_PastePicClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Consuming the event (returning true) keeps the picture paste from also pasting text into the
// box.
bool TfrmPic::eventFilter(QObject* watched, QEvent* e) {
    // In the 转到 box Ctrl+V pastes typed text, unless the clipboard holds a picture.
    if (watched == edit_ && e->type() == QEvent::KeyPress && archive_ &&
        static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste) &&
        offersPicture(QGuiApplication::clipboard()->mimeData())) {
        Btn_PastePicClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Whatever is dragged in is taken, so that a drop of something unusable is
// told, not silently refused. A copy, never a move: the source keeps its file.
void TfrmPic::dragEnterEvent(QDragEnterEvent* e) {
    // Without an archive, or when the source does not offer a copy, the event is not accepted and
    // the drag is refused.
    if (!archive_ || !(e->possibleActions() & Qt::CopyAction)) return;
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void TfrmPic::dragMoveEvent(QDragMoveEvent* e) {
    if (!archive_ || !(e->possibleActions() & Qt::CopyAction)) return;
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

// The drop is accepted before its data is read, so the source sees a copy.
void TfrmPic::dropEvent(QDropEvent* e) {
    if (!archive_) return;
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // Read now, while the drag's data is there; the dialogs come after the
    // drag has ended.
    const OutsidePicture got = pictureFromMime(e->mimeData(), PictureCarrier::Drop);
    // The zero-delay timer lets the drop return before any modal dialog opens. got is captured by
    // value because the drag's data is gone by then.
    QTimer::singleShot(0, this, [this, got] {
        if (got.picture.isNull()) ui::showMessage(this, got.refusal);
        else importPicture(got.picture);
    });
}

void TfrmPic::Btn_RestorePicClick() {
    if (!archive_) return;
    const int n = chosenNumber(tr("恢复"));
    if (n < 0) return;
    if (!ui::askYesNo(this, tr("把头像 %1 恢复为游戏原来的图片吗？").arg(n))) return;
    const auto path = toFsPath(archive_->path());
    PortraitArchive* archive = archive_;
    // The two callbacks let restorePortrait release the archive's hold on the file and reopen it.
    // When they run is decided inside restorePortrait.
    const auto s = restorePortrait(path, n, {[archive] { archive->release(); }, [archive] { archive->reopen(); }});
    if (s != PortraitWriteStatus::Ok) ui::showMessage(this, QString::fromStdString(portraitWriteMessage(s, path, n)));
    // ReadBackFailed both shows its message and redraws the grid. The other failures only show the
    // message.
    if (s == PortraitWriteStatus::Ok || s == PortraitWriteStatus::ReadBackFailed) afterWrite();
}

void TfrmPic::Btn_RestoreAllClick() {
    if (!archive_) return;
    if (!ui::askYesNo(this, tr("把头像库中的全部头像恢复为游戏原来的图片吗？导入过的图片都将被替换。")))
        return;
    const auto path = toFsPath(archive_->path());
    PortraitArchive* archive = archive_;
    // The same release and reopen pair as for a single portrait, here for the whole archive.
    const auto s = restoreArchive(path, {[archive] { archive->release(); }, [archive] { archive->reopen(); }});
    if (s != PortraitWriteStatus::Ok) ui::showMessage(this, QString::fromStdString(archiveRestoreMessage(s, path)));
    if (s == PortraitWriteStatus::Ok || s == PortraitWriteStatus::ReadBackFailed) afterWrite();
}

void TfrmPic::Btn_ExportPicClick() {
    if (!archive_) return;
    const int n = chosenNumber(tr("导出"));
    if (n < 0) return;
    PortraitPixels portrait;
    // Reads the pixels before the save dialog, so a failed read never asks for a file name.
    if (!archive_->Read(n, portrait)) {
        ui::showMessage(this, tr("无法从头像库读取头像 %1。").arg(n));
        return;
    }
    const QString single = tr("PNG 图片，64 × 80 (*.png)");
    const QString triple = tr("PNG 图片，放大 3 倍，192 × 240 (*.png)");
    QString chosen;
    int scale = 1;
    {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("ExportPicDialog"));
        dialog.setWindowTitle(tr("导出图片"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters({single, triple});
        dialog.setDefaultSuffix(QStringLiteral("png"));
        // Proposes a four-digit zero-padded name: portrait 7 becomes face-0007.png.
        dialog.selectFile(QStringLiteral("face-%1.png").arg(n, 4, 10, QLatin1Char('0')));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = dialog.selectedFiles().first();
        // The chosen filter decides the scale: 3 gives 192 × 240, anything else 1.
        scale = dialog.selectedNameFilter() == triple ? 3 : 1;
    }
    const auto path = toFsPath(chosen);
    if (const auto s = pictures::savePortraitPng(path, portrait, scale); s != pictures::PictureStatus::Ok)
        ui::showMessage(this, QString::fromStdString(pictures::pictureMessage(s, path)));
}

void TfrmPic::Btn_ExportAllClick() {
    if (!archive_) return;
    QString folder;
    {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("ExportAllDialog"));
        dialog.setWindowTitle(tr("导出全部头像到文件夹"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        folder = dialog.selectedFiles().first();
    }
    const QDir dir(folder);
    const QString where = QDir::toNativeSeparators(folder);
    // Captures dir by reference; the lambda is used only inside this function.
    const auto fileFor = [&dir](int n) {
        return dir.filePath(QStringLiteral("face-%1.png").arg(n, 4, 10, QLatin1Char('0')));
    };
    // Files of the same names are replaced only when the player agrees.
    int existing = 0;
    // Counts the files that would be replaced. symlink_status also counts links, and entries whose
    // status cannot be read are not counted.
    for (int s = 0; s < kPortraitSlots; ++s) {
        std::error_code ec;
        const auto st = std::filesystem::symlink_status(toFsPath(fileFor(PortraitNumber(s))), ec);
        if (!ec && st.type() != std::filesystem::file_type::not_found) ++existing;
    }
    if (existing > 0 &&
        !ui::askYesNo(this, tr("文件夹中已有 %1 个同名的头像图片：\n%2\n\n导出全部头像会替换这些文件。要替换吗？")
                                .arg(existing)
                                .arg(where))) {
        return;
    }
    int written = 0, unsynced = 0;
    bool cancelled = false;
    QString failed;
    {
        // Window-modal progress with no delay. Auto-close and auto-reset are off, so the final
        // setValue leaves wasCanceled as it was.
        QProgressDialog progress(tr("正在导出头像…"), tr("取消"), 0, kPortraitSlots, this);
        progress.setObjectName(QStringLiteral("Progress_ExportAll"));
        progress.setWindowTitle(tr("导出全部头像"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        // Stops at the first read or write failure or at 取消. written then counts only the files
        // done before the stop.
        for (int s = 0; s < kPortraitSlots; ++s) {
            progress.setValue(s);  // lets 取消 be pressed
            if (progress.wasCanceled()) {
                cancelled = true;
                break;
            }
            const int n = PortraitNumber(s);
            const QString name = fileFor(n);
            PortraitPixels portrait;
            if (!archive_->Read(n, portrait)) {
                failed = tr("无法从头像库读取头像 %1。").arg(n);
                break;
            }
            // Each file through a synced temporary file: one that was there before is never left half written.
            const auto saved = pictures::savePortraitPng(toFsPath(name), portrait, 1);
            // FolderNotSynced still counts as written: the file is there, only its folder could
            // not be synced.
            if (saved != pictures::PictureStatus::Ok && saved != pictures::PictureStatus::FolderNotSynced) {
                failed = tr("无法写入：\n%1").arg(QDir::toNativeSeparators(name));
                break;
            }
            ++written;
            if (saved == pictures::PictureStatus::FolderNotSynced) ++unsynced;
        }
        // Fills the bar even after a stop, before the block closes the dialog.
        progress.setValue(kPortraitSlots);
    }
    // A failure's message comes first, then a cancel, then success; each of them gives the count
    // and the folder.
    QString text;
    if (!failed.isEmpty())
        text = failed + tr("\n\n已导出 %1 个头像到：\n%2").arg(written).arg(where);
    else if (cancelled)
        text = tr("已取消。已导出 %1 个头像到：\n%2").arg(written).arg(where);
    else
        text = tr("已导出全部 %1 个头像到：\n%2").arg(written).arg(where);
    // The note on unsynced files is appended to whichever message was chosen.
    if (unsynced > 0)
        text += tr("\n\n其中 %1 个文件已写入，但无法同步它们所在的文件夹，断电时它们可能丢失。").arg(unsynced);
    ui::showMessage(this, text);
}
