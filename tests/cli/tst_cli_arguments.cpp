// The scripting command line: what each argument list asks for, which target a TARGET names,
// and how the local socket's reader takes requests apart.
#include "AgeText.h"
#include "Alert.h"
#include "CommandLine.h"
#include "CommandTexts.h"
#include "DeviceIndex.h"
#include "LocalMessage.h"
#include "PushModel.h"
#include "TargetMatch.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QtEndian>

namespace {

// The fields a command sets, as "name=value" in a fixed order, so that a row names only them.
QString summary(const CommandLine &c)
{
    // Rows that end in an error expect an empty string here, so a rejected command line must not
    // leave half-read values in these fields: "push note --title T" without --to has to give ""
    // and not "title=T".
    QStringList out;
    // Empty values are skipped, so an option given with an empty value looks the same here as one
    // that was not given.
    const auto add = [&out](const char *name, const QString &value) {
        if (!value.isEmpty())
            out.append(QLatin1String(name) + QLatin1Char('=') + value);
    };
    add("kind", c.kind);
    add("to", c.to);
    add("from", c.from);
    add("search", c.search);
    // Zero counts as "no limit given". The two cannot be mixed up, because a row below expects
    // "--limit 0" to be refused.
    add("limit", c.limit ? QString::number(c.limit) : QString());
    add("title", c.title);
    add("body", c.body);
    // Both fields print under the one name "url", and link wins when both are set.
    add("url", c.link.isEmpty() ? c.url : c.link);
    // The join keeps the order of the items, which the "push list" row relies on: b, a, c gives
    // "b|a|c".
    add("items", c.items.join(QLatin1Char('|')));
    add("name", c.name);
    add("address", c.address);
    add("file", c.file);
    add("phone", c.phone);
    add("text", c.text);
    if (c.json)
        out.append(QStringLiteral("json"));
    if (c.printUrl)
        out.append(QStringLiteral("print-url"));
    if (c.textOnly)
        out.append(QStringLiteral("text-only"));
    return out.join(QLatin1Char(';'));
}

using A = CommandLine::Action;

} // namespace

// Qt Test calls each "_data" slot first to fill a table, then runs the slot of the same name once
// per row; the slots without a table run once. The tests share no members, but
// machineOutputStaysEnglish() changes the application's translators and has to take them out
// again.
class TestCliArguments : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void pushFileResolvedAgainstTheStartingFolder();
    void targetMatch_data();
    void targetMatch();
    void readRequest_data();
    void readRequest();
    void terminalText_data();
    void terminalText();
    void machineOutputStaysEnglish();
};

void TestCliArguments::terminalText_data()
{
    // A friend's note, a phone's notification or a contact's name reach the user's terminal.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown"); // '~' stands for U+FFFD
    // A size of -1 reads up to the terminating NUL, so a text with a NUL inside must pass its
    // length.
    const auto t = [](const char *utf8, int size = -1) {
        return QString::fromUtf8(utf8, size);
    };
    // The literal is split after \x07 because a hex escape takes as many hex digits as follow it,
    // and "b" is one. Just the control characters are replaced; the printable rest of the sequence
    // stays as plain text.
    QTest::newRow("clipboard (OSC 52)") << t("a\x1b]52;c;aGk=\x07"
                                             "b")
                                        << t("a~]52;c;aGk=~b");
    QTest::newRow("window title (OSC 0)") << t("\x1b]0;t\x1b\\") << t("~]0;t~\\");
    QTest::newRow("erase line (CSI)") << t("x\x1b[2K") << t("x~[2K");
    // U+009B takes two bytes in UTF-8 but must give a single '~', so the replacement has to work
    // on characters and not on bytes.
    QTest::newRow("C1 CSI and DEL") << t("\u009b"
                                         "2J\x7f")
                                    << t("~2J~");
    // The four bytes are 'a', NUL, backspace and 'b'; without the length the text would end after
    // 'a'.
    QTest::newRow("NUL and backspace") << t("a\0\bb", 4) << t("a~~b");
    // The run of tab, carriage return and newline becomes one space, and the newline at the end
    // leaves nothing behind.
    QTest::newRow("breaks and tabs become a space") << t("a\t\r\nb\n") << t("a b");
    // The emoji is a surrogate pair in a QString, so a filter that judges single UTF-16 units must
    // let both halves through.
    QTest::newRow("text outside ASCII kept") << t("Zoë 🙂 ⁂") << t("Zoë 🙂 ⁂");
}

