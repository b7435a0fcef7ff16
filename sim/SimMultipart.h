#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A strict reader of multipart/form-data bodies: every delimiter, header line and the closing
// delimiter must be exactly where the format puts them. Parts keep their order.
class SimMultipart
{
public:
    struct Part {
        QString name;
        QString fileName; // null when the part has no filename parameter
        QByteArray contentType;
        // Where the part's bytes lie inside the body (kept shared, not copied).
        qsizetype offset = 0;
        qsizetype length = 0;
    };

    // The boundary of a "multipart/form-data; boundary=..." header; empty when it is not one.
    static QByteArray boundaryOf(const QByteArray &contentType);

    // False with a reason when the body breaks the format.
    bool parse(const QByteArray &body, const QByteArray &boundary);
    const QList<Part> &parts() const { return m_parts; }
    const QString &error() const { return m_error; }

private:
    bool fail(const QString &reason);
    bool parseHeaders(const QByteArray &head, Part *part);

    QList<Part> m_parts;
    QString m_error;
};
