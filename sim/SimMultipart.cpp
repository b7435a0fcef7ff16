#include "SimMultipart.h"

namespace {

// Reads a quoted-string starting at `pos` (at the opening quote); a backslash quotes the next
// byte. Returns the position after the closing quote, or -1.
qsizetype readQuoted(const QByteArray &text, qsizetype pos, QByteArray *value)
{
    if (pos >= text.size() || text.at(pos) != '"')
        return -1;
    for (++pos; pos < text.size(); ++pos) {
        const char c = text.at(pos);
        if (c == '\\' && pos + 1 < text.size()) {
            value->append(text.at(++pos));
        } else if (c == '"') {
            return pos + 1;
        } else {
            value->append(c);
        }
    }
    return -1;
}

} // namespace

QByteArray SimMultipart::boundaryOf(const QByteArray &contentType)
{
    const QByteArray prefix = "multipart/form-data; boundary=";
    if (!contentType.startsWith(prefix))
        return QByteArray();
    return contentType.mid(prefix.size());
}

bool SimMultipart::fail(const QString &reason)
{
    m_error = reason;
    m_parts.clear();
    return false;
}

bool SimMultipart::parse(const QByteArray &body, const QByteArray &boundary)
{
    m_parts.clear();
    m_error.clear();
    if (boundary.isEmpty())
        return fail(QStringLiteral("missing boundary"));
    const QByteArray open = "--" + boundary + "\r\n";
    const QByteArray next = "\r\n--" + boundary + "\r\n";
    const QByteArray close = "\r\n--" + boundary + "--\r\n";
    if (!body.startsWith(open))
        return fail(QStringLiteral("body does not start with the boundary line"));
    if (!body.endsWith(close))
        return fail(QStringLiteral("body does not end with the closing delimiter"));

    const qsizetype end = body.size() - close.size();
    qsizetype pos = open.size();
    while (true) {
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0 || headEnd > end)
            return fail(QStringLiteral("part without a header end"));
        Part part;
        if (!parseHeaders(body.mid(pos, headEnd - pos), &part))
            return false;
        part.offset = headEnd + 4;
        // The file part is the last one; its bytes may hold anything but the delimiter.
        qsizetype partEnd = body.indexOf(next, part.offset);
        const bool last = partEnd < 0 || partEnd >= end;
        if (last)
            partEnd = end;
        if (partEnd < part.offset)
            return fail(QStringLiteral("part overlaps the closing delimiter"));
        part.length = partEnd - part.offset;
        m_parts.append(part);
        if (last)
            break;
        pos = partEnd + next.size();
    }
    return true;
}

bool SimMultipart::parseHeaders(const QByteArray &head, Part *part)
{
    const QList<QByteArray> lines = head.split('\n');
    bool disposition = false;
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r'))
                return fail(QStringLiteral("header line without CR LF"));
            line.chop(1);
        }
        if (line.contains('\r'))
            return fail(QStringLiteral("stray CR in a part header"));
        const QByteArray dispositionPrefix = "Content-Disposition: form-data; name=";
        const QByteArray typePrefix = "Content-Type: ";
        if (line.startsWith(dispositionPrefix)) {
            if (disposition)
                return fail(QStringLiteral("two Content-Disposition lines"));
            disposition = true;
            QByteArray name;
            qsizetype pos = readQuoted(line, dispositionPrefix.size(), &name);
            if (pos < 0)
                return fail(QStringLiteral("unterminated name"));
            part->name = QString::fromUtf8(name);
            if (pos < line.size()) {
                const QByteArray filePrefix = "; filename=";
                if (line.mid(pos, filePrefix.size()) != filePrefix)
                    return fail(QStringLiteral("unexpected text after the name"));
                QByteArray fileName;
                pos = readQuoted(line, pos + filePrefix.size(), &fileName);
                if (pos != line.size())
                    return fail(QStringLiteral("malformed filename"));
                part->fileName = QString::fromUtf8(fileName);
                if (part->fileName.isNull())
                    part->fileName = QLatin1String("");
            }
        } else if (line.startsWith(typePrefix)) {
            if (!part->contentType.isNull())
                return fail(QStringLiteral("two Content-Type lines"));
            part->contentType = line.mid(typePrefix.size());
        } else {
            return fail(QStringLiteral("unexpected part header: %1").arg(QString::fromUtf8(line)));
        }
    }
    if (!disposition)
        return fail(QStringLiteral("part without Content-Disposition"));
    return true;
}
