/*
 * Lists pushes by row number and builds a row's texts only when data or pushAt asks for them. Both
 * go through row(), which looks in the rows hash first and otherwise reads the push and runs it
 * through PushTexts. The hash is keyed by row number and holds names taken from the records and
 * the account, so a change to the list or to the names has to clear it. Ages are not kept there
 * but computed on each request, because they depend on the clock.
 */
#include "PushesListModel.h"

#include "LocalStore.h"
#include "Preferences.h"
#include "PushTexts.h"

namespace {

// Rows kept at most; a screen shows a few dozen.
constexpr int KeptRows = 512;

} // namespace

PushesListModel::PushesListModel(LocalStore &localStore, const Preferences &preferences,
                                 QObject *parent)
    : QAbstractListModel(parent), store(localStore), prefs(preferences)
{}

void PushesListModel::setClock(AgeText::Clock c)
{
    clock = std::move(c);
}

// Sends no model signal, since the number and order of rows stay the same; the caller has to
// repaint the view.
void PushesListModel::loadDevices()
{
    account = prefs.userIden();
    records = DeviceIndex(store.allDeviceRecords());
    rows.clear();
}

void PushesListModel::loadPushes()
{
    // The reset makes attached views drop their selection, so a caller that wants to keep it has
    // to note it beforehand.
    beginResetModel();
    rows.clear();
    allPushes = store.filteredPushes(searchText, record);
    endResetModel();
}

void PushesListModel::setPushesFilter(const QString &text)
{
    searchText = text;
    loadPushes();
}

void PushesListModel::setDeviceFilter(const std::optional<DeviceModel> &selected)
{
    record = selected;
    loadPushes();
}

void PushesListModel::setFilters(const QString &text, const std::optional<DeviceModel> &selected)
{
    searchText = text;
    record = selected;
}

PushModel PushesListModel::pushAt(int r) const
{
    if (r < 0 || r >= allPushes.size())
        return PushModel();
    return row(r).push;
}

// Ids that are not listed are left out: with 9, 7, 4 listed, asking for 4, 8, 7 gives rows 2 and
// 1.
QList<int> PushesListModel::rowsOf(const QList<qint64> &rowIds) const
{
    QList<int> found;
    if (rowIds.isEmpty())
        return found;
    const QList<qint64> &listed = allPushes.rowIds();
    if (rowIds.size() <= 8) {
        // A scan of the ids costs less than hashing 100,000 of them.
        for (qint64 id : rowIds) {
            const qsizetype at = listed.indexOf(id);
            if (at >= 0)
                found.append(int(at));
        }
        return found;
    }
    // From nine ids on, one pass over the list builds a lookup, instead of one scan for each id.
    QHash<qint64, int> position;
    position.reserve(listed.size());
    for (int i = 0; i < listed.size(); ++i)
        position.insert(listed.at(i), i);
    for (qint64 id : rowIds) {
        const auto at = position.constFind(id);
        if (at != position.cend())
            found.append(*at);
    }
    return found;
}

int PushesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(allPushes.size());
}

QVariant PushesListModel::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || i.row() >= allPushes.size())
        return QVariant();
    // The reference holds only until the next call of row(), which may empty the hash.
    const Row &r = row(i.row());
    switch (role) {
    case IdenRole:
        return r.push.iden;
    case Qt::DisplayRole:
    case TitleRole:
        return r.title;
    case TargetRole:
        return r.target;
    case AgeRole:
        return r.push.created ? AgeText::text(*r.push.created, clock()) : QString();
    case BodyRole:
        return r.body;
    case HasExtraRole:
        return r.hasExtra;
    case ExtraRole:
        return r.extra;
    case IconNameRole:
        return r.icon;
    case Qt::AccessibleTextRole: {
        // What the cell shows, in reading order: title, who it is from or to, and its age.
        QStringList parts{r.title, r.target};
        if (r.push.created)
            parts.append(AgeText::text(*r.push.created, clock()));
        // An empty title would otherwise leave a stray comma. Null and empty strings compare
        // equal, so both are removed.
        parts.removeAll(QString());
        return parts.join(QStringLiteral(", "));
    }
    default:
        return QVariant();
    }
}

const PushesListModel::Row &PushesListModel::row(int r) const
{
    const auto kept = rows.constFind(r);
    if (kept != rows.cend())
        return *kept;
    // Emptied in one go when full; rows still on screen are built again the next time they are
    // asked for.
    if (rows.size() >= KeptRows)
        rows.clear();
    Row made;
    made.push = allPushes.at(r);
    made.target = PushTexts::targetText(made.push, records, account);
    made.title = PushTexts::title(made.push);
    made.body = PushTexts::body(made.push);
    made.hasExtra = PushTexts::hasExtraLine(made.push);
    // A link without a URL keeps hasExtra set and gets an empty text here.
    made.extra = made.hasExtra && !made.push.url.isNull() ? made.push.url : QString();
    made.icon = PushTexts::iconName(made.push.type);
    return *rows.insert(r, made);
}

#include "moc_PushesListModel.cpp"
