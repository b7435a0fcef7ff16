#pragma once

#include "PushModel.h"

#include <QList>

class LocalStore;

// An ordered list of stored pushes that loads each push only when asked for it, so that a
// list of 100,000 pushes costs one number per row until rows are shown. Valid until the next
// clearStores of its store; a push deleted since reads as an empty model.
class PushList
{
public:
    PushList() = default;
    PushList(QList<qint64> rowIds, LocalStore *store) : m_rowIds(std::move(rowIds)), m_store(store)
    {}

    qsizetype size() const { return m_rowIds.size(); }
    bool isEmpty() const { return m_rowIds.isEmpty(); }
    PushModel at(qsizetype index) const;
    QList<PushModel> toList() const;
    const QList<qint64> &rowIds() const { return m_rowIds; }

private:
    QList<qint64> m_rowIds;
    LocalStore *m_store = nullptr;
};
