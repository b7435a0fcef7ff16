/*
 * Downloads files from a simulated service into a temporary folder and checks what is saved, what
 * is reported and what is left behind. A test stores a file or injects a fault, starts a
 * FileDownloader through download(), and waits until its TransferOutcome has counted one ending.
 * It then compares the reply or error, the progress reports and the full folder listing, in which
 * a forgotten temporary file would show. Some tests change process-wide settings, such as the
 * umask or the file size limit, and put them back. Reading open files through /proc ties the code
 * to Linux.
 */
#include "FileDownloader.h"
#include "OrvendelSim.h"
#include "StartedJob.h"
#include "TransferOutcome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QByteArray kContent = "stored file\n";

// Text that does not parse gives an empty object, so a typing error in an expected value shows up
// as a failed comparison.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class DownloaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sim.start(0)); }
    void init();

    void savedName_data();
    void savedName();
    void progressReports_data();
    void progressReports();
    void failures_data();
    void failures();
    void cancelAfterData();
    void noHeaderButUserAgent();
    void modeFollowsUmask_data();
    void modeFollowsUmask();
    void leftoversRemoved();
    void writtenAsItArrives();
    void oversizedBodies_data();
    void oversizedBodies();
    void diskFull();

private:
    // The returned pointer turns null when the downloader is deleted, which cancelAfterData() uses
    // to see the end of a download that reports nothing.
    QPointer<FileDownloader> download(const QString &url, const QString &name,
                                      TransferOutcome *outcome,
                                      qint64 sizeLimit = FileDownloader::DefaultSizeLimit);
    // The size of the one file this process holds open in the folder (the temporary file,
    // which may have no name yet); -1 when there is not exactly one.
    qint64 openFileSize() const
    {
        // The closing slash limits the match to files inside the folder: neither the folder
        // itself, if held open, nor a sibling whose name starts the same way is counted.
        const QString prefix = folder->path() + QLatin1Char('/');
        qint64 size = -1;
        int found = 0;
        // An open file without a name appears here as a link to a path that does not exist. QDir
        // lists such broken links only with the System filter.
        const QFileInfoList fds =
            QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System);
        for (const QFileInfo &fd : fds) {
            if (!fd.symLinkTarget().startsWith(prefix))
                continue;
            struct stat st;
            // stat() on the /proc entry reaches the open file itself, so it works even when the
            // link's target path names nothing.
            if (::stat(QFile::encodeName(fd.filePath()).constData(), &st) == 0) {
                size = st.st_size;
                ++found;
            }
        }
        return found == 1 ? size : -1;
    }
    // Hidden and system entries are included because the downloader's temporary files start with a
    // dot; without them a leftover would go unseen.
    QStringList folderEntries() const
    {
        return QDir(folder->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    // A file that is missing or cannot be opened reads as empty, so compare with content that is
    // not empty.
    QByteArray contentOf(const QString &name) const
    {
        QFile file(folder->filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void touch(const QString &name, const QByteArray &content)
    {
        QFile file(folder->filePath(name));
        // A failed check returns from this helper only: the test is marked as failed but its
        // function carries on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    OrvendelSim sim;
    // Shared by all tests in the class, so connections may be reused from one download to the
    // next.
    QNetworkAccessManager network;
    std::unique_ptr<QTemporaryDir> folder;
};

// Called before each data row as well as each plain test. Replacing the folder object also deletes
// the previous directory with its files, so names taken in one row are free in the next.
void DownloaderTest::init()
{
    sim.reset();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

QPointer<FileDownloader> DownloaderTest::download(const QString &url, const QString &name,
                                                  TransferOutcome *outcome, qint64 sizeLimit)
{
    // Copied into the callback, so the target folder stays the one that was current when the
    // download was started.
    const QString path = folder->path();
    return started(new FileDownloader(
        &network, url, name, outcome->rc(), outcome->progressHandler(), [path] { return path; },
        sizeLimit));
}

void DownloaderTest::modeFollowsUmask_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    // Octal values: a new file gets 0666 without the bits of the mask, so 022 gives 0644, 077
    // gives 0600 and 002 gives 0664.
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("077") << 077 << 0600;
    QTest::newRow("002") << 002 << 0664;
}

void DownloaderTest::modeFollowsUmask()
{
    QFETCH(int, umask);
    QFETCH(int, mode);
    // The mask belongs to the whole process. It stays changed until the download has ended, so it
    // covers both the creation of the temporary file and the final save. The local variable hides
    // the function's name, hence the leading colons.
    const mode_t old = ::umask(mode_t(umask));
    const QString url = sim.storage()->putFile(QStringLiteral("m.txt"), kContent, "text/plain");
    TransferOutcome outcome;
    download(url, QStringLiteral("m.txt"), &outcome);
    QTRY_COMPARE(outcome.total(), 1);
    ::umask(old);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder->filePath(QStringLiteral("m.txt"))).constData(), &st),
             0);
    // st_mode also carries the file type, which the mask 0777 strips before the permissions are
    // compared.
    QCOMPARE(int(st.st_mode & 0777), mode);
}

void DownloaderTest::leftoversRemoved()
{
    // Four cases: an old temporary file, a fresh one that another download may still be writing,
    // an old file of the user's, and an old one whose name differs from the temporary prefix by
    // one character. Removal needs both the exact prefix and sufficient age, so the first alone
    // goes.
    touch(QStringLiteral(".lumrik-download-Ab12Cd"), "cut short");
    touch(QStringLiteral(".lumrik-download-Xy34Zw"), "still being written");
    touch(QStringLiteral("notes.txt"), "the user's");
    touch(QStringLiteral(".lumrik-downloads.txt"), "the user's too");
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const char *name : {".lumrik-download-Ab12Cd", "notes.txt", ".lumrik-downloads.txt"}) {
        QFile file(folder->filePath(QLatin1String(name)));
        // The time can be set only on an open file, and ReadWrite keeps the content where
        // WriteOnly would empty it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }
    FileDownloader::removeLeftovers(folder->path());
    QCOMPARE(folderEntries(),
             (QStringList{".lumrik-download-Xy34Zw", ".lumrik-downloads.txt", "notes.txt"}));
}

// A row gives the entries already in the folder, the name passed to the downloader and the name
// expected on disk. An entry ending in a slash stands for a folder.
void DownloaderTest::savedName_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");

    QTest::newRow("free") << QStringList() << "a.txt"
                          << "a.txt";
    // The lowest free number is used: 1 and 2 are taken, so 3. The next row shows that numbering
    // starts only when the plain name itself is taken.
    QTest::newRow("a, a (1), a (2) taken")
        << QStringList{"a.txt", "a (1).txt", "a (2).txt"} << "a.txt"
        << "a (3).txt";
    QTest::newRow("only a (1) taken") << QStringList{"a (1).txt"} << "a.txt"
                                      << "a.txt";
    // The number goes before the last dot: "archive.tar" is the base and "gz" the extension.
    QTest::newRow("last extension only") << QStringList{"archive.tar.gz"} << "archive.tar.gz"
                                         << "archive.tar (1).gz";
    // Without an extension the dot of the name pattern remains, so the numbered name ends in a
    // dot.
    QTest::newRow("no extension") << QStringList{"notes"} << "notes"
                                  << "notes (1).";
    // What counts is the part after the last slash, so neither a parent path nor an absolute one
    // leads out of the folder.
    QTest::newRow("parent path dropped") << QStringList() << "../x"
                                         << "x";
    QTest::newRow("folders dropped") << QStringList{"y.bin"} << "/etc/sub/y.bin"
                                     << "y (1).bin";
    // Text inserted into the name pattern is not read as a placeholder again.
    QTest::newRow("placeholder in the name") << QStringList{"Invoice %1.pdf"} << "Invoice %1.pdf"
                                             << "Invoice %1 (1).pdf";
    QTest::newRow("taken by a folder") << QStringList{"d/"} << "d"
                                       << "d (1).";
    // Names that would hide the file or act on the user's behalf (a pushed ".bash_login" in
    // the home folder), or carry terminal escapes into file listings.
    QTest::newRow("leading dot") << QStringList() << ".bash_login"
                                 << "_bash_login";
    QTest::newRow("leading dot after a folder") << QStringList() << "x/.gitconfig"
                                                << "_gitconfig";
    QTest::newRow("three dots") << QStringList() << "..."
                                << "_..";
    // Five control characters become one underscore each: the escape after "a", then BEL, DEL,
    // U+0085 and the newline before ".txt". Printable characters such as "]" and ";" stay.
    QTest::newRow("control characters") << QStringList() << "a\x1b]0;t\x07\x7f\u0085\n.txt"
                                        << "a_]0;t____.txt";
    // The explicit length of 3 is needed, as a plain literal would end at the NUL and test the
    // name "a".
    QTest::newRow("NUL") << QStringList() << QString::fromUtf8("a\0b", 3) << "a_b";
    // Backslashes do not separate folders here but are replaced like control characters. Of the
    // dots, the leading one alone changes.
    QTest::newRow("backslash") << QStringList() << "..\\..\\x.txt"
                               << "_._.._x.txt";
    // When no usable last part remains, as for an empty name, "." or "..", the name falls back to
    // "download". The last row shows that the fallback is numbered like other names when it is
    // taken.
    QTest::newRow("empty") << QStringList() << ""
                           << "download";
    QTest::newRow("dot") << QStringList() << "."
                         << "download";
    QTest::newRow("dot dot") << QStringList() << ".."
                             << "download";
    QTest::newRow("ends in dot dot") << QStringList() << "a/.."
                                     << "download";
    QTest::newRow("ends in separator") << QStringList{"download"} << "a/"
                                       << "download (1).";
}

