// Changing pages from the keyboard, wherever the focus is, and Tab in each
// page's reading order.
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <algorithm>

#include "app/Saveeditor.h"
#include "widgets/KeyboardOrder.h"

void TForm_Main::buildPageKeys() {
    // Window shortcuts come before the focused control sees the key: a combo
    // box or a list would otherwise take Ctrl+PgUp/PgDown as its own PgUp/
    // PgDown and quietly change its value. Next and previous wrap around, as
    // Ctrl+Tab does on a tab widget.
    auto key = [this](QKeyCombination combination, auto&& go) {
        auto* shortcut = new QShortcut(QKeySequence(combination), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, go);
    };
    key(Qt::CTRL | Qt::Key_PageDown, [this] {
        showPageByKey((pageControl_->currentIndex() + 1) % pageControl_->count());
    });
    key(Qt::CTRL | Qt::Key_PageUp, [this] {
        showPageByKey((pageControl_->currentIndex() + pageControl_->count() - 1) % pageControl_->count());
    });
    for (int i = 0; i < pageControl_->count() && i < 9; ++i)
        key(Qt::CTRL | Qt::Key(Qt::Key_1 + i), [this, i] { showPageByKey(i); });
}

void TForm_Main::showPageByKey(int index) {
    ShowPage(index);
    QWidget* page = pageControl_->currentWidget();
    if (QWidget* first = page ? ui::firstControl(page) : nullptr) first->setFocus(Qt::ShortcutFocusReason);
}

void TForm_Main::orderPageOnFirstShow(QWidget* page) {
    if (!pageControl_ || pageControl_->indexOf(page) < 0) return;
    if (std::find(orderedPages_.begin(), orderedPages_.end(), page) != orderedPages_.end()) return;
    orderedPages_.push_back(page);
    ui::orderTabChain(page);
}
