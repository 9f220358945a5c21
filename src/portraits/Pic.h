#pragma once
// The portrait picker: 21 portraits a page, returns the archive slot clicked.

#include <QDialog>

class PortraitArchive;

class TfrmPic : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPic(const PortraitArchive* archive, QWidget* parent = nullptr);
    int ChosenSlot = -1;   // -1: cancelled or closed
    int PageStart = 0;
};
