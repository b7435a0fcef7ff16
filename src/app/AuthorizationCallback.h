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
    // The "state" the sign-in sent, as echoed in the fragment or the query (the last one).
    QString state;
    bool hasState = false;

    bool isEmpty() const { return tokens.isEmpty() && denials == 0; }
    static AuthorizationCallback parse(const QString &text);
    static bool isWellFormedToken(const QString &token);

private:
    void takeState(const QStringList &piece);
};
