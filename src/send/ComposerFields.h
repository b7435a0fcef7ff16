#pragma once

#include <QString>
#include <QStringList>

// What the user typed into a send form, read when sending.
struct ComposerFields {
    QString noteTitle;
    QString noteBody;
    QString linkTitle;
    QString linkUrl;
    QString listTitle;
    QStringList listItems; // always ends with the empty row
    QString addressName;
    QString address;
    QString fileName; // the panel's file title, the send window's file name
};
