/*
 * Sorts shared content into files, links, images and text and puts it into the matching tab of the
 * panel's form. Command-line items go through classify and shareArguments, while drops come in
 * through the handlers built by dropHandlers; both end in the didDrop methods. Each of these gets
 * the form from openForm, which opens the panel, then fills the fields and selects the tab last. A
 * null form means the content is refused, and the method returns false.
 */
#include "ShareRouter.h"

#include "PanelLog.h"
#include "PushComposer.h"
#include "QuickSendForm.h"
#include "QuickSendPanel.h"
#include "SessionState.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

ShareRouter::ShareRouter(const SessionState &s, std::function<QuickSendPanel *()> p,
                         QObject *parent)
    : QObject(parent), session(s), panel(std::move(p))
{}

// The tests run from most to least specific, and what matches none of them is text. "notes.txt" is
// relative, has no scheme and no path prefix, so it is text; "./notes.txt" counts as missing even
// if such a file exists, because a relative name is not looked up.
ShareRouter::Item ShareRouter::classify(const QString &argument)
{
    const QUrl url(argument, QUrl::StrictMode);
    const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
    const QFileInfo file(path);
    if (file.isAbsolute() && file.isFile())
        return {Kind::File, file.absoluteFilePath()};
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.isRelative() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto")))
        return {Kind::URL, argument};
    // Text of several lines that happens to start with a slash is not a path. An existing
    // directory is not missing either, so "/tmp" falls through to text.
    if (looksLikePath(argument) && !argument.contains(QLatin1Char('\n')) &&
        !(file.isAbsolute() && file.exists()))
        return {Kind::MissingFile, path};
    return {Kind::Text, argument};
}

bool ShareRouter::looksLikePath(const QString &text)
{
    return text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("./")) ||
           text.startsWith(QLatin1String("../"));
}

// One missing file stops the whole call before anything is routed, and it is reported even when
// signed out, since the session is checked only after the loop.
ShareRouter::Result ShareRouter::shareArguments(const QStringList &arguments, bool textOnly)
{
    QList<Item> items;
    for (const QString &argument : arguments) {
        const Item item = textOnly ? Item{Kind::Text, argument} : classify(argument);
        if (item.kind == Kind::MissingFile)
            return {Outcome::NoSuchFile, item.value};
        items.append(item);
    }
    // With no arguments the default result, Routed, is returned and the panel is left alone.
    if (items.isEmpty())
        return {};
    if (session.signedOut())
        return {Outcome::SignedOut, QString()};
    const bool allText = std::all_of(items.cbegin(), items.cend(),
                                     [](const Item &item) { return item.kind == Kind::Text; });
    // The original arguments are joined, so "moved", "to", "3/4" become the single note "moved to
    // 3/4". With textOnly every item is text and always ends here.
    if (allText) {
        didDropText(arguments.join(QLatin1Char(' ')));
        return {};
    }
    // Reached with at least one file or link among the items. "see" followed by an existing
    // "/tmp/a.txt" sends the file alone; in the other order only the word "see" is sent. A missing
    // file cannot occur here, as the loop has already returned.
    const Item &last = items.constLast();
    if (last.kind == Kind::File)
        didDropFile(QUrl::fromLocalFile(last.value));
    else if (last.kind == Kind::URL)
        didDropURL(last.value, QString());
    else
        didDropText(last.value);
    return {};
}

QuickSendForm *ShareRouter::openForm()
{
    // Tested before the panel function is called, so a signed-out share does not cause the panel
    // to be made.
    if (session.signedOut())
        return nullptr;
    QuickSendPanel *target = panel ? panel() : nullptr;
    if (!target)
        return nullptr;
    target->setHasActivePanel(true);
    return target->form();
}

void ShareRouter::select(QuickSendForm *form, int tab, const char *kind)
{
    form->setSelectedTab(tab);
    // The content itself stays out of the log.
    qCInfo(lcPanel).nospace().noquote()
        << "routed " << kind << " to the " << PushComposer::kindOf(tab) << " tab";
}

// The lambdas keep a plain pointer to this router, so it must outlive their use. Their result
// tells the drop zone whether the content was taken.
DragZoneView::Handlers ShareRouter::dropHandlers()
{
    DragZoneView::Handlers handlers;
    handlers.file = [this](const QUrl &url) {
        return didDropFile(url);
    };
    handlers.image = [this](const QImage &image, const QString &name) {
        return didDropImage(image, name);
    };
    handlers.link = [this](const QString &url, const QString &title) {
        return didDropURL(url, title);
    };
    handlers.text = [this](const QString &text) {
        return didDropText(text);
    };
    return handlers;
}

bool ShareRouter::didDropFile(const QUrl &url)
{
    QuickSendForm *form = openForm();
    if (!form)
        return false;
    form->setFileName(url.fileName());
    form->setFileURL(url);
    select(form, PushComposer::File, "a file");
    return true;
}

bool ShareRouter::didDropImage(const QImage &image, const QString &name)
{
    // openForm makes the same test, but asking first spares the PNG encoding of an image that
    // would be refused.
    if (session.signedOut())
        return false;
    // Encoded before the panel opens, as it would be taken from the drag.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QuickSendForm *form = openForm();
    if (!form)
        return false;
    // A dropped image has no file to point to, so its bytes go to the form with their type and
    // name, yet on the same tab as a file.
    form->setFileData(png, QStringLiteral("image/png"), name);
    select(form, PushComposer::File, "an image");
    return true;
}

// The title is set along with the address even when there is none, as for a link coming from
// shareArguments.
bool ShareRouter::didDropURL(const QString &url, const QString &title)
{
    QuickSendForm *form = openForm();
    if (!form)
        return false;
    form->setLinkTitle(title);
    form->setLinkURL(url);
    select(form, PushComposer::Link, "a link");
    return true;
}

bool ShareRouter::didDropText(const QString &text)
{
    QuickSendForm *form = openForm();
    if (!form)
        return false;
    form->setNoteBody(text);
    select(form, PushComposer::Note, "text");
    return true;
}

#include "moc_ShareRouter.cpp"