void TestCliArguments::terminalText()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    // The replacement is made in the expected text alone; the input rows contain no '~' of their
    // own.
    shown.replace(QLatin1Char('~'), QChar::ReplacementCharacter);
    // The second field shows that the separating tab and the final newline are added after
    // cleaning: a tab inside the field turns into a space, while the one between the fields
    // survives.
    QCOMPARE(CommandTexts::line({field, QStringLiteral("x")}), shown + QStringLiteral("\tx\n"));
    QCOMPARE(CommandTexts::alertLine(Alert::make(Alert::Style::Critical, field, QString())),
             QStringLiteral("lumrik: ") + shown + QLatin1Char('\n'));
}

// A running instance in French still lists pushes for scripts in English with C dates: the
// tab-separated lines and the JSON objects are the same in every language.
void TestCliArguments::machineOutputStaysEnglish()
{
    // This acts on the whole process, so the translators stay installed until they are deleted at
    // the end of the test.
    Translations::install(*QCoreApplication::instance(), QLocale(QLocale::French, QLocale::France));
    // A fixed "now", in seconds, keeps the ages independent of the clock of the machine.
    const double now = 1800000000.0;
    const double day = 86400.0;
    PushModel mine;
    mine.iden = QStringLiteral("p1");
    mine.type = QStringLiteral("note");
    // Sender and receiver are both the identifier passed to rowOf() as the user's own, which is
    // what makes the target "To me".
    mine.sender_iden = mine.receiver_iden = QStringLiteral("me");
    mine.created = now - 2 * day;
    PushModel old = mine;
    old.created = now - 30 * day;
    // An empty index is enough, since the target of this push is worded without any device record.
    const DeviceIndex records;

    // The same texts reach the user in French.
    QCOMPARE(AgeText::text(*mine.created, now), QStringLiteral("Il y a 2 jours"));
    const CommandTexts::PushRow row = CommandTexts::rowOf(mine, records, QStringLiteral("me"), now);
    QCOMPARE(row.target, QStringLiteral("To me"));
    QCOMPARE(row.age, QStringLiteral("2 days ago"));
    // Empty columns are still written: the two tabs after "To me" hold the places of two empty
    // fields, so a script can count on six columns.
    QCOMPARE(CommandTexts::pushLine(mine, row),
             QStringLiteral("p1\tnote\t2 days ago\tTo me\t\t\n"));
    const QJsonObject json = CommandTexts::pushJson(mine, row);
    QCOMPARE(json.value(QLatin1String("age")).toString(), QStringLiteral("2 days ago"));
    QCOMPARE(json.value(QLatin1String("target")).toString(), QStringLiteral("To me"));
    // At 30 days the age is no longer counted in days but given as a date, the other text that
    // could change with the language.
    const CommandTexts::PushRow oldRow =
        CommandTexts::rowOf(old, records, QStringLiteral("me"), now);
    QCOMPARE(oldRow.age, AgeText::mediumDate(*old.created, QLocale::c()));
    // Makes sure the C and French dates really differ for this day; if they were equal, the
    // comparison before it would prove nothing.
    QVERIFY(oldRow.age != AgeText::mediumDate(*old.created, QLocale(QLocale::French)));

    // Deleting a QTranslator also removes it from the application, which brings back the
    // untranslated texts.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
}

