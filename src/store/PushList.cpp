#include "PushList.h"

#include "CoreDataHelper.h"

PushModel PushList::at(qsizetype index) const
{
    return CoreDataHelper::pushWithRowId(m_rowIds.at(index)).value_or(PushModel());
}

QList<PushModel> PushList::toList() const
{
    QList<PushModel> pushes;
    pushes.reserve(m_rowIds.size());
    for (qsizetype i = 0; i < m_rowIds.size(); ++i)
        pushes.append(at(i));
    return pushes;
}
