#pragma once
// Finding the game's installation directory: the registry (or, without one,
// the Wine registry of the user), the settings file beside the executable,
// and the folder-picking dialog.

#include <QDialog>
#include <QString>

class QTreeView;
class QFileSystemModel;

class TForm_InstallDir : public QDialog {
    Q_OBJECT
public:
    explicit TForm_InstallDir(QWidget* parent = nullptr);
    // The dialog's result: the chosen directory, empty when none.
    QString ChosenDir;

    void Btn_OkClick();
    void Btn_CancelClick();
};

// The archive path under an installation directory ("" for an empty dir).
QString ArchivePathFor(const QString& installDir);
// The start-up look-up: registry, then settings file, then the dialog.
QString LookupInstallDirAtStartup(QWidget* parent);
