#pragma once
// The keyboard's way through a page: Tab in reading order, group by group,
// and the names a screen reader gives the boxes (the text of their labels).

#include <QString>
#include <vector>

class QLabel;
class QWidget;

namespace ui {

// The page's focusable controls as they are read: rows top to bottom, each
// row left to right, a group box (or any other container) walked whole
// where it stands. Hidden controls are left out. Needs the page laid out.
std::vector<QWidget*> readingOrder(QWidget* page);
// Makes Tab follow readingOrder(page).
void orderTabChain(QWidget* page);
// The first control of readingOrder(page) that can take the focus now.
QWidget* firstControl(QWidget* page);

// A label's text as a name: no access-key marks, no trailing colon or blanks.
QString labelName(const QLabel* label);
// Gives every input control of the page that has no accessible name the
// name of its label: the label whose buddy it is, else the label before it
// in its layout (to its left, or above it). Where the same name would be
// given twice on the page, the group box's title goes in front. A label
// found this way becomes the control's buddy when its text has no '&' (a
// buddy turns '&' into an access-key mark, which would change its look).
void nameInputs(QWidget* page);

}  // namespace ui
