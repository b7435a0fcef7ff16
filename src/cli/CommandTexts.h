#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class DeviceIndex;
struct Alert;
class PushModel;

// What the scripting commands print: one line of tab-separated fields, or one compact JSON
// object a line.
namespace CommandTexts {

// "device", "contact", "grant", "subscription", "channel".
QString kindName(int recordKind);
// Text from elsewhere made safe for a terminal: every C0 and C1 control character and DEL
// becomes U+FFFD, so a pushed note cannot set the clipboard, retitle the window or erase lines.
QString visible(QString text);
// Fields joined by tabs; tabs and line breaks inside a field become spaces, other control
// characters U+FFFD.
QString line(const QStringList &fields);
QString jsonLine(const QJsonObject &object);

// A push as the pushes list shows it: target text and age at `now` (seconds since the epoch).
struct PushRow {
    QString target;
    QString age;
    QString title;
    QString body;
};
PushRow rowOf(const PushModel &push, const DeviceIndex &records, const QString &userIden,
              double now);
// iden, type, age, target, title, body (a link's address when it has no body).
QString pushLine(const PushModel &push, const PushRow &row);
QJsonObject pushJson(const PushModel &push, const PushRow &row);

// A mirrored phone notification: application, title, body.
QString mirrorLine(const QJsonObject &mirror);
QJsonObject mirrorJson(const QJsonObject &mirror);

// An alert on one line: "lumrik: message: informative text".
QString alertLine(const Alert &alert);

} // namespace CommandTexts
