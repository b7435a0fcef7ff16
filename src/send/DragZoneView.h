#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class DragZoneDelegate;
class QMimeData;

// An invisible area of a form that takes dragged images, files, links and text and hands each
// to its delegate as one typed call; a double click asks the delegate to choose a file. When a
// drag carries several kinds, the first of DragType's order that is allowed wins.
class DragZoneView : public QWidget
{
    Q_OBJECT
public:
    enum DragType { Image, Files, Link, Text };

    explicit DragZoneView(QWidget *parent = nullptr);

    // The delegate must also be a QObject; it is held weakly.
    void setDelegate(DragZoneDelegate *delegate);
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
    // Hands the data to the delegate; false when the drop is refused.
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
    DragZoneDelegate *currentDelegate() const;

    bool text = true;
    bool files = true;
    bool links = true;
    QList<DragType> myDragTypes;
    QPointer<QObject> delegateObject;
    DragZoneDelegate *delegate = nullptr;
};
