/*
 * Draws a push row at fixed offsets from the row's top, with its texts taken from the model's
 * roles. paint settles the colours first, then works down the row: icon, target and age on one
 * line, title, a URL line if the model asks for one, and as many body lines as fit. Positions are
 * computed left to right and mirrored just before drawing. Each text is elided with the metrics of
 * the font it is drawn in, so the two have to change together.
 */
#include "PushesCellDelegate.h"

#include "MainImages.h"
#include "PushesListModel.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int LineHeight = 18;

// A font sized in pixels reports a point size of -1; its size is left alone, since scaling that
// value would give an invalid size.
QFont scaled(const QFont &base, qreal factor, bool bold = false)
{
    QFont font = base;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

} // namespace

QColor PushesCellDelegate::selectionColor()
{
    return QColor::fromRgbF(0.94f, 0.94f, 0.94f);
}

PushesCellDelegate::Colors PushesCellDelegate::colors(const QPalette &palette, bool selected)
{
    Colors c;
    c.fill = palette.color(QPalette::Base);
    c.text = palette.color(QPalette::Text);
    c.muted = palette.color(QPalette::PlaceholderText);
    c.link = palette.color(QPalette::Link);
    c.rule = palette.color(QPalette::Midlight);
    if (!selected)
        return c;
    // Lightness runs from 0 to 255, and the row's own background decides whether the palette
    // counts as dark.
    if (c.fill.lightness() < 128) {
        // A light grey would glare in a dark palette, and its own texts are light.
        c.fill = palette.color(QPalette::Highlight);
        c.text = c.muted = c.link = palette.color(QPalette::HighlightedText);
        // Dividing the brightness by 1.1 keeps the line between rows visible on the selected fill.
        c.rule = c.fill.darker(110);
        return c;
    }
    // On the light selection the texts stay dark whatever the theme.
    c.fill = selectionColor();
    c.text = QColor(0x1d, 0x22, 0x29);
    c.muted = QColor(0x5c, 0x66, 0x73);
    c.link = QColor(0x1f, 0x5f, 0xa8);
    c.rule = c.fill.darker(110);
    return c;
}

QStringList PushesCellDelegate::bodyRows(const QString &body, const QFontMetrics &metrics,
                                         int width, int rows)
{
    QStringList shown;
    // Splitting an empty body would give one empty line instead of no rows.
    if (body.isEmpty())
        return shown;
    // Empty parts are kept, so a blank line in the body uses up one of the rows.
    const QStringList lines = body.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size() && shown.size() < rows; ++i) {
        QString line = lines.at(i);
        // Text with CRLF line ends leaves a carriage return at the end of each part, which would
        // be measured and drawn with it.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A row never needs more than the first few hundred characters.
        shown.append(metrics.elidedText(line.left(400), Qt::ElideRight, width));
    }
    return shown;
}

QSize PushesCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Narrow on purpose: the list stretches rows to its width, and a width remembered from a
    // wider moment would bring a horizontal scroll bar.
    Q_UNUSED(option)
    return QSize(100, RowHeight);
}

void PushesCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The view goes on to use this painter for other rows, so the pen and font set here are put
    // back at the end.
    painter->save();
    const QRect r = option.rect;
    const Colors c = colors(option.palette, option.state & QStyle::State_Selected);
    painter->fillRect(r, c.fill);
    // Laid out left to right, then mirrored in a right-to-left layout.
    const auto place = [&option, &r](const QRect &rect) {
        // In a row 300 wide, the icon at x 8 with width 32 lands at x 260 when mirrored, again 8
        // from its edge.
        return QStyle::visualRect(option.direction, r, rect);
    };
    const Qt::Alignment leading =
        QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter);

    const QString icon = index.data(PushesListModel::IconNameRole).toString();
    if (!icon.isEmpty())
        painter->drawPixmap(
            place(QRect(r.left() + Margin, r.top() + 10, IconSize, IconSize)).topLeft(),
            MainImages::pixmap(icon, IconSize, painter->device()->devicePixelRatioF()));

    // QRect::right() is the last pixel inside the row: for a row from 0 with width 300 it is 299,
    // so the texts end at 291.
    const int right = r.right() - Margin;
    const QFont small = scaled(option.font, 0.9);
    const QFontMetrics smallMetrics(small);
    // The age, fitted to its text and right-aligned; the target text takes what is left.
    const QString age = index.data(PushesListModel::AgeRole).toString();
    const int ageWidth = smallMetrics.horizontalAdvance(age);
    painter->setFont(small);
    painter->setPen(c.muted);
    const QRect ageRect(right - ageWidth, r.top() + 6, ageWidth, LineHeight);
    painter->drawText(place(ageRect),
                      QStyle::visualAlignment(option.direction, Qt::AlignRight | Qt::AlignVCenter),
                      age);
    // With that row and an age 40 wide, the age starts at 251 and the target gets 251 - 8 - 50 =
    // 193. An empty age has width 0 and leaves the target nearly the whole line.
    const QRect targetRect(r.left() + TextLeft, r.top() + 6,
                           ageRect.left() - 8 - (r.left() + TextLeft), LineHeight);
    painter->drawText(place(targetRect), leading,
                      smallMetrics.elidedText(index.data(PushesListModel::TargetRole).toString(),
                                              Qt::ElideRight, targetRect.width()));

    const int width = right - (r.left() + TextLeft);
    const QFont titleFont = scaled(option.font, 1.0, true);
    painter->setFont(titleFont);
    painter->setPen(c.text);
    // The title begins where the first line ends, 6 + 18 = 24.
    const QRect titleRect(r.left() + TextLeft, r.top() + 24, width, LineHeight);
    painter->drawText(
        place(titleRect), leading,
        QFontMetrics(titleFont).elidedText(index.data(PushesListModel::TitleRole).toString(),
                                           Qt::ElideRight, width));

    // The role decides, not the text: a link without a URL keeps its empty line, and its body
    // starts at 64 all the same.
    const bool hasExtra = index.data(PushesListModel::HasExtraRole).toBool();
    painter->setFont(option.font);
    const QFontMetrics bodyMetrics(option.font);
    if (hasExtra) {
        painter->setPen(c.link);
        const QRect extraRect(r.left() + TextLeft, r.top() + BodyTop, width, LineHeight);
        // Elided in the middle, so that both the host and the end of the URL stay readable.
        painter->drawText(place(extraRect), leading,
                          bodyMetrics.elidedText(index.data(PushesListModel::ExtraRole).toString(),
                                                 Qt::ElideMiddle, width));
    }
    // The body: as many of its lines as fit above the row's bottom margin.
    painter->setPen(c.muted);
    const int top = r.top() + bodyTop(hasExtra);
    const int lines = qMax(1, (r.bottom() - 4 - top) / bodyMetrics.lineSpacing());
    const QStringList shown =
        bodyRows(index.data(PushesListModel::BodyRole).toString(), bodyMetrics, width, lines);
    for (int line = 0; line < shown.size(); ++line)
        painter->drawText(place(QRect(r.left() + TextLeft, top + line * bodyMetrics.lineSpacing(),
                                      width, bodyMetrics.lineSpacing())),
                          leading, shown.at(line));

    // A hairline between rows.
    painter->setPen(c.rule);
    // bottom() still lies inside this row, so the fill of the next row does not cover the line.
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}

#include "moc_PushesCellDelegate.cpp"
