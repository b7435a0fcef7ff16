#pragma once

#include <QStyledItemDelegate>

// Paints one push row: the type icon, the target text with the age right-aligned beside it,
// the title, the URL line of links and the body excerpt, 44 points from the top of the row
// (64 when there is a URL line). A selected row is filled edge to edge with a light grey, or
// with the palette's highlight where the palette is dark.
class PushesCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 84;
    static constexpr int BodyTop = 44;
    static constexpr int BodyTopWithExtra = 64;
    static constexpr int IconSize = 32;
    static constexpr int Margin = 8;
    static constexpr int TextLeft = Margin + IconSize + 10;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the body starts in a row with or without the URL line.
    static int bodyTop(bool hasExtraField) { return hasExtraField ? BodyTopWithExtra : BodyTop; }
    static QColor selectionColor();
    // The colours of a row's fill and texts.
    struct Colors {
        QColor fill, text, muted, link, rule;
    };
    static Colors colors(const QPalette &palette, bool selected);
    // The body as the model gives it, one row per line, each elided at the row's end; at most
    // `rows` of them.
    static QStringList bodyRows(const QString &body, const QFontMetrics &metrics, int width,
                                int rows);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
