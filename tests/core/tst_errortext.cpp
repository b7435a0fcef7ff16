#include "ErrorText.h"
#include "NetworkAccess.h"
#include "OrvendelAPI.h"
#include "ServiceError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ServiceErrorKind)

namespace {

// A loopback server that answers every connection in one way: with fixed bytes once the
// client has spoken, by closing at once, or not at all.
class RawServer : public QTcpServer
{
public:
    enum class Manner { Answer, Close, Silent };

    RawServer(Manner manner, QByteArray answer = QByteArray()) : manner(manner), answer(answer)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                if (this->manner == Manner::Close)
                    socket->close();
                else if (this->manner == Manner::Answer)
                    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                        socket->readAll();
                        socket->write(this->answer);
                        socket->disconnectFromHost();
                    });
            }
        });
        listen(QHostAddress::LocalHost);
    }

    QString url(const char *scheme) const
    {
        return u"%1://127.0.0.1:%2/file"_s.arg(QLatin1String(scheme)).arg(serverPort());
    }

private:
    Manner manner;
    QByteArray answer;
};

QByteArray httpAnswer(const char *statusLine, const QByteArray &body = QByteArray(),
                      const char *type = "text/plain")
{
    return QByteArray(statusLine) + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The failure of a plain GET, as the downloader and uploader see it.
std::optional<ServiceError> transferFailure(const QString &url, int timeoutMs)
{
    QNetworkRequest request = NetworkAccess::request(QUrl(url));
    if (timeoutMs > 0)
        request.setTransferTimeout(timeoutMs);
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!finished.wait(20000) || reply->error() == QNetworkReply::NoError)
        return std::nullopt;
    return NetworkAccess::errorOf(reply.get());
}

// The failure of an API request, as the sign-in and the composer see it.
std::optional<ServiceError> apiFailure(const QString &url)
{
    QObject receiver;
    std::optional<ServiceError> failure;
    QNetworkAccessManager network;
    OrvendelAPI api(&network, u"token"_s, url);
    api.getUserInfo(
        ResultCallback(&receiver, {}, [&failure](const ServiceError &error) { failure = error; }));
    if (!QTest::qWaitFor([&failure] { return failure.has_value(); }, 20000))
        return std::nullopt;
    return failure;
}

} // namespace

// What an alert says about a failed transfer: human words, never a type or enum name or a
// bare number, for the failures a user meets.
class TestErrorText : public QObject
{
    Q_OBJECT

private slots:
    void alertForNetworkErrors_data();
    void alertForNetworkErrors();
};

void TestErrorText::alertForNetworkErrors_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<ServiceErrorKind>("kind");
    QTest::addColumn<QString>("informative"); // empty: any text that passes the checks

    const QString network = u"Check your network connection and try again."_s;
    QTest::newRow("no connection")
        << u"close"_s << QByteArray() << ServiceErrorKind::NoConnection << network;
    QTest::newRow("host not found")
        << u"unknown host"_s << QByteArray() << ServiceErrorKind::HostNotFound << network;
    QTest::newRow("time-out") << u"silent"_s << QByteArray() << ServiceErrorKind::TimedOut
                              << network;
    QTest::newRow("tls") << u"tls"_s << httpAnswer("HTTP/1.1 200 OK") << ServiceErrorKind::Tls
                         << network;
    QTest::newRow("refused") << u"refused"_s << QByteArray() << ServiceErrorKind::Refused
                             << network;
    QTest::newRow("404 with reason")
        << u"get"_s << httpAnswer("HTTP/1.1 404 Not Found", "gone") << ServiceErrorKind::Http
        << u"The service answered: Not Found."_s;
    QTest::newRow("404 without reason")
        << u"get"_s << httpAnswer("HTTP/1.1 404 ", "gone") << ServiceErrorKind::Http << QString();
    QTest::newRow("500 with reason")
        << u"get"_s << httpAnswer("HTTP/1.1 500 Internal Server Error", "oops")
        << ServiceErrorKind::Http << u"The service answered: Internal Server Error."_s;
    QTest::newRow("500 without reason")
        << u"get"_s << httpAnswer("HTTP/1.1 500 ", "oops") << ServiceErrorKind::Http << QString();
    QTest::newRow("not json") << u"api"_s
                              << httpAnswer("HTTP/1.1 200 OK", "<html>Sign in</html>", "text/html")
                              << ServiceErrorKind::NotJson << QString();
}

void TestErrorText::alertForNetworkErrors()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, answer);
    QFETCH(ServiceErrorKind, kind);
    QFETCH(QString, informative);

    std::optional<ServiceError> error;
    if (how == u"unknown host"_s) {
        error = transferFailure(u"http://files.lumrik-test.invalid/file"_s, 0);
    } else if (how == u"refused"_s) {
        QString url;
        {
            RawServer closed(RawServer::Manner::Silent);
            url = closed.url("http");
        }
        error = transferFailure(url, 0);
    } else {
        if (how == u"tls"_s && !QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        const RawServer::Manner manner = how == u"close"_s    ? RawServer::Manner::Close
                                         : how == u"silent"_s ? RawServer::Manner::Silent
                                                              : RawServer::Manner::Answer;
        RawServer server(manner, answer);
        QVERIFY(server.isListening());
        if (how == u"api"_s)
            error = apiFailure(u"http://127.0.0.1:%1/v2"_s.arg(server.serverPort()));
        else
            error = transferFailure(server.url(how == u"tls"_s ? "https" : "http"),
                                    how == u"silent"_s ? 200 : 0);
    }
    QVERIFY(error);
    QCOMPARE(error->kind, kind);

    const Alert alert = ErrorText::alertFor(*error);
    QCOMPARE(alert.style, Alert::Style::Critical);
    QVERIFY(alert.hasInformativeText);
    if (!informative.isEmpty())
        QCOMPARE(alert.informativeText, informative);
    // Camel-case words are type or enum names; a number standing alone is a code.
    static const QRegularExpression enumName(u"[A-Z][a-z]+[A-Z]|[a-z][A-Z]|::"_s);
    static const QRegularExpression bareNumber(u"(?<![\\w.])\\d+(?![\\w.])"_s);
    for (const QString &text : {alert.messageText, alert.informativeText}) {
        QVERIFY2(!text.trimmed().isEmpty(), "empty text");
        QVERIFY2(!text.contains(u"QNetworkReply"_s), qPrintable(text));
        QVERIFY2(!enumName.match(text).hasMatch(), qPrintable(text));
        QVERIFY2(!bareNumber.match(text).hasMatch(), qPrintable(text));
    }
}

QTEST_MAIN(TestErrorText)
#include "tst_errortext.moc"
