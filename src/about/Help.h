#pragma once
// The about box, shown once at start-up and from the menu.

#include <QDialog>

class TForm_Help : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Help(QWidget* parent = nullptr);
};
