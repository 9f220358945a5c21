/*
 * A dialog that cuts a portrait-shaped frame out of a picture, previews it reduced to an indexed
 * image, and writes it into the portrait archive under a chosen number. CropView shows the picture
 * scaled into a 360-pixel square and keeps the frame in picture pixels. Every drag, wheel or key
 * gesture ends in setFrame, which clamps the frame to the picture and to the portrait's
 * proportions, then emits frameChanged. The dialog rebuilds both previews on each frameChanged. On
 * write, it checks the number, asks first when persons already use that portrait, writes with the
 * full reduction, sets WrittenNumber and accepts.
 */
#include "picker/ImportPic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "pictures/PictureQt.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/ColourReduce.h"
#include "portraits/core/PortraitWrite.h"
#include "widgets/FsPath.h"
#include "widgets/PageCommon.h"
#include "widgets/KeyboardOrder.h"

namespace {

constexpr int W = kPortraitWidth, H = kPortraitHeight;
constexpr int kViewSide = 360;   // the picture is shown within this square
// A press or hover within this distance of the frame's lower right corner resizes instead of
// moving.
constexpr int kCornerGrip = 10;  // screen pixels around the lower right corner
// Measured in picture pixels. A picture whose largest frame is narrower allows only that width.
constexpr int kMinFrameWidth = 8;

// The height that keeps the portrait's W:H proportion, rounded to the nearest pixel.
int heightFor(int width) { return int(std::lround(width * double(H) / W)); }

QImage indexedImage(const ReducedPicture& r) { return pictures::portraitImage(pictures::slotPicture(r)); }

}  // namespace

// ---- the crop view ----------------------------------------------------------

CropView::CropView(const pictures::WorkingPicture& picture, QWidget* parent)
    : QWidget(parent), size_(picture.picture().size()) {
    setObjectName(QStringLiteral("View_Crop"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Fits the larger side into kViewSide. A 1000×500 picture gets min(0.36, 0.72) = 0.36. A
    // 100×80 picture gets min(3.6, 4.5) = 3.6, which is floored to 3 and shown at 300×240.
    scale_ = std::min(double(kViewSide) / size_.width(), double(kViewSide) / size_.height());
    // Small pictures are enlarged by whole steps, so their pixels stay square.
    if (scale_ > 1) scale_ = std::floor(scale_);
    // max(1, …) keeps the widget non-empty for very small scales. Enlarged pictures use
    // FastTransformation, so each pixel shows as a sharp block.
    const QSize shownSize(std::max(1, int(size_.width() * scale_)), std::max(1, int(size_.height() * scale_)));
    shown_ = QPixmap::fromImage(picture.working().scaled(
        shownSize, Qt::IgnoreAspectRatio, scale_ > 1 ? Qt::FastTransformation : Qt::SmoothTransformation));
    setFixedSize(shownSize);
    // The frame starts as the largest centred one the picture allows.
    const auto c = pictures::largestCentredFrame(size_.width(), size_.height());
    frame_ = QRect(c.x, c.y, c.w, c.h);
}

QSize CropView::sizeHint() const { return shown_.size(); }

// The width is clamped between the minimum and the largest frame's width. The height follows from
// the width, capped at the picture's height. The position is then clamped so the frame stays
// inside the picture. An unchanged result returns early, so no repaint or preview rebuild happens.
void CropView::setFrame(const QRect& wanted) {
    const auto largest = pictures::largestCentredFrame(size_.width(), size_.height());
    const int width = std::clamp(wanted.width(), std::min(kMinFrameWidth, largest.w), largest.w);
    const int height = std::min(heightFor(width), size_.height());
    const int x = std::clamp(wanted.x(), 0, size_.width() - width);
    const int y = std::clamp(wanted.y(), 0, size_.height() - height);
    const QRect next(x, y, width, height);
    if (next == frame_) return;
    frame_ = next;
    update();
    emit frameChanged();
}

QRectF CropView::shownFrame() const {
    return QRectF(frame_.x() * scale_, frame_.y() * scale_, frame_.width() * scale_, frame_.height() * scale_);
}

QPointF CropView::toPicture(const QPointF& p) const { return p / scale_; }

// A negative anchor x means resize about the current centre. Otherwise the anchor is kept as the
// top left corner.
void CropView::resizeFrame(int width, const QPoint& anchor) {
    // Sized about its centre, or from the top left corner when dragged.
    if (anchor.x() < 0) {
        const QPoint centre = frame_.center();
        setFrame(QRect(centre.x() - width / 2, centre.y() - heightFor(width) / 2, width, heightFor(width)));
    } else {
        setFrame(QRect(anchor, QSize(width, heightFor(width))));
    }
}

void CropView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, shown_);
    const QRectF f = shownFrame();
    // Dim what the portrait leaves out.
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath inside;
    inside.addRect(f);
    // Subtracting the frame from the whole widget leaves only the area outside it to be dimmed.
    p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 110));
    p.setPen(QPen(QColor(0, 200, 0), 2));
    // The inset keeps the 2-pixel pen inside the frame. The small square below marks the resize
    // grip.
    p.drawRect(f.adjusted(1, 1, -1, -1));
    p.fillRect(QRectF(f.right() - 6, f.bottom() - 6, 6, 6), QColor(0, 200, 0));
}

