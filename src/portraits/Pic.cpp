// TODO(portraits): stub
#include "portraits/Pic.h"

// Builds the picker as a dialog under the parent, with the object name frmPic.
TfrmPic::TfrmPic(const PortraitArchive*, QWidget* parent) : QDialog(parent) { setObjectName("frmPic"); }
