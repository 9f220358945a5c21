#pragma once
// 导入图片: a picture cut to a portrait's shape and written into one slot of
// the game's portrait archive, with a live preview in the slot's colours.

#include <QDialog>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include "pictures/PictureQt.h"

class QLabel;
class QLineEdit;
class PortraitArchive;

// The picture with a crop frame of the portrait's shape (64 : 80): dragged
// by the mouse (its lower right corner sizes it, the wheel too), moved by the
// arrow keys and sized by them with Shift.
class CropView : public QWidget {
    Q_OBJECT
public:
    // Shown from the picture's working copy: the picture's own size is only
    // the frame's bounds.
    CropView(const pictures::WorkingPicture& picture, QWidget* parent = nullptr);
    QRect frame() const { return frame_; }  // in the picture's pixels
    // Kept inside the picture and in the portrait's shape.
    void setFrame(const QRect& wanted);
    QSize sizeHint() const override;

signals:
    void frameChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QRectF shownFrame() const;
    QPointF toPicture(const QPointF& p) const;
    void resizeFrame(int width, const QPoint& anchor);

    QSize size_;  // of the picture
    QPixmap shown_;
    double scale_ = 1;
    QRect frame_;
    enum class Drag { None, Move, Size } drag_ = Drag::None;
    QPointF grab_;
    QRect grabbed_;
};

class TForm_ImportPic : public QDialog {
    Q_OBJECT
public:
    // `users`: persons of the open save by portrait number, for the question
    // before a used portrait is replaced.
    TForm_ImportPic(const QImage& picture, int number, PortraitArchive* archive,
                    const QMap<int, QStringList>& users, QWidget* parent = nullptr);

    CropView* cropView() const { return view_; }
    QImage preview() const { return preview_; }  // 64 x 80, in the colours it gets
    int WrittenNumber = -1;                      // after 写入头像

    void Btn_WritePicClick();

private:
    void updatePreview();

    // Decoded once; the preview comes from its working copy, what is
    // written from the picture itself.
    pictures::WorkingPicture picture_;
    PortraitArchive* archive_;
    QMap<int, QStringList> users_;
    CropView* view_ = nullptr;
    QLabel* preview1_ = nullptr;
    QLabel* preview3_ = nullptr;
    QLabel* info_ = nullptr;
    QLineEdit* number_ = nullptr;
    QImage preview_;
};