void DownloaderTest::savedName()
{
    QFETCH(QStringList, present);
    QFETCH(QString, name);
    QFETCH(QString, saved);

    for (const QString &entry : present) {
        if (entry.endsWith(u'/'))
            QVERIFY(QDir(folder->path()).mkdir(entry.chopped(1)));
        else
            touch(entry, "old " + entry.toUtf8());
    }
    // Another program's file beside the folder must stay as it is.
    const QString outside = QDir(folder->path()).filePath(QStringLiteral("../x"));
    // The folder's parent is shared with other programs, so a file "x" may already be there. What
    // matters is that its presence does not change.
    const bool outsideExisted = QFile::exists(outside);
    // Stored under a plain name: the pushed name is the sender's word only.
    const QString url = sim.storage()->putFile(QStringLiteral("stored"), kContent, "text/plain");
    TransferOutcome outcome;
    download(url, name, &outcome);
    QTRY_COMPARE(outcome.total(), 1);

    const QString path = folder->filePath(saved);
    QCOMPARE(outcome.reply(),
             (QJsonObject{{"file_path", path}, {"dir", folder->path()}, {"name", saved}}));
    QCOMPARE(contentOf(saved), kContent);
    // Nothing else changed: existing files kept, no temporary left behind.
    QStringList expected = present;
    // Entries are edited in place: a folder loses its slash to match the directory listing, while
    // a file is checked for its old content.
    for (QString &entry : expected) {
        if (entry.endsWith(u'/'))
            entry.chop(1);
        else
            QCOMPARE(contentOf(entry), "old " + entry.toUtf8());
    }
    expected.append(saved);
    expected.sort();
    QCOMPARE(folderEntries(), expected);
    QCOMPARE(QFile::exists(outside), outsideExisted);
}

