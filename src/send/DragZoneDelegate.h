#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// Receives what is dropped on a drop zone. Each operation is optional: it returns true when
// this delegate takes that kind; the default returns false and the drop is refused.
class DragZoneDelegate
{
public:
    virtual ~DragZoneDelegate() = default;
    virtual bool didDropFile(const QUrl &) { return false; }
    virtual bool didDropImage(const QImage &, const QString &) { return false; }
    virtual bool didDropURL(const QString &, const QString &) { return false; }
    virtual bool didDropText(const QString &) { return false; }
    virtual bool onDoubleClick() { return false; }
};
