#include "SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Password managers mark what they copy so that clipboard histories leave it alone.
bool isMarkedSecret(const QMimeData &data)
{
    const QString hint = QStringLiteral("x-kde-passwordManagerHint");
    return data.hasFormat(hint) && data.data(hint).trimmed() == "secret";
}

} // namespace

SystemClipboard::SystemClipboard(QObject *parent)
    : QObject(parent), clipboard(QGuiApplication::clipboard())
{
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            contentsChanged();
    });
}

QString SystemClipboard::plainText() const
{
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText() || isMarkedSecret(*data))
        return QString();
    return data->text();
}

qint64 SystemClipboard::writePlainText(const QString &text)
{
    ++count; // the declaration of new contents
    ownText = text;
    ownChangePending = true;
    writing = true;
    clipboard->setText(text, QClipboard::Clipboard);
    writing = false;
    return count;
}

void SystemClipboard::contentsChanged()
{
    if (writing) {
        ownChangePending = false;
        return;
    }
    if (ownChangePending) {
        ownChangePending = false;
        // A late report of our own write, not a copy by the user.
        if (clipboard->ownsClipboard() && plainText() == ownText)
            return;
    }
    ++count;
    emit counted();
}

void SystemClipboard::watchChanges(QObject *context, std::function<void()> handler)
{
    connect(this, &SystemClipboard::counted, context, std::move(handler));
}

void SystemClipboard::copyPlainText(const QString &text)
{
    if (QClipboard *board = QGuiApplication::clipboard())
        board->setText(text);
}

#include "moc_SystemClipboard.cpp"
