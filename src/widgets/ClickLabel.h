#pragma once
// A label that reports clicks, double-clicks and the mouse passing over it:
// the purple look-up labels, the portrait images and the about box's links.
// One given a focus policy takes the keyboard too: Space or Enter is a click,
// and a dotted frame shows it has the focus.

#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = QString(), QWidget* parent = nullptr);

signals:
    void clicked();
    void doubleClicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
