// The built-in translations: every language's file loads, its texts and plural forms read as
// a speaker expects, and the English source wording stays put whatever is installed.
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTest>
#include <QTranslator>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The translator of the built-in file for `language` ("en", "fr", "de").
std::unique_ptr<QTranslator> builtIn(const QString &language)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(language), s("lumrik"), s("_"), s(":/i18n")))
        return nullptr;
    return translator;
}

// `text` of `context` with `translator` as the only one installed.
QString translated(QTranslator &translator, const char *context, const char *text, int n = -1)
{
    QCoreApplication::installTranslator(&translator);
    const QString out = QCoreApplication::translate(context, text, nullptr, n);
    QCoreApplication::removeTranslator(&translator);
    return out;
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void textsAndPlurals_data();
    void textsAndPlurals();
    void germanPluralForms();
    void installFollowsTheLocale();
    void sourceWordingIgnoresTheInstalledLanguage();
};

void TranslationsTest::textsAndPlurals_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *language, const char *context, const char *source, int n,
                        const char *expected) {
        QTest::addRow("%s %s %d", language, source, n)
            << s(language) << QByteArray(context) << QByteArray(source) << n << s(expected);
    };
    // English: the file carries the singular forms only.
    for (const auto &[n, text] :
         {std::pair{1, "1 item"}, {2, "2 items"}, {5, "5 items"}, {21, "21 items"}, {0, "0 items"}})
        row("en", "PushesView", "%n items", n, text);
    row("en", "AgeText", "%n hours ago", 1, "1 hour ago");
    row("en", "AgeText", "%n hours ago", 21, "21 hours ago");
    row("en", "CommandReports", "%n pushes", 1, "1 push");
    // French: 0 and 1 are singular.
    for (const auto &[n, text] : {std::pair{1, "1 élément"},
                                  {2, "2 éléments"},
                                  {5, "5 éléments"},
                                  {21, "21 éléments"},
                                  {0, "0 élément"}})
        row("fr", "PushesView", "%n items", n, text);
    row("fr", "AgeText", "%n minutes ago", 1, "Il y a 1 minute");
    row("fr", "AgeText", "%n minutes ago", 21, "Il y a 21 minutes");
    row("fr", "CommandReports", "%n devices", 2, "2 appareils");
    row("fr", "AgeText", "Yesterday", -1, "Hier");
    row("fr", "MainWindow", "Settings", -1, "Paramètres");
    row("fr", "MainWindow", "Quit Lumrik", -1, "Quitter Lumrik");
    row("fr", "ComposeSmsDialog", "Send", -1, "Envoyer");
    row("fr", "RequestSheet", "Cancel", -1, "Annuler");
    // The colon of a French label takes a non-breaking space.
    row("fr", "ComposeSmsDialog", "&Phone:", -1, "&Téléphone\u00a0:");
    row("de", "MainWindow", "Settings", -1, "Einstellungen");
}

void TranslationsTest::textsAndPlurals()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(int, n);
    QFETCH(QString, expected);

    std::unique_ptr<QTranslator> translator = builtIn(language);
    QVERIFY2(translator, qPrintable(language));
    if (language == QLatin1String("de") && translator->isEmpty())
        QSKIP("the German texts are not translated yet");
    QCOMPARE(translated(*translator, context.constData(), source.constData(), n), expected);
}

// German words are the translator's; the forms must still follow German's rule: one for 1,
// the other for 2, 5 and 21.
void TranslationsTest::germanPluralForms()
{
    std::unique_ptr<QTranslator> german = builtIn(s("de"));
    QVERIFY(german);
    if (german->isEmpty())
        QSKIP("the German texts are not translated yet");
    const auto form = [&german](const char *context, const char *source, int n) {
        return translated(*german, context, source, n).replace(QString::number(n), s("#"));
    };
    for (const auto &[context, source] : {std::pair{"PushesView", "%n items"},
                                          {"AgeText", "%n days ago"},
                                          {"CommandReports", "%n devices"},
                                          {"FileDownloader", "%n bytes"}}) {
        const QString one = form(context, source, 1);
        QVERIFY2(one.contains(QLatin1Char('#')), source);
        QVERIFY2(one != form(context, source, 2), source);
        QCOMPARE(form(context, source, 5), form(context, source, 2));
        QCOMPARE(form(context, source, 21), form(context, source, 2));
    }
}

void TranslationsTest::installFollowsTheLocale()
{
    auto *app = QCoreApplication::instance();
    const QLocale french(QLocale::French, QLocale::France);
    QTranslator qt;
    const bool haveQt =
        qt.load(french, s("qtbase"), s("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    Translations::install(*app, french);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Settings"), s("Paramètres"));
    if (haveQt)
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), s("Annuler"));
    qDeleteAll(app->findChildren<QTranslator *>()); // each removes itself
    QCOMPARE(QCoreApplication::translate("MainWindow", "Settings"), s("Settings"));

    // A language without a file, or C, keeps the English texts, with English plurals.
    for (const QLocale &other : {QLocale(QLocale::Japanese), QLocale::c()}) {
        Translations::install(*app, other);
        QCOMPARE(QCoreApplication::translate("MainWindow", "Settings"), s("Settings"));
        QCOMPARE(QCoreApplication::translate("PushesView", "%n items", nullptr, 1), s("1 item"));
        QCOMPARE(QCoreApplication::translate("PushesView", "%n items", nullptr, 21), s("21 items"));
        qDeleteAll(app->findChildren<QTranslator *>());
    }
}

void TranslationsTest::sourceWordingIgnoresTheInstalledLanguage()
{
    std::unique_ptr<QTranslator> french = builtIn(s("fr"));
    QVERIFY(french);
    QCoreApplication::installTranslator(french.get());
    using Translations::Wording;
    QCOMPARE(Translations::text(Wording::User, "AgeText", "%n days ago", 2), s("Il y a 2 jours"));
    QCOMPARE(Translations::text(Wording::Source, "AgeText", "%n days ago", 1), s("1 day ago"));
    QCOMPARE(Translations::text(Wording::Source, "AgeText", "%n days ago", 21), s("21 days ago"));
    QCOMPARE(Translations::text(Wording::Source, "PushTexts", "To me"), s("To me"));
    QCoreApplication::removeTranslator(french.get());
}

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
