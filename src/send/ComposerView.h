#pragma once

#include "ComposerFields.h"

#include <QIcon>

class ComposerPages;
class PushComposer;
class QComboBox;
class QPushButton;
class QWidget;

// The front end of a push composer: its pages, whose fields both forms read and fill alike,
// and the few things the panel's quick-send form and the send window do differently.
class ComposerView
{
public:
    // The pages belong to the front end's widgets.
    explicit ComposerView(ComposerPages *pages) : stack(pages) {}
    virtual ~ComposerView() = default;

    ComposerPages *pages() const { return stack; }

    ComposerFields fields() const;
    void setFileName(const QString &name);
    void setNoteTitle(const QString &text);
    void setNoteBody(const QString &text);
    void setLinkTitle(const QString &text);
    void setLinkURL(const QString &text);
    // Empties every field and the list (the target and the kind stay).
    void clearFields();
    // The chosen file's icon, or a null icon for "no file".
    void showFileIcon(const QIcon &icon);
    void showCapture(bool hasCapture);
    bool hideWhileCapturing() const;

    // After a push has gone or an upload has started.
    virtual void closeAfterSending() = 0;
    // Before a capture when the hide check box is on, and after a capture.
    virtual void getOutOfTheWay() = 0;
    virtual void comeBack() = 0;
    // After the file chooser of a double click has closed.
    virtual void afterChoosingFile() {}

    // Alerts are window-modal on this widget.
    virtual QWidget *alertParent() = 0;

protected:
    // Lists the composer's targets in the chooser, without reporting a choice, and enables
    // sending when the composer can send.
    static void listTargets(QComboBox *targets, QPushButton *send, const PushComposer &logic);

    ComposerPages *const stack;
};
