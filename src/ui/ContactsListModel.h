#pragma once

#include "DeviceModel.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <optional>

class LocalStore;

// The rows of the records list: "Everything", then one row per listed record (devices,
// friends, grants, subscriptions). A name typed into a row is shown until the next reload,
// so a rename the service refused keeps what the user typed.
class ContactsListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        DescriptionRole = Qt::UserRole + 1,
        IconNameRole,
        EditableRole,
        IdenRole,
    };

    ContactsListModel(LocalStore &store, QObject *parent = nullptr);

    // Re-reads the records (a model reset); typed names are forgotten.
    void loadDevices();
    const QList<DeviceModel> &records() const { return allDevices; }
    // None for row 0 ("Everything") or a row out of range.
    std::optional<DeviceModel> recordAt(int row) const;
    // The row of the record with that identifier, or -1.
    int rowOfIden(const QString &iden) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edited name: shown at once and handed on as a rename request.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void renameRequested(int row, const QString &name);

private:
    LocalStore &store;
    QList<DeviceModel> allDevices;
    QHash<int, QString> typedNames;
};
