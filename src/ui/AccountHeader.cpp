/*
 * Lays out the account picture beside three lines of text: name, address and connection state. The
 * account lines change only when reload reads the preferences again, and the connection line only
 * through setConnected; nothing here watches for changes. The constructor calls both, so a new
 * header is filled in and shows as not connected.
 */
#include "AccountHeader.h"

#include "Preferences.h"
#include "UserPictureDataTransformer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int PictureSize = 40;

} // namespace

AccountHeader::AccountHeader(const Preferences &preferences, QWidget *parent)
    : QWidget(parent), prefs(preferences), picture(new QLabel(this)), name(new QLabel(this)),
      email(new QLabel(this)), connection(new QLabel(this))
{
    setObjectName(QStringLiteral("accountHeader"));
    picture->setFixedSize(PictureSize, PictureSize);
    // Whatever size the stored picture has, it is stretched to fill the fixed 40 by 40 square.
    picture->setScaledContents(true);
    picture->setAccessibleName(tr("Account picture"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // Plain text shows a name containing markup literally. The ignored width and zero minimum keep
    // a long name or address from widening the window; it is cut off instead.
    for (QLabel *label : {name, email, connection}) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QFont small = email->font();
    // A font sized in pixels reports a point size of -1, which must not be scaled, so it keeps its
    // size. A 10 point font becomes 9 points.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.9);
    email->setFont(small);
    connection->setFont(small);
    QPalette muted = email->palette();
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    email->setPalette(muted);

    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(name);
    text->addWidget(email);
    text->addWidget(connection);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 8, 8);
    layout->setSpacing(10);
    layout->addWidget(picture, 0, Qt::AlignVCenter);
    layout->addLayout(text, 1);
    setConnected(false);
    reload();
}

void AccountHeader::reload()
{
    name->setText(prefs.userName());
    email->setText(prefs.userEmail());
    picture->setPixmap(
        QPixmap::fromImage(UserPictureDataTransformer::transformedValue(prefs.userPicture())));
}

void AccountHeader::setConnected(bool connected)
{
    connection->setText(connected ? tr("● Connected") : tr("○ Not connected"));
    // Both colours are worked out again from the label's palette at each call, so a theme change
    // shows in the green only at the next call. Lightness runs from 0 to 255, and a window below
    // 128 counts as dark.
    QPalette palette = connection->palette();
    // A green that keeps its contrast on the window, light or dark.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    const QColor green = dark ? QColor(0x5c, 0xd6, 0x8a) : QColor(0x2e, 0x8b, 0x57);
    palette.setColor(QPalette::WindowText,
                     connected ? green : palette.color(QPalette::PlaceholderText));
    connection->setPalette(palette);
}

QString AccountHeader::nameText() const
{
    return name->text();
}

QString AccountHeader::emailText() const
{
    return email->text();
}

QString AccountHeader::connectionText() const
{
    // Drops the mark and the space after it: "● Connected" gives "Connected". Translations must
    // keep this two-character start, or the text returned here loses letters.
    return connection->text().mid(2);
}

#include "moc_AccountHeader.cpp"
