#include "PushesCellDelegate.h"

#include "MainImages.h"
#include "PushesListModel.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int Margin = 8;
constexpr int TextLeft = Margin + PushesCellDelegate::IconSize + 10;
constexpr int LineHeight = 18;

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
    painter->save();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    if (selected)
        painter->fillRect(r, selectionColor());
    else
        painter->fillRect(r, palette.base());
    // On the light selection the text stays dark whatever the theme.
    const QColor text = selected ? QColor(0x1d, 0x22, 0x29) : palette.color(QPalette::Text);
    const QColor muted =
        selected ? QColor(0x5c, 0x66, 0x73) : palette.color(QPalette::PlaceholderText);

    const QString icon = index.data(PushesListModel::IconNameRole).toString();
    if (!icon.isEmpty())
        painter->drawPixmap(
            r.left() + Margin, r.top() + 10,
            MainImages::pixmap(icon, IconSize, painter->device()->devicePixelRatioF()));

    const int right = r.right() - Margin;
    const QFont small = scaled(option.font, 0.9);
    const QFontMetrics smallMetrics(small);
    // The age, fitted to its text and right-aligned; the target text takes what is left.
    const QString age = index.data(PushesListModel::AgeRole).toString();
    const int ageWidth = smallMetrics.horizontalAdvance(age);
    painter->setFont(small);
    painter->setPen(muted);
    const QRect ageRect(right - ageWidth, r.top() + 6, ageWidth, LineHeight);
    painter->drawText(ageRect, Qt::AlignRight | Qt::AlignVCenter, age);
    const QRect targetRect(r.left() + TextLeft, r.top() + 6,
                           ageRect.left() - 8 - (r.left() + TextLeft), LineHeight);
    painter->drawText(targetRect, Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(index.data(PushesListModel::TargetRole).toString(),
                                              Qt::ElideRight, targetRect.width()));

    const int width = right - (r.left() + TextLeft);
    const QFont titleFont = scaled(option.font, 1.0, true);
    painter->setFont(titleFont);
    painter->setPen(text);
    const QRect titleRect(r.left() + TextLeft, r.top() + 24, width, LineHeight);
    painter->drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(index.data(PushesListModel::TitleRole).toString(),
                                           Qt::ElideRight, width));

    const bool hasExtra = index.data(PushesListModel::HasExtraRole).toBool();
    painter->setFont(option.font);
    const QFontMetrics bodyMetrics(option.font);
    if (hasExtra) {
        painter->setPen(selected ? QColor(0x1f, 0x5f, 0xa8) : palette.color(QPalette::Link));
        const QRect extraRect(r.left() + TextLeft, r.top() + BodyTop, width, LineHeight);
        painter->drawText(extraRect, Qt::AlignLeft | Qt::AlignVCenter,
                          bodyMetrics.elidedText(index.data(PushesListModel::ExtraRole).toString(),
                                                 Qt::ElideMiddle, width));
    }
    // The body: as many whole lines as fit above the row's bottom margin.
    painter->setPen(muted);
    const int top = r.top() + bodyTop(hasExtra);
    const int lines = qMax(1, (r.bottom() - 4 - top) / bodyMetrics.lineSpacing());
    // Two lines never need more than the first few hundred characters.
    QString rest = index.data(PushesListModel::BodyRole).toString().left(400).simplified();
    QStringList shown;
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        if (line == lines - 1) {
            shown.append(bodyMetrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Break at the last space that fits.
        int fit = rest.size();
        while (fit > 0 && bodyMetrics.horizontalAdvance(rest.left(fit)) > width) {
            const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), fit - 1);
            fit = space > 0 ? int(space) : fit - 1;
        }
        if (fit <= 0)
            fit = 1;
        shown.append(rest.left(fit));
        rest = rest.mid(fit).trimmed();
    }
    for (int line = 0; line < shown.size(); ++line)
        painter->drawText(QRect(r.left() + TextLeft, top + line * bodyMetrics.lineSpacing(), width,
                                bodyMetrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter, shown.at(line));

    // A hairline between rows.
    painter->setPen(selected ? selectionColor().darker(110) : palette.color(QPalette::Midlight));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}
