#pragma once
// Long choosers (833 persons) that can be searched by typing: a fragment of
// an entry, anywhere in it ("袁", "17"), narrows a pop-up list; Enter or a
// click chooses, Esc puts the previous choice back. Typed text that names no
// entry is never kept: the chooser always shows one of its entries or nothing,
// and currentIndex() is the entry chosen, as for a plain drop-down list.

class QComboBox;

namespace ui {

// Makes `combo` searchable and lets its drop-down list open with
// `visibleRows` rows.
void makeSearchable(QComboBox* combo, int visibleRows);

// For a chooser of fixed width: its size hint no longer measures every
// entry (833 names, each time the font or the entries change), and its
// height stays that of its text.
void fixedWidthChooser(QComboBox* combo);

}  // namespace ui