// A row sets whether the service sends a length, which content type it sends, and which type the
// progress reports must carry. Parameters after the semicolon are dropped, and a missing type
// becomes application/octet-stream.
void DownloaderTest::progressReports_data()
{
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("reportedType");

    QTest::newRow("length and type") << true << QByteArray("image/png") << "image/png";
    QTest::newRow("type parameters dropped")
        << true << QByteArray("text/plain; charset=utf-8") << "text/plain";
    QTest::newRow("no type") << true << QByteArray() << "application/octet-stream";
    QTest::newRow("unknown length") << false << QByteArray("image/png") << "image/png";
}

void DownloaderTest::progressReports()
{
    QFETCH(bool, withLength);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, reportedType);

    const QByteArray content(300 * 1024, 'z');
    sim.storage()->setServeWithoutLength(!withLength);
    const QString url = sim.storage()->putFile(QStringLiteral("p.bin"), content, contentType);
    TransferOutcome outcome;
    download(url, QStringLiteral("p.bin"), &outcome);
    QTRY_COMPARE(outcome.total(), 1);
    QCOMPARE(outcome.reply().value(QLatin1String("name")).toString(), QStringLiteral("p.bin"));
    QCOMPARE(contentOf(QStringLiteral("p.bin")), content);

    QVERIFY(!outcome.progress.isEmpty());
    qint64 previous = 0;
    for (const TransferOutcome::Report &report : std::as_const(outcome.progress)) {
        // An unknown length is reported as a total of 0.
        QCOMPARE(report.total, withLength ? qint64(content.size()) : 0);
        QCOMPARE(report.type, reportedType);
        // Strictly rising from above zero: no empty report and none repeated. The last one must
        // equal the full size, with or without an announced length.
        QVERIFY(report.done > previous);
        previous = report.done;
    }
    QCOMPARE(previous, qint64(content.size()));
}

