#include "SimAuthorizePage.h"

#include "SimAccount.h"
#include "SimRouter.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kRedirect = QStringLiteral("lumrik://oauth");

struct AuthorizeRequest {
    QString clientId;
    QString redirectUri;
    QString responseType;
    QString scope;
    QString decision;
    QString state; // handed back unchanged in the redirect
};

QString formValue(const QUrlQuery &form, const char *key)
{
    return form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

AuthorizeRequest fromForm(const QUrlQuery &form)
{
    return {formValue(form, "client_id"),     formValue(form, "redirect_uri"),
            formValue(form, "response_type"), formValue(form, "scope"),
            formValue(form, "decision"),      formValue(form, "state")};
}

QUrlQuery formBody(const QByteArray &body)
{
    // application/x-www-form-urlencoded: "+" stands for a space.
    QByteArray text = body;
    text.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(text));
}

SimHttpResponse html(int status, const QString &title, const QString &content)
{
    SimHttpResponse page;
    page.status = status;
    page.contentType = "text/html; charset=utf-8";
    page.body = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                               "<title>%1</title></head><body><h1>%1</h1>%2</body></html>\n")
                    .arg(title.toHtmlEscaped(), content)
                    .toUtf8();
    return page;
}

std::optional<SimHttpResponse> rejected(const AuthorizeRequest &r, const QString &clientId)
{
    QString problem;
    if (r.clientId != clientId)
        problem = QStringLiteral("Unknown client.");
    else if (r.redirectUri != kRedirect)
        problem = QStringLiteral("The redirect address is not registered for this client.");
    else if (r.responseType != QLatin1String("token"))
        problem = QStringLiteral("Unsupported response type.");
    if (problem.isEmpty())
        return std::nullopt;
    return html(400, QStringLiteral("Authorization error"),
                QStringLiteral("<p>") + problem.toHtmlEscaped() + QStringLiteral("</p>"));
}

QString hidden(const char *name, const QString &value)
{
    return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
        .arg(QLatin1String(name), value.toHtmlEscaped());
}

// The client's "state", echoed as one more piece of the redirect's fragment or query.
QString statePiece(const QString &state)
{
    if (state.isEmpty())
        return QString();
    return QStringLiteral("&state=") + QString::fromLatin1(QUrl::toPercentEncoding(state));
}

SimHttpResponse redirect(const QString &location)
{
    SimHttpResponse r;
    r.status = 302;
    r.contentType = "text/html; charset=utf-8";
    r.headers.append({"Location", location.toUtf8()});
    r.body = "<!DOCTYPE html>\n<html><body>Returning to the application.</body></html>\n";
    return r;
}

} // namespace

void SimAuthorizePage::install(SimRouter *router, SimAccount *account, const QString &clientId)
{
    router->addRoute(
        "GET", QStringLiteral("/authorize"),
        [clientId, account](const SimHttpRequest &request, const QStringList &) {
            const AuthorizeRequest r{request.queryValue(QStringLiteral("client_id")),
                                     request.queryValue(QStringLiteral("redirect_uri")),
                                     request.queryValue(QStringLiteral("response_type")),
                                     request.queryValue(QStringLiteral("scope")),
                                     QString(),
                                     request.queryValue(QStringLiteral("state"))};
            if (const auto error = rejected(r, clientId))
                return *error;
            const QString email =
                account->user().value(QLatin1String("email")).toString().toHtmlEscaped();
            const QString fields = hidden("client_id", r.clientId) +
                                   hidden("redirect_uri", r.redirectUri) +
                                   hidden("response_type", r.responseType) +
                                   hidden("scope", r.scope) + hidden("state", r.state);
            const QString content =
                QStringLiteral("<p><b>Lumrik</b> asks for access to your Orvendel account "
                               "%1 (scope: %2).</p>"
                               "<form method=\"post\" action=\"/authorize\">%3"
                               "<button name=\"decision\" value=\"approve\">Approve</button> "
                               "<button name=\"decision\" value=\"deny\">Deny</button>"
                               "</form>")
                    .arg(email, r.scope.toHtmlEscaped(), fields);
            return html(200, QStringLiteral("Authorize Lumrik"), content);
        });

    router->addRoute("POST", QStringLiteral("/authorize"),
                     [clientId, account](const SimHttpRequest &request, const QStringList &) {
                         const AuthorizeRequest r = fromForm(formBody(request.body));
                         if (const auto error = rejected(r, clientId))
                             return *error;
                         if (r.decision == QLatin1String("approve"))
                             return redirect(kRedirect + QStringLiteral("#access_token=") +
                                             account->mintToken() +
                                             QStringLiteral("&token_type=Bearer") +
                                             statePiece(r.state));
                         return redirect(kRedirect + QStringLiteral("?error=access_denied") +
                                         statePiece(r.state));
                     });
}
