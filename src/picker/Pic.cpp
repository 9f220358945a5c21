#include "picker/Pic.h"

#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "widgets/ClickLabel.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitData.h"

namespace {

constexpr int kColumnLeft[7] = {8, 80, 152, 224, 296, 368, 440};
constexpr int kRowTop[3] = {8, 112, 224};
constexpr int kNumberTop[3] = {93, 197, 309};
constexpr int kFrameMargin = 5;
constexpr int kEggSlot = kPortraitSlots - 1;  // 1541, number 1594

QPoint cellPos(int k) { return QPoint(kColumnLeft[k % 7], kRowTop[k / 7]); }

// The leading decimal number of a text: an optional sign, then digits; 0 when
// there is none. Clamped to the int range.
int leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 v = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        v = v * 10 + (text[i].unicode() - '0');
        if (v > std::numeric_limits<int>::max()) v = qint64(std::numeric_limits<int>::max()) + 1;
    }
    if (negative) v = -v;
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
    for (int i = 0; i < 7; ++i) p.drawArc(QRectF(4 + i * 3, 56 + (i % 2) * 2, 56 - i * 6, 18), 180 * 16, 180 * 16);
    // The egg.
    const QRectF egg(14, 10, 36, 54);
    QPainterPath shape;
    shape.moveTo(egg.center().x(), egg.top());
    shape.cubicTo(egg.right() + 2, egg.top() + 4, egg.right(), egg.bottom(), egg.center().x(), egg.bottom());
    shape.cubicTo(egg.left(), egg.bottom(), egg.left() - 2, egg.top() + 4, egg.center().x(), egg.top());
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

TfrmPic::TfrmPic(const PortraitArchive* archive, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), archive_(archive) {
    setObjectName(QStringLiteral("frmPic"));
    setWindowTitle(QStringLiteral("选择头像"));
    setFixedSize(513, 358);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(0, 0, 513, 358);

    // The hover frame lies beneath the cells: around a cell only its border shows.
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
        connect(image, &ClickLabel::clicked, this, [this, k] { ImageClick(k + 1); });
        connect(image, &ClickLabel::mouseMoved, this, [this, image] { showHoverFrame(image); });
        images_[size_t(k)] = image;

        auto* number = new QLabel(QStringLiteral("0"), panel);
        number->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        number->setGeometry(kColumnLeft[k % 7], kNumberTop[k / 7], kPortraitWidth, 14);
        number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        numbers_[size_t(k)] = number;
    }

    egg_ = new ClickLabel(QString(), panel);
    egg_->setObjectName(QStringLiteral("imgEgg"));
    egg_->setGeometry(QRect(cellPos(0), QSize(kPortraitWidth, kPortraitHeight)));
    egg_->setPixmap(QPixmap::fromImage(eggPicture()));
    egg_->hide();
    connect(egg_, &ClickLabel::clicked, this, &TfrmPic::imgEggClick);
    connect(egg_, &ClickLabel::mouseMoved, this, [this] { showHoverFrame(egg_); });

    auto* go = new QLabel(QStringLiteral("转到"), panel);
    go->setObjectName(QStringLiteral("Label22"));
    go->setGeometry(8, 328, 28, 21);
    go->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    edit_ = new QLineEdit(panel);
    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setGeometry(38, 328, 56, 21);
    connect(edit_, &QLineEdit::returnPressed, this, &TfrmPic::Button1Click);

    struct ButtonDef {
        const char* name;
        const char16_t* caption;
        QRect geometry;
        void (TfrmPic::*handler)();
    };
    const ButtonDef buttons[] = {
        {"Button1", u"GO", QRect(98, 326, 40, 25), &TfrmPic::Button1Click},
        {"Button5", u"首页", QRect(150, 326, 54, 25), &TfrmPic::Button5Click},
        {"Button3", u"上一页", QRect(210, 326, 54, 25), &TfrmPic::Button3Click},
        {"Button4", u"下一页", QRect(270, 326, 54, 25), &TfrmPic::Button4Click},
        {"Button6", u"尾页", QRect(330, 326, 54, 25), &TfrmPic::Button6Click},
        {"Button7", u"新武将", QRect(390, 326, 54, 25), &TfrmPic::Button7Click},
        {"Button2", u"取消", QRect(450, 326, 54, 25), &TfrmPic::Button2Click},
    };
    for (const ButtonDef& def : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(def.caption), panel);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setGeometry(def.geometry);
        button->setAutoDefault(false);  // Enter in Edit1 means GO, not the focused button
        connect(button, &QPushButton::clicked, this, def.handler);
    }
    egg_->raise();

    if (archive_) {
        PageStart = 0;
        fillGrid();
    }
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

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
            if (DrawPortrait(archive_, n, image)) {
                image->show();
                number->show();
                number->setText(QString::number(n));
            }
        }
    }
}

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

void TfrmPic::Button1Click() {
    const int s = PortraitSlot(leadingNumber(edit_->text()));
    if (s < 0 || s >= kEggSlot) return;
    goToPage(s - s % kCells);
}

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

void TfrmPic::ImageClick(int cell) {
    ChosenSlot = PageStart + cell - 1;
    accept();
}

void TfrmPic::imgEggClick() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("抗议"), QStringLiteral("不要点了！没看到我没有编号吗？"),
                    QMessageBox::Ok, this);
    box.exec();
}
