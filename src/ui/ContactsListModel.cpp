/*
 * Presents the store's records as list rows below a fixed "Everything" row. That row has no record
 * behind it, so row n stands for the record at n - 1, and every lookup applies this shift. Edited
 * names live in an overlay keyed by row, which takes precedence over the record's name; the record
 * itself is not changed, and the rename is passed on by a signal.
 */
#include "ContactsListModel.h"

#include "LocalStore.h"
#include "RecordTexts.h"

// The store is kept by reference and must outlive the model.
ContactsListModel::ContactsListModel(LocalStore &localStore, QObject *parent)
    : QAbstractListModel(parent), store(localStore)
{}

void ContactsListModel::loadDevices()
{
    beginResetModel();
    allDevices = store.listedRecords();
    // The overlay must go with the old list: after a reload the same row number may belong to
    // another record.
    typedNames.clear();
    endResetModel();
}

// Returns a copy, which stays valid when the list is reloaded.
std::optional<DeviceModel> ContactsListModel::recordAt(int row) const
{
    if (row < 1 || row > allDevices.size())
        return std::nullopt;
    return allDevices.at(row - 1);
}

int ContactsListModel::rowOfIden(const QString &iden) const
{
    for (qsizetype i = 0; i < allDevices.size(); ++i) {
        if (allDevices.at(i).iden == iden)
            return int(i) + 1;
    }
    return -1;
}

int ContactsListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, as the list is flat; the + 1 is the "Everything" row.
    return parent.isValid() ? 0 : int(allDevices.size()) + 1;
}

namespace {

// A row as a screen reader reads it: the name, then the description when there is one.
QString accessibleText(const QString &name, const QString &description)
{
    return description.isEmpty() ? name : QStringLiteral("%1, %2").arg(name, description);
}

} // namespace

QVariant ContactsListModel::data(const QModelIndex &index, int role) const
{
    // A row equal to the number of records is valid because of that extra row: with 3 records the
    // rows are 0 to 3.
    if (!index.isValid() || index.row() > allDevices.size())
        return QVariant();
    const int row = index.row();
    if (row == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return RecordTexts::everythingName();
        case DescriptionRole:
            return RecordTexts::everythingDescription();
        case IconNameRole:
            return RecordTexts::everythingIconName();
        case EditableRole:
            return false;
        case Qt::AccessibleTextRole:
            return accessibleText(RecordTexts::everythingName(),
                                  RecordTexts::everythingDescription());
        default:
            return QVariant();
        }
    }
    const DeviceModel &r = allDevices.at(row - 1);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // An entry counts even if its text is empty, so presence is tested rather than content.
        const auto typed = typedNames.constFind(row);
        return typed != typedNames.cend() ? *typed : RecordTexts::name(r);
    }
    case DescriptionRole:
        return RecordTexts::description(r);
    case IconNameRole:
        return RecordTexts::iconName(r);
    case EditableRole:
        return RecordTexts::isNameEditable(r);
    case IdenRole:
        return r.iden;
    case Qt::AccessibleDescriptionRole:
        return RecordTexts::description(r);
    case Qt::AccessibleTextRole:
        // Going through the display role lets a screen reader hear a typed name as well.
        return accessibleText(data(index, Qt::DisplayRole).toString(), RecordTexts::description(r));
    default:
        return QVariant();
    }
}

Qt::ItemFlags ContactsListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    // The item flag follows the editable role, so views and setData() apply the same rule.
    if (index.isValid() && data(index, EditableRole).toBool())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ContactsListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The name is stored before the signals go out, so a view that repaints on dataChanged already
    // finds it.
    typedNames.insert(index.row(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit renameRequested(index.row(), value.toString());
    return true;
}

#include "moc_ContactsListModel.cpp"
