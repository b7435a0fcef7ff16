#pragma once

#include <QString>

// Folds text for searching: compatibility decomposition, Unicode case folding and removal of
// combining marks, so that "Émile" and "EMILE" fold alike in any script.
class TextFolder
{
public:
    static QString fold(const QString &text);
};