void CropView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPointF at = e->position();
    const QRectF f = shownFrame();
    // Moves are measured from the press point and the frame at the press, not step by step, so
    // rounding does not build up during a drag.
    grab_ = at;
    grabbed_ = frame_;
    // The corner is tested first, so a press near the corner inside the frame resizes rather than
    // moves.
    if (QLineF(at, f.bottomRight()).length() <= kCornerGrip) {
        drag_ = Drag::Size;
    } else if (f.contains(at)) {
        drag_ = Drag::Move;
    } else {  // a click beside the frame centres it there
        const QPointF c = toPicture(at);
        // The frame is centred on the clicked picture point. The same press then goes on as a move
        // from that new frame.
        setFrame(QRect(int(c.x()) - frame_.width() / 2, int(c.y()) - frame_.height() / 2, frame_.width(),
                       frame_.height()));
        grabbed_ = frame_;
        drag_ = Drag::Move;
    }
}

void CropView::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    // With no drag under way, only the cursor shape changes, using the same tests as a press.
    if (drag_ == Drag::None) {
        setCursor(QLineF(at, shownFrame().bottomRight()).length() <= kCornerGrip ? Qt::SizeFDiagCursor
                  : shownFrame().contains(at)                                     ? Qt::SizeAllCursor
                                                                                  : Qt::ArrowCursor);
        return;
    }
    // The mouse offset since the press, converted into picture pixels.
    const QPointF moved = (at - grab_) / scale_;
    if (drag_ == Drag::Move) {
        setFrame(grabbed_.translated(int(std::lround(moved.x())), int(std::lround(moved.y()))));
    } else {
        // The corner follows the mouse along the portrait's diagonal.
        const double grow = std::max(moved.x(), moved.y() * W / H);
        resizeFrame(grabbed_.width() + int(std::lround(grow)), grabbed_.topLeft());
    }
}

void CropView::mouseReleaseEvent(QMouseEvent*) { drag_ = Drag::None; }

void CropView::wheelEvent(QWheelEvent* e) {
    // One notch is 120 units, so smaller deltas are ignored. A notch away from the user enlarges
    // the frame by 1/0.9: width 90 becomes 100. A notch towards the user shrinks it by 0.9: width
    // 90 becomes 81.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0) return;
    resizeFrame(std::max(1, int(std::lround(frame_.width() * std::pow(0.9, -steps)))), QPoint(-1, -1));
}

void CropView::keyPressEvent(QKeyEvent* e) {
    // Ctrl moves the frame by 10 picture pixels per press instead of 1.
    const int step = (e->modifiers() & Qt::ControlModifier) ? 10 : 1;
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: QWidget::keyPressEvent(e); return;
    }
    if (e->modifiers() & Qt::ShiftModifier) {
        // Shift: Right and Down make it larger, Left and Up smaller.
        const int grow = std::max(1, frame_.width() / 50) * (dx + dy);
        resizeFrame(frame_.width() + grow, QPoint(-1, -1));
    } else {
        setFrame(frame_.translated(dx, dy));
    }
}

// ---- the dialog -------------------------------------------------------------