// An empty path means the stored file is requested and the fault spoils the reply. For transport
// errors the message column is not compared, as they arrive through the outcome's error list
// instead of as a reply.
void DownloaderTest::failures_data()
{
    QTest::addColumn<QString>("path");  // appended to the service address
    QTest::addColumn<int>("faultKind"); // -1: none
    QTest::addColumn<bool>("transportError");
    QTest::addColumn<QString>("message");

    QTest::newRow("404") << "/files/999/gone.txt" << -1 << false << "Could not download file.";
    QTest::newRow("500") << "" << int(SimFault::Kind::Status) << false
                         << "Could not download file.";
    QTest::newRow("cut off halfway") << "" << int(SimFault::Kind::CloseMidReply) << true << "";
    QTest::newRow("dropped") << "" << int(SimFault::Kind::Drop) << true << "";
    // A byte now and then keeps restarting the transfer time-out.
    QTest::newRow("trickle") << "" << int(SimFault::Kind::Trickle) << false << "Download stalled";
    QTest::newRow("cannot start") << "ftp:" << -1 << false << "Could not start a connection";
}

void DownloaderTest::failures()
{
    QFETCH(QString, path);
    QFETCH(int, faultKind);
    QFETCH(bool, transportError);
    QFETCH(QString, message);

    QString url =
        sim.storage()->putFile(QStringLiteral("f.txt"), QByteArray(64 * 1024, 'f'), "text/plain");
    // The "ftp:" entry is a marker, not a path to append: it swaps in an address with a scheme for
    // which the download cannot start.
    if (path == QLatin1String("ftp:"))
        url = QStringLiteral("ftp://127.0.0.1/f.txt");
    else if (!path.isEmpty())
        url = sim.webUrl() + path;
    if (faultKind >= 0) {
        SimFault fault =
            SimFault::make(SimFault::Kind(faultKind), "GET", QStringLiteral("/files/"));
        fault.count = -1; // the HTTP client retries once when a connection closes unanswered
        fault.intervalMs = 50;
        sim.injectFault(fault);
    }

    TransferOutcome outcome;
    const QPointer<FileDownloader> downloader = download(url, QStringLiteral("f.txt"), &outcome);
    if (faultKind == int(SimFault::Kind::Trickle))
        downloader->setStallWindow(500);
    QTRY_COMPARE(outcome.total(), 1);
    if (transportError) {
        QCOMPARE(outcome.errors.size(), 1);
    } else {
        QCOMPARE(outcome.reply(), (QJsonObject{{"error", QJsonObject{{"message", message}}}}));
    }
    // However the download failed, neither a partial file nor a temporary one may remain.
    QCOMPARE(folderEntries(), QStringList());
}

