#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

void install(QCoreApplication &app, const QLocale &locale)
{
    // English underneath: the plural forms for C, English and languages without a file. The
    // last installed is asked first.
    auto *english = new QTranslator(&app);
    if (english->load(QStringLiteral(":/i18n/lumrik_en.qm")))
        QCoreApplication::installTranslator(english);
    // Each is tried against the locale's languages in order ("fr_CA", "fr", …).
    auto *own = new QTranslator(&app);
    if (own->load(locale, QStringLiteral("lumrik"), QStringLiteral("_"),
                  QStringLiteral(":/i18n")) &&
        own->filePath() != english->filePath())
        QCoreApplication::installTranslator(own);
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}

QString text(Wording wording, const char *context, const char *text, int n)
{
    if (wording == Wording::User)
        return QCoreApplication::translate(context, text, nullptr, n);
    // Not installed: the English plurals without touching what the application shows.
    static const QTranslator *const english = [] {
        auto *t = new QTranslator;
        if (!t->load(QStringLiteral(":/i18n/lumrik_en.qm")))
            qWarning("the English plural forms are missing");
        return t;
    }();
    QString out = english->translate(context, text, nullptr, n);
    if (out.isEmpty())
        out = QString::fromUtf8(text);
    if (n >= 0)
        out.replace(QLatin1String("%n"), QString::number(n));
    return out;
}

} // namespace Translations
