#pragma once

#include "AgeText.h"
#include "DeviceIndex.h"
#include "PushList.h"
#include "PushModel.h"

#include <QAbstractListModel>
#include <QHash>
#include <optional>

class LocalStore;
class Preferences;

// The pushes of the local store, newest first, narrowed by search text and record: one row
// per push of the store's lazy list. A row's push and texts are read when the row is first
// shown and kept while it is on screen, so a list of 100,000 pushes costs one number per row.
class PushesListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        IdenRole = Qt::UserRole + 1,
        TargetRole,
        AgeRole,
        TitleRole,
        BodyRole,
        HasExtraRole,
        ExtraRole,
        IconNameRole,
    };

    PushesListModel(LocalStore &store, const Preferences &preferences, QObject *parent = nullptr);

    void setClock(AgeText::Clock clock);
    // Re-reads the account's identifier and the records that name senders and targets; the
    // rows show the new names the next time they are drawn.
    void loadDevices();
    // Re-reads the list with the current filters (a model reset).
    void loadPushes();
    void setPushesFilter(const QString &text);
    void setDeviceFilter(const std::optional<DeviceModel> &record);
    // Sets both filters without reading: they apply from the next loadPushes.
    void setFilters(const QString &text, const std::optional<DeviceModel> &record);
    const QString &filter() const { return searchText; }
    const std::optional<DeviceModel> &deviceFilter() const { return record; }
    const QString &userIden() const { return account; }
    const DeviceIndex &devices() const { return records; }

    const PushList &pushes() const { return allPushes; }
    PushModel pushAt(int row) const;
    // The rows of the given store row ids that are listed, in the order given.
    QList<int> rowsOf(const QList<qint64> &rowIds) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row {
        PushModel push;
        QString target;
        QString title;
        QString body;
        QString extra;
        QString icon;
        bool hasExtra = false;
    };
    const Row &row(int row) const;

    LocalStore &store;
    const Preferences &prefs;
    AgeText::Clock clock = AgeText::systemClock();
    QString searchText;
    std::optional<DeviceModel> record;
    QString account;
    DeviceIndex records;
    PushList allPushes;
    mutable QHash<int, Row> rows;
};