TForm_ImportPic::TForm_ImportPic(const QImage& picture, int number, PortraitArchive* archive,
                                 const QMap<int, QStringList>& users, QWidget* parent)
    : QDialog(parent), picture_(picture), archive_(archive), users_(users) {
    setObjectName(QStringLiteral("Form_ImportPic"));
    setWindowTitle(tr("导入图片"));

    view_ = new CropView(picture_, this);
    preview1_ = new QLabel(this);
    preview1_->setObjectName(QStringLiteral("Image_Preview1"));
    preview1_->setFixedSize(W, H);
    preview3_ = new QLabel(this);
    preview3_->setObjectName(QStringLiteral("Image_Preview3"));
    preview3_->setFixedSize(3 * W, 3 * H);
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("Label_PicInfo"));
    // The number box starts with the portrait number passed in.
    number_ = new QLineEdit(QString::number(number), this);
    number_->setObjectName(QStringLiteral("Edit_PicNumber"));
    number_->setMaximumWidth(64);
    auto* write = new QPushButton(tr("写入头像"), this);
    write->setObjectName(QStringLiteral("Btn_WritePic"));
    // Without auto-default, neither button becomes the dialog's default when it takes focus, so
    // Enter does not press it.
    write->setAutoDefault(false);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("Btn_CancelPic"));
    cancel->setAutoDefault(false);
    auto* hint = new QLabel(tr("拖动绿框选取头像的部分，拖动右下角或滚动滚轮改变大小；\n"
                               "方向键移动，Shift+方向键改变大小。"),
                            this);

    auto* previews = new QVBoxLayout;
    previews->addWidget(new QLabel(tr("预览（256 色）："), this));
    auto* row = new QHBoxLayout;
    row->addWidget(preview1_, 0, Qt::AlignTop);
    row->addWidget(preview3_, 0, Qt::AlignTop);
    previews->addLayout(row);
    previews->addWidget(info_);
    auto* target = new QHBoxLayout;
    target->addWidget(new QLabel(tr("写入头像编号："), this));
    target->addWidget(number_);
    target->addStretch();
    previews->addLayout(target);
    previews->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(write);
    buttons->addWidget(cancel);
    previews->addLayout(buttons);

    auto* grid = new QGridLayout(this);
    grid->addWidget(view_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addLayout(previews, 0, 1);
    grid->addWidget(hint, 1, 0, 1, 2);
    // The dialog keeps the size its contents need.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(view_, &CropView::frameChanged, this, &TForm_ImportPic::updatePreview);
    connect(write, &QPushButton::clicked, this, &TForm_ImportPic::Btn_WritePicClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first preview is built here, because the initial frame emits no frameChanged.
    updatePreview();
    view_->setFocus();
    // A screen reader names each box by its label.
    ui::nameInputs(this);
}

// The preview cuts the frame from the working picture, reduces it with kPreviewReduce, and shows
// it at full size and three times larger. FastTransformation keeps the enlarged pixels as blocks.
// The info line gives the colour count and the frame's size and position in picture pixels.
void TForm_ImportPic::updatePreview() {
    // Fewer refining rounds than the written picture: within a frame's time.
    const auto px = picture_.previewPixels(view_->frame());
    const ReducedPicture reduced = reduceColours(px.data(), px.size(), kPreviewReduce);
    preview_ = indexedImage(reduced);
    preview1_->setPixmap(QPixmap::fromImage(preview_));
    preview3_->setPixmap(QPixmap::fromImage(preview_.scaled(3 * W, 3 * H, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    const QRect f = view_->frame();
    info_->setText(tr("%1 种颜色；选取 %2 × %3，位置 %4, %5")
                       .arg(reduced.colours).arg(f.width()).arg(f.height()).arg(f.x()).arg(f.y()));
}

// The order matters. The number is parsed and checked first; the check runs even without an
// archive, and its message then gets an empty path. With no archive, the click ends silently.
void TForm_ImportPic::Btn_WritePicClick() {
    qint32 n = 0;
    if (!ui::parseInt(number_->text(), n, this)) return;
    const std::filesystem::path archivePath = archive_ ? toFsPath(archive_->path()) : std::filesystem::path();
    if (const auto s = checkPortraitNumber(n); s != PortraitWriteStatus::Ok) {
        ui::showMessage(this, QString::fromStdString(portraitWriteMessage(s, archivePath, n)));
        return;
    }
    if (!archive_) return;
    const QStringList who = users_.value(n);
    if (!who.isEmpty() &&
        !ui::askYesNo(this, tr("头像 %1 正被 %2 名武将使用：%3。导入后他们的头像也会改变。")
                                .arg(n).arg(who.size()).arg(who.join(QStringLiteral("、"))))) {
        return;
    }
    // The written portrait is cut from picture() and reduced with reduceColours' default rounds,
    // unlike the preview's working picture and kPreviewReduce.
    const auto px = pictures::portraitPixels(picture_.picture(), view_->frame());
    const PortraitPixels slot = pictures::slotPicture(reduceColours(px.data(), px.size()));
    PortraitArchive* archive = archive_;
    const PortraitWriteStatus s =
        writePortrait(archivePath, n, slot, {[archive] { archive->release(); }, [archive] { archive->reopen(); }});
    if (s != PortraitWriteStatus::Ok) {
        ui::showMessage(this, QString::fromStdString(portraitWriteMessage(s, archivePath, n)));
        // After ReadBackFailed the message is shown, but the dialog still records the number and
        // accepts. Every other failure keeps the dialog open.
        if (s != PortraitWriteStatus::ReadBackFailed) return;
    }
    WrittenNumber = n;
    accept();
}
