#include "DataControlClipboard.h"

#include "ClipboardLog.h"

#include <utility>

namespace {

// Each report is one line: the selection's text in Base64, so that any text fits in a line.
const QString watchCommand = QStringLiteral("base64 -w0; echo");

bool isTextType(const QByteArray &type)
{
    return type.startsWith("text/") || type == "UTF8_STRING" || type == "STRING" || type == "TEXT";
}

} // namespace

DataControlClipboard::DataControlClipboard(QObject *parent)
    : QObject(parent), lister(this), watcher(this), restart(this)
{
    restart.setSingleShot(true);
    connect(&restart, &QTimer::timeout, this, &DataControlClipboard::start);
    connect(&lister, &QProcess::finished, this, [this](int exitCode) {
        bool offersText = false;
        for (const QByteArray &type : lister.readAllStandardOutput().split('\n'))
            offersText = offersText || isTextType(type.trimmed());
        // wl-paste answers 1 for an empty clipboard; anything else is for the watcher to say.
        startWatcher(exitCode == 0 && offersText);
    });
    connect(&lister, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            watcherEnded();
    });
    connect(&watcher, &QProcess::readyReadStandardOutput, this, &DataControlClipboard::readReports);
    connect(&watcher, &QProcess::started, this, [this] {
        running.start();
        if (!skipNextReport)
            setWatching(true);
    });
    connect(&watcher, &QProcess::finished, this, &DataControlClipboard::watcherEnded);
    connect(&watcher, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            watcherEnded();
    });
    start();
}

DataControlClipboard::~DataControlClipboard()
{
    // Quietly: the ends of the helpers are no failures now.
    for (QProcess *p : {&lister, &watcher}) {
        p->disconnect(this);
        p->kill();
        p->waitForFinished(1000);
    }
}

void DataControlClipboard::start()
{
    // Whether the clipboard holds text decides if the watcher's first report is a change.
    lister.start(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")});
}

void DataControlClipboard::startWatcher(bool initialReportExpected)
{
    skipNextReport = initialReportExpected;
    partial.clear();
    watcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    watcher.start(QStringLiteral("wl-paste"),
                  {QStringLiteral("--type"), QStringLiteral("text"), QStringLiteral("--watch"),
                   QStringLiteral("sh"), QStringLiteral("-c"), watchCommand});
}

void DataControlClipboard::setWatching(bool now)
{
    if (watching != now) {
        watching = now;
        emit watchingChanged(now);
    }
}

void DataControlClipboard::readReports()
{
    partial += watcher.readAllStandardOutput();
    int end;
    while ((end = partial.indexOf('\n')) >= 0) {
        const QByteArray line = partial.left(end);
        partial.remove(0, end + 1);
        report(QString::fromUtf8(QByteArray::fromBase64(line)));
    }
}

void DataControlClipboard::report(const QString &reported)
{
    text = reported;
    failures = 0;
    if (skipNextReport) {
        skipNextReport = false;
        setWatching(true);
        return;
    }
    // An emptied selection (its owner went, or it holds no text) is no copy to send.
    if (reported.isEmpty())
        return;
    // One of our own writes coming back, already counted; those made before it were replaced
    // before the watcher saw them.
    const qsizetype own = ownWrites.indexOf(reported);
    if (own >= 0) {
        ownWrites.remove(0, own + 1);
        return;
    }
    ownWrites.clear();
    ++count;
    emit counted();
}

void DataControlClipboard::watcherEnded()
{
    setWatching(false);
    // A watcher that ran a good while had no part in an earlier failure.
    if (running.isValid() && running.hasExpired(60000))
        failures = 0;
    running.invalidate();
    if (failures == 0)
        qCWarning(lcClipboard) << "The clipboard watcher (wl-paste) stopped:"
                               << watcher.errorString() << "- starting it again";
    if (failures == MaxFailures) {
        // wl-paste that cannot watch this compositor (an older one without its protocol).
        qCWarning(lcClipboard) << "The clipboard watcher keeps failing; clipboard sync is off "
                                  "until Lumrik starts again";
        return;
    }
    // 1 s, 2 s, 4 s ... between tries: a missing compositor costs next to nothing.
    restart.start(1000 << failures);
    ++failures;
}

qint64 DataControlClipboard::writePlainText(const QString &newText)
{
    ++count; // the declaration of new contents
    ownWrites.append(newText);
    if (ownWrites.size() > MaxOwnWrites)
        ownWrites.removeFirst();
    text = newText;
    if (copying)
        waitingCopy = newText;
    else
        startCopy(newText);
    return count;
}

void DataControlClipboard::startCopy(const QString &newText)
{
    // wl-copy returns once the selection is ours, leaving a server that holds it until another
    // copy replaces it, also after Lumrik quits. The text goes through a pipe: arguments are
    // visible to every user.
    auto *copy = new QProcess(this);
    copying = copy;
    const auto done = [this, copy] {
        copy->deleteLater();
        if (copying == copy)
            copying = nullptr;
        if (waitingCopy) {
            const QString next = *std::exchange(waitingCopy, std::nullopt);
            startCopy(next);
        }
    };
    connect(copy, &QProcess::finished, this, done);
    connect(copy, &QProcess::errorOccurred, this, [copy, done](QProcess::ProcessError error) {
        qCWarning(lcClipboard) << "wl-copy failed:" << copy->errorString();
        if (error == QProcess::FailedToStart)
            done();
    });
    copy->setProcessChannelMode(QProcess::ForwardedChannels);
    copy->start(QStringLiteral("wl-copy"),
                {QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")});
    copy->write(newText.toUtf8());
    copy->closeWriteChannel();
}

void DataControlClipboard::watchChanges(QObject *context, std::function<void()> handler)
{
    connect(this, &DataControlClipboard::counted, context, std::move(handler));
}

#include "moc_DataControlClipboard.cpp"
