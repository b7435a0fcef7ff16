#include "CaptureProcess.h"

CaptureProcess::CaptureProcess(CaptureCommand c, QObject *parent)
    : QObject(parent), command(std::move(c))
{}

CaptureProcess::~CaptureProcess()
{
    // A capture still waiting for the user ends with its owner.
    for (QProcess *process : findChildren<QProcess *>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

QProcess *CaptureProcess::newProcess()
{
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || done)
            return;
        done = true;
        emit failedToStart(process->errorString());
        process->deleteLater();
    });
    return process;
}

void CaptureProcess::start()
{
    if (command.regionProgram.isEmpty()) {
        runCapture(QString());
        return;
    }
    QProcess *region = newProcess();
    connect(region, &QProcess::finished, this,
            [this, region](int exitCode, QProcess::ExitStatus status) {
                region->deleteLater();
                if (status != QProcess::NormalExit || exitCode != 0) {
                    // The user cancelled the selection.
                    done = true;
                    emit finished(status == QProcess::NormalExit ? exitCode : 1);
                    return;
                }
                runCapture(QString::fromUtf8(region->readAllStandardOutput()).trimmed());
            });
    region->start(command.regionProgram, {});
}

void CaptureProcess::runCapture(const QString &region)
{
    QStringList arguments = command.arguments;
    if (!command.regionProgram.isEmpty())
        arguments.replaceInStrings(QStringLiteral("%g"), region);
    QProcess *process = newProcess();
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (done)
                    return;
                done = true;
                emit finished(status == QProcess::NormalExit ? exitCode : 1);
            });
    process->start(command.program, arguments);
}

#include "moc_CaptureProcess.cpp"
