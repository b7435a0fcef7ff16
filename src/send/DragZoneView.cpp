#include "DragZoneView.h"

#include <QDateTime>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>

namespace {

const QString kMozUrl = QStringLiteral("text/x-moz-url");

// A file drag: a URI list whose URLs are all local files.
bool offersFiles(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return false;
    return std::all_of(urls.cbegin(), urls.cend(),
                       [](const QUrl &url) { return url.isLocalFile(); });
}

// The dropped files that are regular files (folders and other things left out).
QList<QUrl> regularFiles(const QMimeData *data)
{
    QList<QUrl> result;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            result.append(url);
    return result;
}

bool offersLink(const QMimeData *data)
{
    return data->hasFormat(kMozUrl) || data->hasUrls();
}

// text/x-moz-url is "URL\nTitle", usually in UTF-16.
QStringList mozUrlLines(const QByteArray &bytes)
{
    QString text;
    if (bytes.size() % 2 == 0 && bytes.contains('\0'))
        text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                  bytes.size() / 2);
    else
        text = QString::fromUtf8(bytes);
    text.remove(QChar(0));
    return text.split(QLatin1Char('\n'));
}

} // namespace

DragZoneView::DragZoneView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    updateDragTypes();
}

void DragZoneView::setHandlers(QObject *newContext, Handlers newHandlers)
{
    context = newContext;
    handlers = std::move(newHandlers);
    updateDragTypes();
}

void DragZoneView::setAllowsFiles(bool allows)
{
    files = allows;
    updateDragTypes();
}

void DragZoneView::setAllowsLinks(bool allows)
{
    links = allows;
    updateDragTypes();
}

void DragZoneView::setAllowsText(bool allows)
{
    text = allows;
    updateDragTypes();
}

void DragZoneView::updateDragTypes()
{
    myDragTypes.clear();
    if (files)
        myDragTypes << Image << Files;
    if (links)
        myDragTypes << Link;
    if (text)
        myDragTypes << Text;
    // Without handlers the view takes no drags.
    setAcceptDrops(hasHandlers() && !myDragTypes.isEmpty());
}

int DragZoneView::firstOfferedType(const QMimeData *data) const
{
    if (!data)
        return -1;
    for (DragType type : myDragTypes) {
        const bool offered = type == Image   ? data->hasImage()
                             : type == Files ? offersFiles(data)
                             : type == Link  ? offersLink(data)
                                             : data->hasText();
        if (offered)
            return type;
    }
    return -1;
}

bool DragZoneView::offersCopy(const QMimeData *data) const
{
    const int type = firstOfferedType(data);
    if (type < 0)
        return false;
    // Exactly one regular file: no folders, not several files.
    if (type == Files)
        return data->urls().size() == 1 && regularFiles(data).size() == 1;
    return true;
}

bool DragZoneView::performDrop(const QMimeData *data)
{
    if (!hasHandlers())
        return false;
    switch (firstOfferedType(data)) {
    case Files: {
        const QList<QUrl> urls = regularFiles(data);
        return data->urls().size() == 1 && urls.size() == 1 && handlers.file &&
               handlers.file(urls.first());
    }
    case Image: {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        return !image.isNull() && handlers.image && handlers.image(image, imageName());
    }
    case Link: {
        QString url;
        QString title;
        if (data->hasFormat(kMozUrl)) {
            const QStringList lines = mozUrlLines(data->data(kMozUrl));
            url = lines.value(0).trimmed();
            title = lines.value(1).trimmed();
        } else if (data->hasUrls()) {
            url = data->urls().first().toString();
            title = QLatin1String("");
        }
        if (url.isEmpty()) {
            url = data->text();
            title = QLatin1String("");
        }
        return handlers.link && handlers.link(url, title);
    }
    case Text:
        return handlers.text && handlers.text(data->text());
    default:
        return false;
    }
}

QString DragZoneView::imageName()
{
    return QStringLiteral("%1-%2.png")
        .arg(QStringLiteral("Lumrik"),
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
}

void DragZoneView::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void DragZoneView::dragMoveEvent(QDragMoveEvent *event)
{
    if ((event->possibleActions() & Qt::CopyAction) && offersCopy(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DragZoneView::dropEvent(QDropEvent *event)
{
    if (performDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DragZoneView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (hasHandlers() && handlers.doubleClick)
        handlers.doubleClick();
    event->accept();
}

#include "moc_DragZoneView.cpp"
