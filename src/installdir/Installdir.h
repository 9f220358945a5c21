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

    // Opens the tree at `folder` (selected, so that OK takes it) when the
    // settings file names no folder that is there.
    void setStartFolder(const QString& folder);

    QTreeView* folderTree() const { return tree_; }
    QFileSystemModel* folderModel() const { return model_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showFolder(const QString& folder);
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
// The look-up without the dialog: the registry, then the settings file. False
// when neither answers (no registry key, no folder in the settings file);
// true with an empty `dir` for a registry key without the value.
bool knownInstallDir(QString& dir);
// The dialog of the start-up look-up, opened at `startFolder` when the
// settings file names none; its chosen directory.
QString askInstallDir(QWidget* parent, const QString& startFolder = QString());
// The game's folder a save lies in: the save's own folder, else the one
// above it (saves kept in a folder of their own inside the game's), when it
// holds grp\grpfaces.tnh; with the system's separators. Nothing higher is
// searched, where a stray grp folder could pass for the game's. Empty when
// neither holds the archive.
QString gameFolderOfSave(const QString& savePath);
