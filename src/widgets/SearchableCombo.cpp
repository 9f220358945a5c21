#include "widgets/SearchableCombo.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace ui {
namespace {

// Watches the chooser and its pop-up of matches: Enter picks, Esc and
// leaving the box put the chosen entry's text back.
class ChooserGuard : public QObject {
public:
    ChooserGuard(QComboBox* combo, QCompleter* completer)
        : QObject(combo), combo_(combo), completer_(completer), idle_(new QStringListModel(this)) {
        completer->setModel(combo->hasFocus() ? combo->model() : idle_);
    }

    // What the completer searches: the entries while the box has the focus,
    // nothing otherwise. Attached, every choice a page makes
    // (setCurrentIndex) filtered all 833 entries again, which was most of
    // the cost of showing a person.
    void search(QAbstractItemModel* model) {
        if (completer_->model() == model) return;
        completer_->setModel(model);
        // setModel puts the completer's own filter on its pop-up again, ahead
        // of this one, which must see Esc and Enter first.
        completer_->popup()->removeEventFilter(this);
        completer_->popup()->installEventFilter(this);
    }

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
        if (e->type() == QEvent::FocusIn) {
            search(combo_->model());
            return false;
        }
        if (e->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && !completer_->popup()->isVisible()) {
                restore();
                search(idle_);
            }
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
        search(combo_->model());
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
    QStringListModel* idle_;  // what the completer searches while the box is not in use
};

}  // namespace

void makeSearchable(QComboBox* combo, int visibleRows) {
    // Rows of one height: laying out the list (on every font change, as when
    // the page joins the window) then measures one entry, not all 833.
    if (auto* list = qobject_cast<QListView*>(combo->view())) list->setUniformItemSizes(true);
    combo->setMaxVisibleItems(visibleRows);
    // setEditable sizes a combo never resized by hand to its widest entry,
    // which means measuring every name; the page's layout sizes it anyway.
    const bool resized = combo->testAttribute(Qt::WA_Resized);
    combo->setAttribute(Qt::WA_Resized);
    combo->setEditable(true);
    combo->setAttribute(Qt::WA_Resized, resized);
    // Typed text is a search, never a new entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The guard hands the completer the entries when the box takes the focus.
    auto* completer = new QCompleter(combo);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(visibleRows);
    combo->setCompleter(completer);
    auto* guard = new ChooserGuard(combo, completer);
    combo->installEventFilter(guard);
    completer->popup()->installEventFilter(guard);
}

void fixedWidthChooser(QComboBox* combo) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The policy keeps room for an icon; these entries have none.
    combo->setIconSize(QSize(0, 0));
}

}  // namespace ui
