#include "pages/Choosers.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

void SetupPersonChooser(QComboBox* combo, const SaveDocument& doc, SaveDocument::PersonList kind) {
    combo->setModel(doc.personListModel(kind));
    combo->setCurrentIndex(-1);
}

void setupCorpsChooser(QComboBox* combo, SaveDocument& doc) {
    doc.keepCorpsChooser(combo, [combo, &doc](const std::vector<int>& oldIds) {
        // What the chooser named in the old list, as a CorpsId (255 for "无",
        // -1 for nothing chosen), to choose it again in the new one.
        const int entry = combo->currentIndex();
        int corps = -1;
        if (entry == 0) corps = 255;
        else if (entry > 0 && entry - 1 < int(oldIds.size())) corps = oldIds[std::size_t(entry - 1)];

        const std::vector<int>& ids = doc.corpsRowIds();
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(QStringList{QStringLiteral("无")} + doc.corpsRows());
        int index = -1;
        if (corps == 255) {
            index = 0;
        } else if (corps >= 0) {
            const auto it = std::find(ids.begin(), ids.end(), corps);
            index = 1 + (it == ids.end() ? -1 : int(it - ids.begin()));
        }
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    });
}