void TestCliArguments::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Actions travel as int so that the enum needs no metatype declaration for the table.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("fields");

    QTest::newRow("targets") << QStringList{"targets"} << int(A::Targets) << "";
    QTest::newRow("targets --json")
        << QStringList{"targets", "--json"} << int(A::Targets) << "json";
    QTest::newRow("targets with an argument")
        << QStringList{"targets", "x"} << int(A::Unknown) << "";
    QTest::newRow("push note") << QStringList{"push",    "note", "--to",   "Phone",
                                              "--title", "T",    "--body", "B"}
                               << int(A::Push) << "kind=note;to=Phone;title=T;body=B";
    // The option is split at its first '=' and the rest belongs to the value, so "--body=a=b"
    // gives the body "a=b".
    QTest::newRow("push note, option=value")
        << QStringList{"push", "note", "--to=My Phone", "--body=a=b"} << int(A::Push)
        << "kind=note;to=My Phone;body=a=b";
    QTest::newRow("push list keeps the items in order")
        << QStringList{"push", "list", "--item", "b", "--to", "x", "--item", "a", "--item", "c"}
        << int(A::Push) << "kind=list;to=x;items=b|a|c";
    QTest::newRow("push link") << QStringList{"push", "link", "--to", "x", "--url", "http://a.b/"}
                               << int(A::Push) << "kind=link;to=x;url=http://a.b/";
    QTest::newRow("push address") << QStringList{"push",   "address", "--to",      "x",
                                                 "--name", "Home",    "--address", "1 Road"}
                                  << int(A::Push) << "kind=address;to=x;name=Home;address=1 Road";
    QTest::newRow("push file") << QStringList{"push", "file", "--to", "x", "/tmp/a b.txt"}
                               << int(A::Push) << "kind=file;to=x;file=/tmp/a b.txt";
    // After "--" an argument is taken as a path even when it starts with dashes.
    QTest::newRow("push file, a path like an option after --")
        << QStringList{"push", "file", "--to", "x", "--", "--odd"} << int(A::Push)
        << "kind=file;to=x;file=--odd";
    QTest::newRow("push file without a path")
        << QStringList{"push", "file", "--to", "x"} << int(A::Unknown) << "";
    QTest::newRow("push without --to")
        << QStringList{"push", "note", "--title", "T"} << int(A::Unknown) << "";
    QTest::newRow("push note with --item")
        << QStringList{"push", "note", "--to", "x", "--item", "a"} << int(A::Unknown) << "";
    QTest::newRow("push of an unknown kind")
        << QStringList{"push", "memo", "--to", "x"} << int(A::Unknown) << "";
    QTest::newRow("push without a kind") << QStringList{"push"} << int(A::Unknown) << "";
    QTest::newRow("an option given twice")
        << QStringList{"push", "note", "--to", "x", "--title", "a", "--title", "b"}
        << int(A::Unknown) << "";
    QTest::newRow("an option without its value")
        << QStringList{"push", "note", "--to", "x", "--title"} << int(A::Unknown) << "";
    QTest::newRow("a flag with a value")
        << QStringList{"targets", "--json=yes"} << int(A::Unknown) << "";
    // Help is answered before the required options are checked; otherwise the missing --to would
    // make this an error.
    QTest::newRow("push --help") << QStringList{"push", "note", "--help"} << int(A::Help) << "";
    QTest::newRow("list") << QStringList{"list"} << int(A::List) << "";
    QTest::newRow("list, every option")
        << QStringList{"list", "--from", "Ada", "--search", "crème", "--limit", "5", "--json"}
        << int(A::List) << "from=Ada;search=crème;limit=5;json";
    QTest::newRow("list --to and --from")
        << QStringList{"list", "--to", "a", "--from", "b"} << int(A::Unknown) << "";
    QTest::newRow("list --limit 0") << QStringList{"list", "--limit", "0"} << int(A::Unknown) << "";
    QTest::newRow("list --limit x") << QStringList{"list", "--limit", "x"} << int(A::Unknown) << "";
    QTest::newRow("watch --json") << QStringList{"watch", "--json"} << int(A::Watch) << "json";
    QTest::newRow("sms, the words joined")
        << QStringList{"sms", "--phone", "Pixel", "--to", "+15550100", "See", "you"} << int(A::Sms)
        << "to=+15550100;phone=Pixel;text=See you";
    QTest::newRow("sms without text")
        << QStringList{"sms", "--phone", "P", "--to", "1"} << int(A::Unknown) << "";
    QTest::newRow("sms without --phone")
        << QStringList{"sms", "--to", "1", "hi"} << int(A::Unknown) << "";
    QTest::newRow("status") << QStringList{"status"} << int(A::Status) << "";
    QTest::newRow("sign-out") << QStringList{"sign-out"} << int(A::SignOut) << "";
    // Here "--json" is an item to send and not the flag: the summary shows it under items, and
    // "json" does not appear as a word of its own.
    QTest::newRow("send --text") << QStringList{"send", "--text", "--json"} << int(A::Send)
                                 << "items=--json;text-only";
}

