#pragma once
// Finding the game's installation directory: the registry (or, without one,
// the Wine registry of the user), the settings file beside the executable,
// and the folder-picking dialog.

#include <QDialog>
#include <QFileIconProvider>
#include <QTimer>
#include <QString>

class QFileSystemModel;
class QTreeView;
class InstallDirSources;

class TForm_InstallDir : public QDialog {
    Q_OBJECT
public:
    // Reads the settings file into ChosenDir. Uses the current sources unless
    // given others.
    explicit TForm_InstallDir(QWidget* parent = nullptr);
    TForm_InstallDir(const InstallDirSources& sources, QWidget* parent);
    ~TForm_InstallDir() override;
    // The dialog's result: the chosen directory, empty when none.
    QString ChosenDir;

    void Btn_OkClick();
    void Btn_CancelClick();

    QTreeView* folderTree() const { return tree_; }
    QFileSystemModel* folderModel() const { return model_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showChosenDir();
    void scrollToCurrent();

    const InstallDirSources& sources_;
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileIconProvider icons_;
    bool keepChosenInView_ = false;
    QTimer scrollTimer_;
};

// The archive path under an installation directory ("" for an empty dir).
QString archivePathFor(const QString& installDir);
// The start-up look-up: registry, then settings file, then the dialog.
QString lookupInstallDirAtStartup(QWidget* parent);
