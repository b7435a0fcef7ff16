#pragma once

#include <QString>
#include <QUrl>

// What the send window is opened with when content is shared: a file, a link or a text, and
// the page of the send window that shows it.
struct ShareRequest {
    enum class Page { Note = 0, Link = 1, File = 3 };

    Page page = Page::Note;
    QUrl file;
    QString url;
    QString title;
    QString text;
};
