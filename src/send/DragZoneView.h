#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QMimeData;

// An invisible area of a form that takes dragged images, files, links and text and hands each
// to its handler as one typed call; a double click asks for a file to be chosen. When a drag
// carries several kinds, the first of DragType's order that is allowed wins.
class DragZoneView : public QWidget
{
    Q_OBJECT
public:
    enum DragType { Image, Files, Link, Text };

    // What the zone does with each kind. A kind without a handler is refused, and so is a
    // drop whose handler answers false.
    struct Handlers {
        std::function<bool(const QUrl &file)> file;
        std::function<bool(const QImage &image, const QString &name)> image;
        std::function<bool(const QString &url, const QString &title)> link;
        std::function<bool(const QString &text)> text;
        std::function<void()> doubleClick;
    };

    explicit DragZoneView(QWidget *parent = nullptr);

    // The handlers run while `context` lives; without a context the zone takes no drags.
    void setHandlers(QObject *context, Handlers handlers);
    void setAllowsFiles(bool allows);
    void setAllowsLinks(bool allows);
    void setAllowsText(bool allows);
    bool allowsFiles() const { return files; }
    bool allowsLinks() const { return links; }
    bool allowsText() const { return text; }
    QList<DragType> dragTypes() const { return myDragTypes; }

    // The first accepted type the data offers, or -1.
    int firstOfferedType(const QMimeData *data) const;
    // Whether hovering with this data offers the copy operation.
    bool offersCopy(const QMimeData *data) const;
    // Hands the data to its handler; false when the drop is refused.
    bool performDrop(const QMimeData *data);

    // "Lumrik-yyyyMMddHHmmss.png" for the current local time.
    static QString imageName();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateDragTypes();
    bool hasHandlers() const { return !context.isNull(); }

    bool text = true;
    bool files = true;
    bool links = true;
    QList<DragType> myDragTypes;
    QPointer<QObject> context;
    Handlers handlers;
};
