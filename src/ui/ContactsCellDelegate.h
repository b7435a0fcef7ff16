#pragma once

#include <QStyledItemDelegate>

// Paints one record row (icon, name, description) and edits the name in place. A selected
// row is filled with a light blue-grey (a dark palette's highlight where the palette is dark)
// and has a darker line along its top and bottom edges.
class ContactsCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 48;
    static constexpr int IconSize = 32;
    static constexpr int Margin = 8;
    static constexpr int TextLeft = Margin + IconSize + 10;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor selectionFill();
    static QColor selectionEdge();

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
