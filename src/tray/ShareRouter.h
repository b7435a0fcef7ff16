#pragma once

#include "DragZoneView.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QuickSendForm;
class QuickSendPanel;
class SessionState;

// Puts shared content into the panel's form: files, links, text and images dropped on the
// panel or the main window, and what `lumrik send` hands over. The panel opens first when it
// is closed; signed out nothing opens and the content is refused.
class ShareRouter : public QObject
{
    Q_OBJECT
public:
    enum class Kind { File, URL, Text, MissingFile };
    struct Item {
        Kind kind = Kind::Text;
        QString value;
    };
    enum class Outcome { Routed, SignedOut, NoSuchFile };
    struct Result {
        Outcome outcome = Outcome::Routed;
        QString path; // NoSuchFile
    };

    // The panel is made on first use; `panel` hands it over.
    ShareRouter(const SessionState &session, std::function<QuickSendPanel *()> panel,
                QObject *parent = nullptr);

    // An existing regular file named by an absolute path or a file address, an http, https or
    // mailto address, a path that is missing, or text. A relative name is never looked up
    // here: the command line made those of the caller's folder absolute.
    static Item classify(const QString &argument);
    // Whether text is written as a path: a file address, an absolute path, or one starting
    // with "./" or "../". Other text with a slash ("moved to 3/4") is text.
    static bool looksLikePath(const QString &text);
    // The items of `lumrik send`: several words of text go as one text; otherwise the last
    // item is sent (the form holds one file or link). textOnly: standard input.
    Result shareArguments(const QStringList &arguments, bool textOnly = false);

    bool didDropFile(const QUrl &url);
    bool didDropImage(const QImage &image, const QString &name);
    bool didDropURL(const QString &url, const QString &title);
    bool didDropText(const QString &text);
    // The handlers of a drop zone that routes here.
    DragZoneView::Handlers dropHandlers();

private:
    // The form of the open panel, or null when signed out.
    QuickSendForm *openForm();
    void select(QuickSendForm *form, int tab, const char *kind);

    const SessionState &session;
    std::function<QuickSendPanel *()> panel;
};
