#pragma once

#include <QString>
#include <QStringList>

// The authorization page's redirect to lumrik://oauth, taken apart: the "access_token" pieces
// of the fragment (not percent-decoded) and the "error" pieces of the query, in order.
// Anything but the scheme "lumrik" with host "oauth" yields nothing, and a token that is empty
// or holds characters outside the bearer-token alphabet is dropped.
struct AuthorizationCallback {
    QStringList tokens;
    int denials = 0;

    bool isEmpty() const { return tokens.isEmpty() && denials == 0; }
    static AuthorizationCallback parse(const QString &text);
    static bool isWellFormedToken(const QString &token);
};
