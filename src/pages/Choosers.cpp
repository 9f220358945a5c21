/*
 * Fills the pages' person and corps choosers from the document. A person chooser takes the
 * document's model for its list kind. A corps chooser is refilled by a callback the document
 * keeps, which chooses again the corps it named before.
 */
#include "pages/Choosers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <algorithm>

#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"

void SetupPersonChooser(QComboBox* combo, const SaveDocument& doc, SaveDocument::PersonList kind) {
    combo->setModel(doc.personListModel(kind));
    combo->setCurrentIndex(-1);
}

void setupCorpsChooser(QComboBox* combo, SaveDocument& doc) {
    doc.keepCorpsChooser(combo, [combo, &doc](const std::vector<int>& oldIds) {
        // What the chooser named in the old list, to choose it again in the new one.
        const auto corps = ui::valueChosen(combo, ui::listEntries(oldIds, 255), doc.image());
        // Blocked so that the clear and refill raise no change of choice while the old corps is
        // chosen again.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(QStringList{QCoreApplication::translate("CorpsChooser", "无")} + doc.corpsRows());
        if (corps) ui::showChosen(combo, ui::corpsEntries(), doc.image(), *corps);
        else combo->setCurrentIndex(-1);
    });
}

