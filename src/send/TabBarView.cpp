/*
 * Keeps a row of checkable buttons in step with one number, selected. Clicks, shortcuts, arrow
 * keys and outside toggles lead to chooseIndex, which emits WillSelect, moves the selection
 * through selectIndex and emits DidSelect; calling selectIndex directly skips both reports.
 * showSelection writes the checked states from selected, so the buttons follow the index and do
 * not decide it.
 */
#include "TabBarView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace {

// Leaves its checked state to the bar: a click asks for the item instead of toggling, so the
// bar can report before anything changes.
class ItemButton : public QToolButton
{
public:
    ItemButton(std::function<void()> choose, QWidget *parent)
        : QToolButton(parent), choose(std::move(choose))
    {}

protected:
    void nextCheckState() override { choose(); }

private:
    std::function<void()> choose;
};

} // namespace

TabBarView::TabBarView(QWidget *parent) : QWidget(parent), row(new QHBoxLayout(this))
{
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // One stop in the focus chain; the arrow keys move the selection.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TabBarView::addItem(const QIcon &icon, int tag, const QString &toolTip,
                         const QKeySequence &key)
{
    // The position the new item is about to take. The lambdas below keep it for good, which holds
    // because items are appended and not removed or reordered.
    const int index = count();
    auto *button = new ItemButton([this, index] { chooseIndex(index); }, this);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setIcon(icon);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    // An assistive tool's Toggle flips the check directly, bypassing nextCheckState.
    connect(button, &QToolButton::toggled, this, [this, index](bool checked) {
        // showSelection causes this signal too, but selected is already set then, so both sides
        // agree and nothing recurses. With item 0 selected, a toggle that checks item 2 chooses 2,
        // and one that unchecks item 0 chooses 0 again, which restores its check.
        if (checked != (index == selected))
            chooseIndex(checked ? index : selected);
    });
    row->addWidget(button);
    items.append({button, tag, key});
    if (!key.isEmpty()) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, index] { chooseIndex(index); });
    }
    // The first item becomes selected without a report.
    if (selected < 0)
        selectIndex(index);
    else
        showSelection();
}

int TabBarView::tagAt(int index) const
{
    return index >= 0 && index < count() ? items[index].tag : -1;
}

QKeySequence TabBarView::keyAt(int index) const
{
    return index >= 0 && index < count() ? items[index].key : QKeySequence();
}

QToolButton *TabBarView::buttonAt(int index) const
{
    return index >= 0 && index < count() ? items[index].button : nullptr;
}

void TabBarView::setItemIcon(int index, const QIcon &icon)
{
    if (QToolButton *button = buttonAt(index))
        button->setIcon(icon);
}

void TabBarView::setIconSize(const QSize &size)
{
    // Reaches the items added so far; addItem sets no icon size on later ones.
    for (const Item &item : std::as_const(items))
        item.button->setIconSize(size);
}

void TabBarView::selectIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    selected = index;
    showSelection();
}

void TabBarView::chooseIndex(int index)
{
    // No change means no report, yet the checks are written again to undo a toggle made directly
    // on a button.
    if (index < 0 || index >= count() || index == selected) {
        showSelection();
        return;
    }
    const int tag = items[index].tag;
    emit selectionReported(WillSelect, tag, index);
    selectIndex(index);
    emit selectionReported(DidSelect, tag, index);
}

void TabBarView::showSelection()
{
    for (int i = 0; i < count(); ++i)
        items[i].button->setChecked(i == selected);
    update();
}

void TabBarView::keyPressEvent(QKeyEvent *event)
{
    const bool forward = layoutDirection() == Qt::LeftToRight;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Right moves to the next index in a left-to-right layout and to the previous one in a
        // right-to-left layout, where the row is mirrored.
        const int step = (event->key() == Qt::Key_Right) == forward ? 1 : -1;
        chooseIndex(std::clamp(selected + step, 0, count() - 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void TabBarView::paintEvent(QPaintEvent *)
{
    QToolButton *current = buttonAt(selected);
    if (!hasFocus() || !current)
        return;
    // The focus shows around the selected item, as on a tab bar.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The 2 pixels match the row's margins and spacing, so the frame lies in the gap around the
    // button, which would paint over it.
    option.rect = current->geometry().adjusted(-2, -2, 2, 2);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

#include "moc_TabBarView.cpp"
