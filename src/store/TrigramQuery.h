#pragma once

#include <QString>

// Builds the full-text query that narrows a substring search to candidate rows of the
// trigram index: every distinct three-character piece of the folded text, each quoted as a
// literal, joined with AND. The candidates are then checked for the whole text.
class TrigramQuery
{
public:
    static constexpr int MaxTerms = 16;
    // A null string when the text is shorter than three characters (no index lookup).
    static QString matchExpression(const QString &foldedText);
};
