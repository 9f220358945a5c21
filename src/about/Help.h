#pragma once
// The about box, shown once at start-up and from the menu. Its link labels
// open the user guide that ships with the program.

#include <QDialog>
#include <QUrl>
#include <functional>

class ClickLabel;

class TForm_Help : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Help(QWidget* parent = nullptr);

    // How a link is opened; tests swap it so no browser starts. Returns the
    // opener that was in place.
    using UrlOpener = std::function<void(const QUrl&)>;
    static UrlOpener setUrlOpener(UrlOpener opener);
    // The user guide written to a temporary file (once per run); empty URL
    // when it cannot be written.
    static QUrl guideUrl();

    void FormClick();
    void Label35Click();
    void FormMouseMove();
    // Link `label` under the mouse: bold and underlined in its own colour.
    void LinkMouseMove(ClickLabel* label);
    void LinkClick();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QList<ClickLabel*> links_;
};
