// TODO(portraits): stub
#include "portraits/Installdir.h"

TForm_InstallDir::TForm_InstallDir(QWidget* parent) : QDialog(parent) { setObjectName("Form_InstallDir"); }
void TForm_InstallDir::Btn_OkClick() { accept(); }
void TForm_InstallDir::Btn_CancelClick() { ChosenDir.clear(); reject(); }
QString ArchivePathFor(const QString& dir) { return dir.isEmpty() ? QString() : dir + "/grp/grpfaces.tnh"; }
QString LookupInstallDirAtStartup(QWidget*) { return QString(); }