void DownloaderTest::cancelAfterData()
{
    const QString url = sim.storage()->putFile(
        QStringLiteral("big.bin"), QByteArray(8 * 1024 * 1024, 'b'), "application/octet-stream");
    TransferOutcome outcome;
    QPointer<FileDownloader> downloader = download(url, QStringLiteral("big.bin"), &outcome);
    // Cancels from inside the downloader's own progress callback, the hardest moment for it, since
    // it is still handling received data. The pointer is checked because the downloader may
    // already be gone.
    outcome.onProgress = [&] {
        if (downloader)
            downloader->cancel();
    };
    QTRY_VERIFY(!downloader);
    // A single report shows that nothing was reported after cancel(), and its size below 8 MiB
    // that the body was still arriving at that point.
    QCOMPARE(outcome.progress.size(), 1);
    QVERIFY(outcome.progress.first().done < 8 * 1024 * 1024);
    // A later download through the same network access ends after anything still on its way.
    TransferOutcome fence;
    download(sim.storage()->putFile(QStringLiteral("fence.txt"), kContent, "text/plain"),
             QStringLiteral("fence.txt"), &fence);
    QTRY_COMPARE(fence.total(), 1);
    // Removed so that the folder must be empty below if the cancelled download left nothing.
    QVERIFY(QFile::remove(folder->filePath(QStringLiteral("fence.txt"))));
    // Cancelling ends a download silently, with neither a reply nor an error.
    QCOMPARE(outcome.total(), 0);
    QCOMPARE(folderEntries(), QStringList());
}

void DownloaderTest::noHeaderButUserAgent()
{
    const QString url = sim.storage()->putFile(QStringLiteral("h.txt"), kContent, "text/plain");
    TransferOutcome outcome;
    download(url, QStringLiteral("h.txt"), &outcome);
    QTRY_COMPARE(outcome.total(), 1);
    const QList<SimHttpRequest> gets = sim.requestLog().matching("GET", QStringLiteral("/files/"));
    QCOMPARE(gets.size(), 1);
    // The file address is fetched without credentials, so a login token must not travel with the
    // request.
    QVERIFY(!gets.first().hasHeader("Authorization"));
    QCOMPARE(gets.first().header("User-Agent"), QByteArray("Lumrik for Orvendel"));
}

void DownloaderTest::writtenAsItArrives()
{
    // Several times the network's read buffer, in a pattern that shows lost or repeated pieces.
    QByteArray content(5 * 1024 * 1024 + 123, Qt::Uninitialized);
    // The value mostly rises by one per byte but skips now and then: positions 41, 42 and 43 give
    // 41, 42 and 44. Neighbouring stretches therefore differ.
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char((i * 131) >> 7);
    const QString url =
        sim.storage()->putFile(QStringLiteral("w.bin"), content, "application/octet-stream");
    TransferOutcome outcome;
    QList<qint64> onDisk;
    outcome.onProgress = [&] {
        // Measured inside the callback, at the moment of the report. Bytes still held in a write
        // buffer would make the file smaller than the reported count, and a missing open file
        // gives -1, which matches no report.
        onDisk.append(openFileSize());
    };
    download(url, QStringLiteral("w.bin"), &outcome);
    QTRY_COMPARE(outcome.total(), 1);
    QCOMPARE(outcome.reply().value(QLatin1String("name")).toString(), QStringLiteral("w.bin"));
    QVERIFY(contentOf(QStringLiteral("w.bin")) == content);
    QCOMPARE(folderEntries(), QStringList{"w.bin"});
    // Every reported byte was already in the temporary file.
    QCOMPARE(onDisk.size(), outcome.progress.size());
    for (qsizetype i = 0; i < onDisk.size(); ++i)
        QCOMPARE(onDisk.at(i), outcome.progress.at(i).done);
}

