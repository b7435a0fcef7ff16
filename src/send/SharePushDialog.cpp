/*
 * Shows a sheet that forwards a stored push to a target picked from the store's list. The
 * constructor connects the widgets, then loads the targets and looks the push up. Later store
 * updates repeat the lookup and set pushGone, which canAct weighs together with the chosen row,
 * the API object and a running request. doShare repeats both tests, reads the push afresh and
 * sends what shareObject builds. Chooser rows and entries of targets share one index, so the two
 * must be filled together.
 */
#include "SharePushDialog.h"

#include "DeviceModel.h"
#include "EventHub.h"
#include "LocalStore.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the sheet shows of the push it forwards.
QString summaryOf(const PushModel &push)
{
    // The order of the members decides which one shows. Just the first line of each counts: a
    // title of "\nMilk" has an empty first line, so the search moves on to name.
    for (const QString &text :
         {push.title, push.name, push.file_name, push.body, push.url, push.address}) {
        const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return QString();
}

} // namespace

SharePushDialog::SharePushDialog(const PushModel &push, LocalStore *store, EventHub *hub,
                                 OrvendelAPI *api, AlertPresenter *alerts, QWidget *parent)
    : RequestSheet(alerts, parent), store(store), api(api), pushIden(push.iden),
      chooser(new QComboBox(this)), goneNote(new QLabel(this))
{
    setWindowTitle(tr("Share"));
    titleLabel()->setText(tr("Share this push"));
    const QString summary = summaryOf(push);
    descriptionLabel()->setText(summary);
    descriptionLabel()->setVisible(!summary.isEmpty());

    chooser->setAccessibleName(tr("Send to"));
    chooser->view()->setAccessibleName(chooser->accessibleName());
    chooser->setPlaceholderText(tr("No device, friend or channel"));
    // The width comes from the 24 characters set below, not from the longest entry, so a long name
    // does not widen the sheet.
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser->setMinimumContentsLength(24);
    auto *form = new QFormLayout;
    form->addRow(tr("Send &to:"), chooser);
    body()->addLayout(form);

    goneNote->setText(tr("This push has been deleted and can no longer be shared."));
    goneNote->setWordWrap(true);
    goneNote->hide();
    body()->addWidget(goneNote);

    setActionText(tr("Share"));
    connect(chooser, &QComboBox::currentIndexChanged, this, &SharePushDialog::refreshAction);
    connect(actionButton(), &QPushButton::clicked, this, &SharePushDialog::doShare);
    if (hub) {
        connect(hub, &EventHub::NotificationPushesUpdated, this,
                &SharePushDialog::checkPushStillStored);
    }
    // The chooser is already connected, so filling it can run refreshAction while pushGone still
    // has its initial false; the lookup that follows settles the flag.
    loadTargets();
    checkPushStillStored();
}

void SharePushDialog::loadTargets()
{
    targets.clear();
    if (store) {
        for (const DeviceModel &record : store->pushTargets()) {
            targets.append(Target{record.displayName(), record.lumrikDType.value_or(-1),
                                  record.targetIdentifier()});
        }
    }
    chooser->clear();
    for (const Target &target : std::as_const(targets))
        chooser->addItem(target.name);
    chooser->setEnabled(!targets.isEmpty());
    chooser->setCurrentIndex(targets.isEmpty() ? -1 : 0);
}

int SharePushDialog::selectedIndex() const
{
    return chooser->currentIndex();
}

void SharePushDialog::setSelectedIndex(int index)
{
    chooser->setCurrentIndex(index);
}

void SharePushDialog::checkPushStillStored()
{
    // A missing store counts as a deleted push, which also keeps doShare from reaching through a
    // null store.
    pushGone = !store || !store->pushWithIden(pushIden);
    goneNote->setVisible(pushGone);
    refreshAction();
}

bool SharePushDialog::canAct() const
{
    const int index = selectedIndex();
    return !isRequesting() && api && !pushGone && index >= 0 && index < targets.size();
}

QJsonObject SharePushDialog::shareObject(const PushModel &push, const Target &target)
{
    QJsonObject object;
    object.insert(OrvendelAPI::targetKeyForType(target.type), target.iden);
    const std::pair<const char *, const QString *> members[] = {
        {"type", &push.type},           {"body", &push.body},
        {"title", &push.title},         {"address", &push.address},
        {"name", &push.name},           {"url", &push.url},
        {"file_name", &push.file_name}, {"file_type", &push.file_type},
        {"file_url", &push.file_url},
    };
    for (const auto &[key, value] : members) {
        // Null means absent; a string that is empty but not null is still sent.
        if (!value->isNull())
            object.insert(QLatin1String(key), *value);
    }
    if (push.items) {
        QJsonArray texts;
        for (const QJsonValue &item : *push.items) {
            // An item that is not an object yields an undefined value and is skipped.
            // [{"text":"Milk"},{"checked":true}] becomes ["Milk"], and a list without texts still
            // sends an empty array.
            const QJsonValue text = item.toObject().value(QLatin1String("text"));
            if (text.isString())
                texts.append(text);
        }
        object.insert(QLatin1String("items"), texts);
    }
    return object;
}

void SharePushDialog::doShare()
{
    // Without a hub nothing else renews pushGone after the sheet opens. The dereference of push
    // below relies on this check, as canAct refuses once the flag is set.
    checkPushStillStored();
    if (!canAct())
        return;
    // The stored push as it is now: a list may have changed since the sheet opened.
    const std::optional<PushModel> push = store->pushWithIden(pushIden);
    const QJsonObject object = shareObject(*push, targets.at(selectedIndex()));
    sendRequest([this, object](ResultCallback rc) { return api->sendPush(object, rc); },
                [this](const QJsonValue &) { accept(); });
}

#include "moc_SharePushDialog.cpp"
