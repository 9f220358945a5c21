// TODO(about): stub
#include "about/Help.h"

TForm_Help::TForm_Help(QWidget* parent) : QDialog(parent) { setObjectName("Form_Help"); }
