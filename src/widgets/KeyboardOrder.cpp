#include "widgets/KeyboardOrder.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <algorithm>

#include "widgets/ClickLabel.h"

namespace ui {

namespace {

bool takesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// A control the keyboard stops at as one: its own children (a combo box's
// edit, a list's viewport) are its business.
bool isControl(const QWidget* w) { return takesTab(w) && !qobject_cast<const QGroupBox*>(w) && !qobject_cast<const QScrollArea*>(w); }

bool holdsControls(const QWidget* w) {
    for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden() && !c->isWindow() && (isControl(c) || holdsControls(c))) return true;
    return false;
}

// A widget or a layout of a page (a layout's cells go together: a column
// built of layouts is walked whole, like a group box).
struct Placed {
    QWidget* widget;
    QLayout* layout;
    QRect rect;  // in the page's coordinates
};

// Rows top to bottom, each left to right. Two blocks share a row when the
// lower one starts above the middle of the shorter of the two: a label and
// its box, not a list beside a column of boxes.
void sortByReading(std::vector<Placed>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    std::vector<Placed> out;
    out.reserve(items.size());
    std::size_t i = 0;
    while (i < items.size()) {
        const QRect anchor = items[i].rect;
        std::size_t j = i + 1;
        while (j < items.size()) {
            const int half = std::min(anchor.height(), items[j].rect.height()) / 2;
            if (items[j].rect.top() >= anchor.top() + std::max(half, 1)) break;
            ++j;
        }
        std::stable_sort(items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(j),
                         [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        out.insert(out.end(), items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(j));
        i = j;
    }
    items = std::move(out);
}

bool worthWalking(const QWidget* w) { return !w->isHidden() && !w->isWindow() && (isControl(w) || holdsControls(w)); }

bool layoutHoldsControls(const QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() && worthWalking(item->widget())) return true;
        if (item->layout() && layoutHoldsControls(item->layout())) return true;
    }
    return false;
}

void collect(QWidget* container, QWidget* page, std::vector<QWidget*>& out);

// The cells of `layout` (of `owner`) that lead to controls.
void addCells(QLayout* layout, QWidget* owner, QWidget* page, std::vector<Placed>& items) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (worthWalking(w)) items.push_back({w, nullptr, QRect(w->mapTo(page, QPoint(0, 0)), w->size())});
        } else if (QLayout* inner = item->layout()) {
            if (layoutHoldsControls(inner))
                items.push_back({nullptr, inner, QRect(owner->mapTo(page, inner->geometry().topLeft()), inner->geometry().size())});
        }
    }
}

void walk(std::vector<Placed>& items, QWidget* owner, QWidget* page, std::vector<QWidget*>& out) {
    sortByReading(items);
    for (const Placed& p : items) {
        if (p.layout) {
            std::vector<Placed> cells;
            addCells(p.layout, owner, page, cells);
            walk(cells, owner, page, out);
        } else if (isControl(p.widget)) {
            out.push_back(p.widget);
        } else {
            collect(p.widget, page, out);
        }
    }
}

bool inLayout(const QLayout* layout, const QWidget* w) {
    if (!layout) return false;
    if (layout->indexOf(w) >= 0) return true;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout(); inner && inLayout(inner, w)) return true;
    return false;
}

void collect(QWidget* container, QWidget* page, std::vector<QWidget*>& out) {
    if (auto* area = qobject_cast<QScrollArea*>(container); area && area->widget()) container = area->widget();
    std::vector<Placed> items;
    if (container->layout()) addCells(container->layout(), container, page, items);
    // Children placed by hand, outside the layout.
    for (QWidget* c : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (worthWalking(c) && !inLayout(container->layout(), c))
            items.push_back({c, nullptr, QRect(c->mapTo(page, QPoint(0, 0)), c->size())});
    walk(items, container, page, out);
}

// The layout that holds `w` directly, and where.
QLayout* holder(QLayout* layout, const QWidget* w, int* index) {
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return layout;
        }
        if (QLayout* inner = item->layout())
            if (QLayout* found = holder(inner, w, index)) return found;
    }
    return nullptr;
}