void TestCliArguments::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, fields);
    const CommandLine c = CommandLine::parse(arguments);
    QCOMPARE(int(c.action), action);
    QCOMPARE(summary(c), fields);
    // A usage error always says what is wrong; help always has a text.
    QCOMPARE(c.error.isEmpty(), action != int(A::Unknown));
    QCOMPARE(c.help.isEmpty(), action != int(A::Help));
}

void TestCliArguments::pushFileResolvedAgainstTheStartingFolder()
{
    QTemporaryDir cwd;
    QFile file(cwd.filePath(QStringLiteral("notes.txt")));
    // The file is left empty, as it merely has to exist in the folder for the name to be resolved.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The path becomes absolute; option values that happen to name a file stay as they are.
    const QStringList forwarded = CommandLine::resolvedForForwarding(
        {"push", "file", "--to", "notes.txt", "notes.txt"}, cwd.path());
    QCOMPARE(forwarded, (QStringList{"push", "file", "--to", "notes.txt", file.fileName()}));
    // The rewritten list must still parse as a command line and yield the absolute path.
    QCOMPARE(CommandLine::parse(forwarded).file, file.fileName());
}

void TestCliArguments::targetMatch_data()
{
    QTest::addColumn<QString>("target");
    // The position in the entries of targetMatch(), or -1 when no single entry could be chosen.
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("candidates");

    QTest::newRow("by identifier") << "ada@example.org" << 2 << QStringList{};
    QTest::newRow("by name, any case") << "ada lovelace" << 2 << QStringList{};
    QTest::newRow("an identifier wins over a name") << "Phone" << 3 << QStringList{};
    // Case is ignored even when one entry matches exactly: "pixel" is the very name of d2, yet d1
    // "Pixel" counts as well and neither is chosen.
    QTest::newRow("a name used twice") << "pixel" << -1 << QStringList{"d1", "d2"};
    // With no match at all, the candidates are the whole list in its original order.
    QTest::newRow("nothing matches")
        << "Nobody" << -1 << QStringList{"d1", "d2", "ada@example.org", "Phone"};
}

void TestCliArguments::targetMatch()
{
    QFETCH(QString, target);
    QFETCH(int, index);
    QFETCH(QStringList, candidates);
    // Each entry is kind, name and identifier; the index column of the table counts from 0 in this
    // order.
    const QList<TargetMatch::Entry> entries = {{"device", "Pixel", "d1"},
                                               {"device", "pixel", "d2"},
                                               {"contact", "Ada Lovelace", "ada@example.org"},
                                               {"channel", "Phone news", "Phone"}};
    const TargetMatch match = TargetMatch::find(entries, target);
    QCOMPARE(match.index, index);
    QStringList listed;
    for (const TargetMatch::Entry &e : match.candidates)
        listed.append(e.iden);
    QCOMPARE(listed, candidates);
    // On failure the user has to be able to pick a target from the message, so it must name the
    // identifier of each candidate.
    if (index < 0) {
        const QString text = match.errorText(target);
        for (const QString &iden : candidates)
            QVERIFY2(text.contains(iden), qPrintable(text));
    }
}

