#include "PushFixture.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace {

const char *const Words[] = {
    "meeting", "tomorrow", "dinner",      "café",     "photos",   "holiday",  "invoice", "Zürich",
    "package", "delivery", "report",      "draft",    "birthday", "party",    "train",   "ticket",
    "garden",  "weekend",  "recipe",      "pasta",    "music",    "concert",  "flight",  "hotel",
    "address", "office",   "project",     "deadline", "coffee",   "morning",  "evening", "book",
    "library", "doctor",   "appointment", "school",   "homework", "football", "match",   "score",
    "Straße",  "naïve",    "résumé",      "Москва",   "東京",     "phone",    "charger", "link",
    "article", "video",    "summary",     "notes",    "budget",   "market",   "bread",   "cheese",
};
constexpr int WordCount = sizeof(Words) / sizeof(Words[0]);

QString sentence(QRandomGenerator &random, int minWords, int maxWords)
{
    const int n = minWords + int(random.bounded(maxWords - minWords + 1));
    QString text;
    for (int i = 0; i < n; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += QString::fromUtf8(Words[random.bounded(WordCount)]);
    }
    return text;
}

} // namespace

QString PushFixture::contactEmail(int index)
{
    return QStringLiteral("friend%1@example.com").arg(index);
}

QList<QJsonObject> PushFixture::pushes(int count)
{
    QRandomGenerator random(42);
    QList<QJsonObject> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        QJsonObject o;
        const double created = FirstCreated + i * 37.25 + random.bounded(10);
        o.insert(QStringLiteral("iden"), QStringLiteral("ujpah%1").arg(i, 8, 36, QLatin1Char('0')));
        o.insert(QStringLiteral("active"), true);
        o.insert(QStringLiteral("created"), created);
        o.insert(QStringLiteral("modified"), created + 0.5);
        o.insert(QStringLiteral("dismissed"), random.bounded(3) == 0);
        o.insert(QStringLiteral("owner_iden"), QStringLiteral("ujpah"));
        o.insert(QStringLiteral("sender_iden"), QStringLiteral("ujsender"));
        const int contact = int(random.bounded(ContactCount));
        o.insert(QStringLiteral("sender_email"), contactEmail(contact));
        o.insert(QStringLiteral("sender_email_normalized"), contactEmail(contact));
        o.insert(QStringLiteral("sender_name"), QStringLiteral("Friend %1").arg(contact));
        o.insert(QStringLiteral("receiver_iden"), QStringLiteral("ujpah"));
        o.insert(QStringLiteral("receiver_email"), QStringLiteral("me@example.com"));
        o.insert(QStringLiteral("receiver_email_normalized"), QStringLiteral("me@example.com"));
        if (random.bounded(2))
            o.insert(QStringLiteral("target_device_iden"),
                     QStringLiteral("ujdevice%1").arg(random.bounded(5)));
        const int kind = int(random.bounded(10));
        if (kind < 6) {
            o.insert(QStringLiteral("type"), QStringLiteral("note"));
            o.insert(QStringLiteral("title"), sentence(random, 1, 4));
            o.insert(QStringLiteral("body"), sentence(random, 4, 20));
        } else if (kind < 8) {
            o.insert(QStringLiteral("type"), QStringLiteral("link"));
            o.insert(QStringLiteral("title"), sentence(random, 2, 5));
            o.insert(QStringLiteral("url"), QStringLiteral("https://example.com/a/%1").arg(i));
        } else if (kind < 9) {
            o.insert(QStringLiteral("type"), QStringLiteral("file"));
            o.insert(QStringLiteral("file_name"), QStringLiteral("IMG_%1.jpg").arg(i));
            o.insert(QStringLiteral("file_type"), QStringLiteral("image/jpeg"));
            o.insert(QStringLiteral("file_url"),
                     QStringLiteral("https://files.example.com/%1").arg(i));
        } else {
            o.insert(QStringLiteral("type"), QStringLiteral("list"));
            o.insert(QStringLiteral("title"), sentence(random, 1, 3));
            QJsonArray items;
            for (int k = 0; k < 4; ++k)
                items.append(QJsonObject{{QStringLiteral("text"), sentence(random, 1, 2)},
                                         {QStringLiteral("checked"), k % 2 == 0}});
            o.insert(QStringLiteral("items"), items);
        }
        out.append(o);
    }
    return out;
}
