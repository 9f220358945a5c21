#pragma once
// What the forces page's files share: its list rows and quiet selections.

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "save/SaveImage.h"
#include "widgets/FieldBinding.h"

namespace forcepage {

// Shown through ForcePage::tr. kNewRow: the corps list's last row while a slot is free.
inline const char* const kNewRow = QT_TRANSLATE_NOOP("ForcePage", "新建");
inline const char* const kAllied = QT_TRANSLATE_NOOP("ForcePage", "=同盟=");

// The structural choosers' entries.
inline ui::EntryMap colourEntries() { return ui::noneFirstEntries(255, kForceCount); }  // "无", colours 0..49
inline ui::EntryMap cityEntries() { return ui::noneFirstEntries(255, kCityCount); }     // "无", cities 0..49
// The policies whose targets are listed by the page (the others have none).
enum CorpsGuide : int { kGuideRegion = 0, kGuideProvince = 1, kGuideCity = 2, kGuideForce = 3, kGuideRestart = 6 };

// Fills a combo whose entries are fixed without leaving the first one chosen.
inline void setEntries(QComboBox* combo, const QStringList& entries) {
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
}

// Selections made by the page itself, without the handlers of a click.
inline void selectRow(QListWidget* list, int row) {
    const QSignalBlocker block(list);
    list->setCurrentRow(row >= 0 && row < list->count() ? row : -1);
}

inline void selectEntry(QComboBox* combo, int index) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

}  // namespace forcepage
