#pragma once
// Shared helpers of the GUI tests: a game folder with the synthetic archive
// and the settings file that points at it, demo saves, finding controls by
// name, and answering modal boxes.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

class TForm_Main;

namespace testing_support {

// A folder with grp/grpfaces.tnh (synthetic), shared by the test programs,
// and velmedit.ini beside them naming it. Call before creating
// the main window so that start-up shows no folder dialog.
QString PrepareGameFolder();
// Writes the demo save into a fresh temporary folder (removed when the
// process ends) and returns its path.
QString WriteDemoSave(const QString& fileName = QStringLiteral("Save001.tnh"));
std::filesystem::path ToPath(const QString& s);

// A main window with the game folder prepared, not shown (no about box).
std::unique_ptr<TForm_Main> MakeMainWindow();
// A main window with the demo save (or `path`) opened.
std::unique_ptr<TForm_Main> OpenDemo(QString* savePath = nullptr);

template <class T>
T* Find(QWidget* root, const char* name) {
    T* w = root->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
}

// Texts of message boxes answered by AnswerBoxes.
struct BoxLog {
    QStringList texts;
    QStringList titles;
};

// From now on answers every modal message box with `button`, logging its
// text, until the returned guard goes away.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton button = QMessageBox::Ok);
    ~BoxAnswerer();
    BoxLog log;
    // Other modal dialogs (not message boxes) are handed to this, if set.
    std::function<void(QWidget*)> onDialog;
    // Each message box is shown to this, if set, before it is answered.
    std::function<void(QMessageBox*)> onMessageBox;

private:
    QMessageBox::StandardButton button_;
    class QTimer* timer_;
};

// Shows the window as the program does, closes the about box that comes
// first and waits until the window is active.
void ShowMainWindow(TForm_Main* w);

}  // namespace testing_support