QLabel* labelAt(QGridLayout* grid, int row, int col) {
    if (row < 0 || col < 0) return nullptr;
    QLayoutItem* item = grid->itemAtPosition(row, col);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// The label before `w` in its layout: to its left in a row, above it in a
// column or a grid.
QLabel* layoutLabel(QWidget* w) {
    QWidget* parent = w->parentWidget();
    if (!parent) return nullptr;
    int index = -1;
    QLayout* layout = holder(parent->layout(), w, &index);
    if (!layout) return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        QWidget* label = form->labelForField(w);
        return qobject_cast<QLabel*>(label);
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        if (QLabel* left = labelAt(grid, row, col - 1)) return left;
        return labelAt(grid, row - 1, col);
    }
    // A row or a column: the nearest label before it that shows text.
    for (int i = index - 1; i >= 0; --i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        if (!label) return nullptr;
        if (!label->isHidden() && !label->text().isEmpty()) return label;
    }
    return nullptr;
}

bool isInput(const QWidget* w) {
    // The parts of a chooser, a number box or a list (its edit, its popup,
    // its header) belong to that control.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return false;
    if (auto* check = qobject_cast<const QCheckBox*>(w)) return check->text().isEmpty();
    if (auto* image = qobject_cast<const ClickLabel*>(w)) return image->text().isEmpty();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

QString groupTitle(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* box = qobject_cast<const QGroupBox*>(p)) {
            QString title = box->title();
            title.remove(QLatin1Char('&'));
            while (!title.isEmpty() && (title.back() == QLatin1Char(':') || title.back() == QChar(0xFF1A) || title.back().isSpace()))
                title.chop(1);
            return title.trimmed();
        }
    return {};
}

bool loneInGroup(const QWidget* w) {
    const QWidget* box = w->parentWidget();
    while (box && !qobject_cast<const QGroupBox*>(box)) box = box->parentWidget();
    if (!box) return false;
    for (const QWidget* c : box->findChildren<QWidget*>())
        if (c != w && isInput(c) && !c->isHidden()) return false;
    return true;
}

}  // namespace

std::vector<QWidget*> readingOrder(QWidget* page) {
    std::vector<QWidget*> out;
    collect(page, page, out);
    return out;
}

void orderTabChain(QWidget* page) {
    const std::vector<QWidget*> order = readingOrder(page);
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

QWidget* firstControl(QWidget* page) {
    for (QWidget* w : readingOrder(page))
        if (w->isVisible() && w->isEnabled()) return w;
    return nullptr;
}

QString labelName(const QLabel* label) {
    QString text = label->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    text = text.trimmed();
    while (!text.isEmpty() && (text.back() == QLatin1Char(':') || text.back() == QChar(0xFF1A))) text.chop(1);
    return text.trimmed();
}

void nameInputs(QWidget* page) {
    QHash<QWidget*, QLabel*> buddies;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->buddy()) buddies.insert(l->buddy(), l);

    struct Named {
        QWidget* widget;
        QString name;
    };
    std::vector<Named> named;
    QHash<QString, int> uses;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!isInput(w) || !w->accessibleName().isEmpty()) continue;
        QLabel* label = buddies.value(w);
        if (!label) {
            label = layoutLabel(w);
            if (label && label->buddy() && label->buddy() != w) label = nullptr;  // it names another
            if (label && !label->buddy() && !label->text().contains(QLatin1Char('&'))) label->setBuddy(w);
        }
        QString name = label ? labelName(label) : QString();
        // A list alone in its group box is named by the group.
        if (name.isEmpty()) name = loneInGroup(w) ? groupTitle(w) : QString();
        if (name.isEmpty()) continue;
        named.push_back({w, name});
        ++uses[name];
    }
    for (const Named& n : named) {
        const QString group = uses.value(n.name) > 1 ? groupTitle(n.widget) : QString();
        n.widget->setAccessibleName(group.isEmpty() ? n.name : group + QLatin1Char(' ') + n.name);
    }
}

}  // namespace ui
