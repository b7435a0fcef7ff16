#pragma once

#include "ComposerFields.h"

#include <QIcon>

class QWidget;

// The front end of a push composer: its fields and the few things the panel's quick-send form
// and the send window do differently.
class ComposerView
{
public:
    virtual ~ComposerView() = default;

    virtual ComposerFields fields() const = 0;
    virtual void setFileName(const QString &name) = 0;
    // Empties every field and the list (the target and the kind stay).
    virtual void clearFields() = 0;
    // The chosen file's icon, or a null icon for "no file".
    virtual void showFileIcon(const QIcon &icon) = 0;
    virtual void showCapture(bool hasCapture) = 0;
    virtual bool hideWhileCapturing() const = 0;

    // After a push has gone or an upload has started.
    virtual void closeAfterSending() = 0;
    // Before a capture when the hide check box is on, and after a capture.
    virtual void getOutOfTheWay() = 0;
    virtual void comeBack() = 0;
    // After the file chooser of a double click has closed.
    virtual void afterChoosingFile() {}

    // Alerts are window-modal on this widget.
    virtual QWidget *alertParent() = 0;
};
