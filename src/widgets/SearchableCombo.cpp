#include "widgets/SearchableCombo.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {
namespace {

// Watches the chooser and its pop-up of matches: Enter picks, Esc and
// leaving the box put the chosen entry's text back.
class ChooserGuard : public QObject {
public:
    ChooserGuard(QComboBox* combo, QCompleter* completer)
        : QObject(combo), combo_(combo), completer_(completer) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == completer_->popup()) return popupEvent(e);
        if (watched == combo_) return comboEvent(e);
        return false;
    }

private:
    bool popupEvent(QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            restore();  // the completer hides the pop-up
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Nothing highlighted: Enter takes the first match, as in a search box.
            QAbstractItemView* popup = completer_->popup();
            if (!popup->currentIndex().isValid() && popup->model() && popup->model()->rowCount() > 0)
                popup->setCurrentIndex(popup->model()->index(0, 0));
        }
        return false;
    }

    bool comboEvent(QEvent* e) {
        if (e->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && !completer_->popup()->isVisible())
                restore();
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (combo_->currentText() == chosenText()) return false;
        if (key == Qt::Key_Escape) restore();
        else commitTyped();
        return true;
    }

    QString chosenText() const {
        const int i = combo_->currentIndex();
        return i >= 0 ? combo_->itemText(i) : QString();
    }

    void restore() {
        if (combo_->currentText() != chosenText()) combo_->setEditText(chosenText());
    }

    // Enter with the pop-up closed: an entry typed in full, else the first
    // entry that contains the text; nothing matching leaves the choice alone.
    void commitTyped() {
        const QString typed = combo_->currentText();
        int row = typed.isEmpty() ? -1 : combo_->findText(typed, Qt::MatchFixedString);
        if (row < 0 && !typed.isEmpty()) {
            completer_->setCompletionPrefix(typed);
            auto* proxy = qobject_cast<QAbstractProxyModel*>(completer_->completionModel());
            if (proxy && proxy->rowCount() > 0) row = proxy->mapToSource(proxy->index(0, 0)).row();
        }
        if (row < 0) {
            restore();
            return;
        }
        combo_->setCurrentIndex(row);
        restore();
        emit combo_->activated(row);
        emit combo_->textActivated(combo_->itemText(row));
    }

    QComboBox* combo_;
    QCompleter* completer_;
};

}  // namespace

void MakeSearchable(QComboBox* combo, int visibleRows) {
    combo->setMaxVisibleItems(visibleRows);
    combo->setEditable(true);
    // Typed text is a search, never a new entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new QCompleter(combo->model(), combo);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(visibleRows);
    combo->setCompleter(completer);
    auto* guard = new ChooserGuard(combo, completer);
    combo->installEventFilter(guard);
    completer->popup()->installEventFilter(guard);
}

}  // namespace ui