// The body has no end of its own, so the limit or the announced length has to stop it. One byte
// over the cap, 262145 against 262144, is refused, while exactly the cap is accepted: HTTP ends
// the body at its announced length and the surplus is not part of the file.
void DownloaderTest::oversizedBodies_data()
{
    QTest::addColumn<qint64>("announced"); // Content-Length of the endless body; 0: none
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("saved"); // bytes of the saved file; -1: refused as too large

    const qint64 cap = 256 * 1024;
    QTest::newRow("absurd length")
        << std::numeric_limits<qint64>::max() << FileDownloader::DefaultSizeLimit << qint64(-1);
    // Without a length the excess shows only as bytes arrive, so the download begins and is then
    // given up.
    QTest::newRow("no length, stopped at the cap") << qint64(0) << cap << qint64(-1);
    QTest::newRow("length over the cap") << cap + 1 << cap << qint64(-1);
    QTest::newRow("length at the cap, more sent") << cap << cap << cap;
}

void DownloaderTest::oversizedBodies()
{
    QFETCH(qint64, announced);
    QFETCH(qint64, limit);
    QFETCH(qint64, saved);

    SimFault fault = SimFault::make(SimFault::Kind::Endless, "GET", QStringLiteral("/files/"));
    fault.size = announced;
    sim.injectFault(fault);
    // Nothing is stored at this path; the injected fault supplies the reply.
    const QString url = sim.webUrl() + QStringLiteral("/files/1/endless.bin");
    TransferOutcome outcome;
    download(url, QStringLiteral("endless.bin"), &outcome, limit);
    QTRY_COMPARE(outcome.total(), 1);
    // Holds for refused downloads too: bytes beyond the limit are not reported as done.
    for (const TransferOutcome::Report &report : std::as_const(outcome.progress))
        QVERIFY(report.done <= limit);
    if (saved < 0) {
        QCOMPARE(outcome.reply().value(QLatin1String("error")).toObject().value("title"),
                 QJsonValue("File too large"));
        QVERIFY(outcome.errorMessage().startsWith(QLatin1String("The file is larger than ")));
        QCOMPARE(folderEntries(), QStringList());
    } else {
        QCOMPARE(outcome.reply().value(QLatin1String("name")).toString(),
                 QStringLiteral("endless.bin"));
        // The endless body consists of the letter e, so both length and content are checked.
        QCOMPARE(contentOf(QStringLiteral("endless.bin")), QByteArray(saved, 'e'));
    }
}

void DownloaderTest::diskFull()
{
    // A file size limit fails writes the way a full disk does.
    const QByteArray content(2 * 1024 * 1024, 'd');
    const QString url =
        sim.storage()->putFile(QStringLiteral("full.bin"), content, "application/octet-stream");
    struct rlimit old;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Lowers the soft limit alone. The hard limit stays as it was, which allows the old value to
    // be restored later. The 2 MiB file passes 512 KiB partway through.
    small.rlim_cur = 512 * 1024;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the downloader can report, so it has to be set before the limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    TransferOutcome outcome;
    download(url, QStringLiteral("full.bin"), &outcome);
    // The result is kept instead of using QTRY_COMPARE, which would return on failure with the
    // limit and the handler still changed for the tests that follow.
    const bool ended = QTest::qWaitFor([&] { return outcome.total() == 1; });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(ended);
    QCOMPARE(outcome.total(), 1);
    QCOMPARE(outcome.reply(),
             json(R"({"error":{"message":"Could not save file.","title":"Write error"}})"));
    // Progress may have been reported before the write failed, but not for more bytes than the
    // limit let onto the disk.
    QVERIFY(outcome.progress.isEmpty() || outcome.progress.last().done <= qint64(small.rlim_cur));
    QCOMPARE(folderEntries(), QStringList());
}

// A core application is enough here, since no window is shown.
QTEST_GUILESS_MAIN(DownloaderTest)
#include "tst_downloader.moc"