void TestCliArguments::readRequest_data()
{
    using E = LocalMessage::Request::Error;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("version");
    // Builds just the length prefix, four bytes in big-endian order, so that a row can announce a
    // size its body does not have.
    const auto header = [](quint32 size) {
        QByteArray h(4, Qt::Uninitialized);
        qToBigEndian(size, h.data());
        return h;
    };
    const QByteArray current = LocalMessage::frame(LocalMessage::request({"push", "ü"}));
    QTest::newRow("a request") << current << int(E::None) << QStringList{"push", "ü"} << 1;
    QTest::newRow("a request, more bytes behind it")
        << current + "junk" << int(E::None) << QStringList{"push", "ü"} << 1;
    // A bare array is what version 0 sent. It is reported as another version and not as malformed,
    // and its arguments are not handed on.
    QTest::newRow("the arguments alone (version 0)")
        << LocalMessage::frame("[\"send\",\"hi\"]") << int(E::OtherVersion) << QStringList{} << 0;
    QTest::newRow("a newer version")
        << LocalMessage::frame(R"({"version":2,"arguments":["status"]})") << int(E::OtherVersion)
        << QStringList{} << 2;
    // Malformed, oversized and incomplete requests report version 1, as no other version could be
    // read from them.
    QTest::newRow("not JSON") << LocalMessage::frame("send hi") << int(E::Malformed)
                              << QStringList{} << 1;
    // An object without a version is malformed; it is not taken for version 0, which is recognised
    // by the bare array.
    QTest::newRow("no version") << LocalMessage::frame(R"({"arguments":[]})") << int(E::Malformed)
                                << QStringList{} << 1;
    QTest::newRow("a version in words") << LocalMessage::frame(R"({"version":"1","arguments":[]})")
                                        << int(E::Malformed) << QStringList{} << 1;
    // One wrong element discards the whole list: "send" alone must not come through as a request.
    QTest::newRow("a number among the arguments")
        << LocalMessage::frame(R"({"version":1,"arguments":["send",1]})") << int(E::Malformed)
        << QStringList{} << 1;
    QTest::newRow("a JSON string")
        << LocalMessage::frame("\"status\"") << int(E::Malformed) << QStringList{} << 1;
    // The size is judged from the header alone. Two bytes of body follow, so checking for
    // completeness first would report Incomplete instead.
    QTest::newRow("over 16 MiB announced")
        << header(LocalMessage::MaxSize + 1) + "{}" << int(E::Oversized) << QStringList{} << 1;
    // The explicit length is needed because the bytes are NULs, which would otherwise end the
    // string at once.
    QTest::newRow("a short header")
        << QByteArray("\0\0\0", 3) << int(E::Incomplete) << QStringList{} << 1;
    // The header announces 10 bytes and 2 are there.
    QTest::newRow("less than announced")
        << header(10) + "{}" << int(E::Incomplete) << QStringList{} << 1;
}

void TestCliArguments::readRequest()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(QStringList, arguments);
    QFETCH(int, version);
    const LocalMessage::Request r = LocalMessage::readRequest(bytes);
    QCOMPARE(int(r.error), error);
    QCOMPARE(r.arguments, arguments);
    QCOMPARE(r.version, version);
    // The consumed size covers the header and body of this one request, so in the row with "junk"
    // the four extra bytes are not counted.
    if (r.ok())
        QCOMPARE(r.consumed, LocalMessage::frame(LocalMessage::request(arguments)).size());
    // The text must name the version the other side used, for example "version 0" for the bare
    // array.
    if (error == int(LocalMessage::Request::Error::OtherVersion))
        QVERIFY(r.errorText().contains(QStringLiteral("version %1").arg(version)));
}

// Creates a QCoreApplication, which machineOutputStaysEnglish() needs for its translators, and
// does without a display.
QTEST_GUILESS_MAIN(TestCliArguments)
#include "tst_cli_arguments.moc"
