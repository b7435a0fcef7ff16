// orvendel-sim: the local Orvendel service for the demo and for end-to-end tests.
#include "OrvendelSim.h"
#include "SimAccountGenerator.h"
#include "SimStreamServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvendel-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Local Orvendel service on 127.0.0.1. Prints the LUMRIK_* environment lines a client "
        "needs, then serves until stopped."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("HTTP port (0: any free port)."),
                                        QStringLiteral("P"), QStringLiteral("0"));
    const QCommandLineOption streamPortOption(QStringLiteral("stream-port"),
                                              QStringLiteral("Stream port (0: any free port)."),
                                              QStringLiteral("Q"), QStringLiteral("0"));
    const QCommandLineOption accountOption(QStringLiteral("account"),
                                           QStringLiteral("Account file (JSON) to serve."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption generateOption(
        QStringLiteral("generate"),
        QStringLiteral("Serve a generated account: N pushes, M devices, then optionally "
                       "friends, grants, subscriptions and channels."),
        QStringLiteral("N:M[:F:G:S:C]"));
    const QCommandLineOption randomStateOption(
        QStringLiteral("random-state"),
        QStringLiteral("Random state of --generate: the same state gives the same account."),
        QStringLiteral("R"), QStringLiteral("1"));
    const QCommandLineOption writeOption(
        QStringLiteral("write-account"),
        QStringLiteral("Write the account that would be served to FILE and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption nopOption(
        QStringLiteral("nop-interval"),
        QStringLiteral("Milliseconds between the stream's \"nop\" messages (default 30000)."),
        QStringLiteral("MS"), QStringLiteral("30000"));
    parser.addOptions({portOption, streamPortOption, accountOption, generateOption,
                       randomStateOption, writeOption, nopOption});
    parser.process(app);

    QTextStream err(stderr);
    OrvendelSim sim;
    // Stored files go up to 20 MiB; leave room for the multipart form around them.
    sim.setMaxBodySize(64LL * 1024 * 1024);
    if (parser.isSet(accountOption) && parser.isSet(generateOption)) {
        err << "orvendel-sim: give either --account or --generate\n";
        return 2;
    }
    if (parser.isSet(accountOption)) {
        QString error;
        if (!sim.loadAccountFile(parser.value(accountOption), &error)) {
            err << "orvendel-sim: cannot load " << parser.value(accountOption) << ": " << error
                << '\n';
            return 1;
        }
    } else if (parser.isSet(generateOption)) {
        SimAccountGenerator::Options options;
        if (!SimAccountGenerator::parseProfile(parser.value(generateOption), &options)) {
            err << "orvendel-sim: --generate expects N:M[:F:G:S:C]\n";
            return 2;
        }
        bool stateOk = false;
        options.randomState = parser.value(randomStateOption).toUInt(&stateOk);
        if (!stateOk) {
            err << "orvendel-sim: --random-state expects a number from 0 to 4294967295\n";
            return 2;
        }
        sim.loadAccount(SimAccountGenerator::generate(options));
    }

    if (parser.isSet(writeOption)) {
        QFile file(parser.value(writeOption));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QJsonDocument(sim.account()->toJson()).toJson(QJsonDocument::Indented)) <
                0) {
            err << "orvendel-sim: cannot write " << file.fileName() << '\n';
            return 1;
        }
        return 0;
    }

    bool portOk = false;
    bool streamPortOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    const uint streamPort = parser.value(streamPortOption).toUInt(&streamPortOk);
    if (!portOk || !streamPortOk || port > 65535 || streamPort > 65535) {
        err << "orvendel-sim: ports are numbers from 0 to 65535\n";
        return 2;
    }
    bool nopOk = false;
    const int nopMs = parser.value(nopOption).toInt(&nopOk);
    if (!nopOk || nopMs < 10) {
        err << "orvendel-sim: --nop-interval expects a number of milliseconds from 10\n";
        return 2;
    }
    sim.stream()->setNopInterval(nopMs);
    if (!sim.start(quint16(port), quint16(streamPort))) {
        err << "orvendel-sim: cannot listen on 127.0.0.1 port " << port << '\n';
        return 1;
    }

    QTextStream out(stdout);
    for (const QString &line : sim.environmentLines())
        out << line << '\n';
    out.flush();
    err << "orvendel-sim: serving account "
        << sim.account()->user().value(QLatin1String("email")).toString() << ", access token "
        << sim.accessToken() << '\n';
    err.flush();
    return app.exec();
}
