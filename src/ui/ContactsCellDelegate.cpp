/*
 * Draws each row of the records list from the model's roles and supplies the line edit for
 * renaming. Painting and editing share one name rectangle, so the editor opens over the painted
 * name. Geometry is worked out left to right and mirrored only at the point of use. Moving text
 * between editor and model is left to QStyledItemDelegate.
 */
#include "ContactsCellDelegate.h"

#include "ContactsListModel.h"
#include "MainImages.h"

#include <QLineEdit>
#include <QPainter>

namespace {

// In a row 300 wide starting at 0, the name begins at 50 and is 300 - 50 - 8 = 242 wide. The
// result is not mirrored; callers do that.
QRect nameRect(const QRect &row)
{
    return QRect(row.left() + ContactsCellDelegate::TextLeft, row.top() + 5,
                 row.width() - ContactsCellDelegate::TextLeft - ContactsCellDelegate::Margin, 20);
}

} // namespace

QColor ContactsCellDelegate::selectionFill()
{
    return QColor::fromRgbF(0.78125f, 0.8046875f, 0.8359375f);
}

QColor ContactsCellDelegate::selectionEdge()
{
    return QColor::fromRgbF(0.67578125f, 0.70703125f, 0.74609375f);
}

QSize ContactsCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    Q_UNUSED(option) // rows take the list's width
    return QSize(100, RowHeight);
}

void ContactsCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The view passes the same painter to every row, so pen and font changes must be undone at the
    // end.
    painter->save();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // A dark palette selects with its own highlight; the light blue-grey would glare there.
    const bool dark = option.palette.color(QPalette::Base).lightness() < 128;
    const QColor highlight = option.palette.color(QPalette::Highlight);
    if (selected) {
        painter->fillRect(r, dark ? highlight : selectionFill());
        painter->setPen(dark ? highlight.darker(110) : selectionEdge());
        painter->drawLine(r.left(), r.top(), r.right(), r.top());
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    const QColor highlighted = option.palette.color(QPalette::HighlightedText);
    // Three cases: the palette's own text colour when unselected, its highlighted text on a dark
    // palette, and a fixed dark colour on the light fill, which does not come from the palette
    // either.
    const QColor text = !selected ? option.palette.color(QPalette::Text)
                        : dark    ? highlighted
                                  : QColor(0x1d, 0x22, 0x29);
    const QColor muted = !selected ? option.palette.color(QPalette::PlaceholderText)
                         : dark    ? highlighted
                                   : QColor(0x4a, 0x55, 0x66);

    // Laid out left to right, then mirrored in a right-to-left layout.
    const auto place = [&option, &r](const QRect &rect) {
        // With the row above, a name at 50 moves to 300 - 50 - 242 = 8 when mirrored.
        return QStyle::visualRect(option.direction, r, rect);
    };
    const Qt::Alignment leading =
        QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter);
    // The icon is centred vertically, 8 pixels from the top of a 48 pixel row. The device pixel
    // ratio is passed along so that it can suit a high-density screen.
    painter->drawPixmap(
        place(QRect(r.left() + Margin, r.top() + (r.height() - IconSize) / 2, IconSize, IconSize))
            .topLeft(),
        MainImages::pixmap(index.data(ContactsListModel::IconNameRole).toString(), IconSize,
                           painter->device()->devicePixelRatioF()));
    QFont nameFont = option.font;
    nameFont.setBold(true);
    const QRect name = nameRect(r);
    painter->setFont(nameFont);
    painter->setPen(text);
    // The text is shortened with the metrics of the font that draws it; the regular font's metrics
    // would misjudge the bold name.
    painter->drawText(place(name), leading,
                      QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, name.width()));
    QFont small = option.font;
    // A font sized in pixels reports a point size of -1 and keeps its size.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.9);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: the name covers 5 to 24
    // and the description 25 to 42.
    const QRect description(name.left(), name.bottom() + 1, name.width(), 18);
    painter->setFont(small);
    painter->setPen(muted);
    painter->drawText(
        place(description), leading,
        QFontMetrics(small).elidedText(index.data(ContactsListModel::DescriptionRole).toString(),
                                       Qt::ElideRight, description.width()));
    painter->restore();
}

QWidget *ContactsCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    // A null editor means that editing does not start on this row.
    if (!index.data(ContactsListModel::EditableRole).toBool())
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setAccessibleName(tr("Name"));
    editor->setFrame(false);
    return editor;
}

void ContactsCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &) const
{
    // The editor is 3 pixels wider on the leading side and 1 taller at top and bottom than the
    // name. It is widened before mirroring, so the extra room stays on the leading side.
    editor->setGeometry(QStyle::visualRect(option.direction, option.rect,
                                           nameRect(option.rect).adjusted(-3, -1, 0, 1)));
}

#include "moc_ContactsCellDelegate.cpp"
