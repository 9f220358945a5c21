/*
 * Turns QLabel's mouse and key events into clicked, doubleClicked and mouseMoved signals. Every
 * event is then passed on to QLabel, except a key taken as a click. paintEvent adds the style's
 * focus frame while the label has the focus.
 */
#include "widgets/ClickLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Without mouse tracking, move events would arrive only while a button is held.
    setMouseTracking(true);
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(e);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClicked();
    QLabel::mouseDoubleClickEvent(e);
}

void ClickLabel::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved();
    QLabel::mouseMoveEvent(e);
}

void ClickLabel::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // Only a label with a focus policy, and a key pressed with no modifier, counts as a click.
    // That key is consumed and not passed on.
    if (focusPolicy() != Qt::NoFocus && e->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ClickLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The frame is drawn 2 pixels inside the label's edges.
    option.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
