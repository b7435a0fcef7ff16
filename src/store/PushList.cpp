#include "PushList.h"

#include "LocalStore.h"

PushModel PushList::at(qsizetype index) const
{
    return m_store ? m_store->pushWithRowId(m_rowIds.at(index)).value_or(PushModel()) : PushModel();
}

QList<PushModel> PushList::toList() const
{
    QList<PushModel> pushes;
    pushes.reserve(m_rowIds.size());
    for (qsizetype i = 0; i < m_rowIds.size(); ++i)
        pushes.append(at(i));
    return pushes;
}
