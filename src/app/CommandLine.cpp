#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSend = QStringLiteral("send");
const QString kSignIn = QStringLiteral("sign-in");
const QString kPrintUrl = QStringLiteral("--print-url");
const QString kSignOut = QStringLiteral("--sign-out");
const QString kText = QStringLiteral("--text");

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine c;
    if (arguments.isEmpty())
        return c;
    const QString &first = arguments.first();
    if (first.startsWith(QLatin1String("lumrik:"), Qt::CaseInsensitive)) {
        c.action = Action::AuthorizationCallback;
        c.url = first;
    } else if (first == kSend && arguments.size() > 1) {
        c.action = Action::Send;
        c.textOnly = arguments.at(1) == kText;
        c.items = arguments.mid(c.textOnly ? 2 : 1);
        if (c.items.isEmpty())
            c.action = Action::Unknown;
    } else if (first == kSignIn && arguments.size() <= 2 &&
               (arguments.size() == 1 || arguments.at(1) == kPrintUrl)) {
        c.action = Action::SignIn;
        c.printUrl = arguments.size() == 2;
    } else if (first == kSignOut) {
        c.action = Action::SignOut;
    } else {
        c.action = Action::Unknown;
    }
    return c;
}

QStringList CommandLine::resolvedForForwarding(const QStringList &arguments, const QString &cwd)
{
    if (arguments.size() < 2 || arguments.first() != kSend || arguments.at(1) == kText)
        return arguments;
    QStringList out{kSend};
    for (const QString &item : arguments.mid(1)) {
        const QFileInfo file(QDir(cwd), item);
        out.append(QFileInfo(item).isRelative() && file.exists() ? file.absoluteFilePath() : item);
    }
    return out;
}

QStringList CommandLine::withStandardInput(const QStringList &arguments, const QString &input)
{
    if (arguments != QStringList{kSend, QStringLiteral("-")})
        return arguments;
    return {kSend, kText, input};
}
