#include "TrigramQuery.h"

#include <QList>
#include <QStringList>

QString TrigramQuery::matchExpression(const QString &foldedText)
{
    const QList<uint> codePoints = foldedText.toUcs4();
    const qsizetype count = codePoints.size() - 2;
    if (count <= 0)
        return QString();
    // Spread the terms over the whole text when it has more pieces than we look up.
    const qsizetype step = count > MaxTerms ? (count + MaxTerms - 1) / MaxTerms : 1;
    QStringList terms;
    for (qsizetype i = 0; i < count; i += step) {
        QString piece = QString::fromUcs4(reinterpret_cast<const char32_t *>(&codePoints[i]), 3);
        piece.replace(QLatin1Char('"'), QLatin1String("\"\""));
        const QString term = QLatin1Char('"') + piece + QLatin1Char('"');
        if (!terms.contains(term))
            terms.append(term);
    }
    return terms.join(QLatin1String(" AND "));
}
