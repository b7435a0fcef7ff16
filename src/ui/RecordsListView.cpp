#include "RecordsListView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

RecordsListView::RecordsListView(QWidget *parent) : QListView(parent) {}

void RecordsListView::setRowMenu(QMenu *menu)
{
    rowMenu = menu;
}

void RecordsListView::setItemAvailability(std::function<bool(QAction *)> available)
{
    availability = std::move(available);
}

QMenu *RecordsListView::menuForPosition(const QPoint &position)
{
    setFocus(Qt::OtherFocusReason);
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return nullptr;
    if (!selectionModel()->isSelected(index))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (!rowMenu || !selectionModel()->hasSelection())
        return nullptr;
    const bool disable = menuRule && menuRule(index.row());
    for (QAction *item : rowMenu->actions())
        item->setEnabled(!disable && (!availability || availability(item)));
    return rowMenu;
}

void RecordsListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = menuForPosition(event->pos()))
        menu->popup(event->globalPos());
}

void RecordsListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int rowHeight = rows > 0 ? sizeHintForRow(0) : 48;
    if (rowHeight <= 0)
        return;
    // Lines as if empty rows followed the last one.
    int top = rows > 0 ? visualRect(model()->index(rows - 1, 0, rootIndex())).bottom() + 1 : 0;
    top += rowHeight;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Midlight));
    const int width = viewport()->width();
    for (int y = top - 1; y < viewport()->height(); y += rowHeight)
        painter.drawLine(0, y, width, y);
}

#include "moc_RecordsListView.cpp"
