/*
 * Runs the text message sheet around two independent requests: one fetches the phone book of the
 * chosen phone, the other sends the message. Each has its own worker, and a set worker means its
 * request is in flight; the busy state and the action button are derived from the two. Choosing a
 * phone starts a new phone book request and cancels the previous one. A good send closes the
 * sheet, while a failure of either request is shown and leaves it open.
 */
#include "ComposeSmsDialog.h"

#include "Alert.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr qsizetype PartLength = 160;

} // namespace

// The preferences are kept by reference and must outlive the sheet. The service is held through a
// QPointer, which becomes null when the object is destroyed, so it is tested before each use.
ComposeSmsDialog::ComposeSmsDialog(LocalStore *store, const Preferences &preferences,
                                   OrvendelAPI *api, AlertPresenter *alerts, QWidget *parent)
    : RequestSheet(alerts, parent), prefs(preferences), api(api), phoneBox(new QComboBox(this)),
      recipientBox(new QComboBox(this)), messageEdit(new QPlainTextEdit(this)),
      counter(new QLabel(this))
{
    setWindowTitle(tr("Send a text message"));
    titleLabel()->setText(tr("Send a text message"));

    phoneBox->setAccessibleName(tr("Phone"));
    phoneBox->setPlaceholderText(tr("No phone sends text messages"));
    recipientBox->setAccessibleName(tr("To"));
    recipientBox->setEditable(true);
    // Picking an entry writes its number; typed numbers are not added to the list.
    recipientBox->setInsertPolicy(QComboBox::NoInsert);
    recipientBox->lineEdit()->setPlaceholderText(tr("Name or number"));
    recipientBox->lineEdit()->setAccessibleName(tr("To"));
    // The popup lists are widgets of their own and do not take over the accessible name of their
    // box.
    phoneBox->view()->setAccessibleName(phoneBox->accessibleName());
    recipientBox->view()->setAccessibleName(recipientBox->accessibleName());
    messageEdit->setAccessibleName(tr("Message"));
    // Tab moves on to the next field instead of putting a tab character in the message.
    messageEdit->setTabChangesFocus(true);
    messageEdit->setFixedHeight(messageEdit->fontMetrics().lineSpacing() * 5 + 12);
    // The text field handles key presses itself, so Return can only be caught by a filter.
    messageEdit->installEventFilter(this);
    // The counter reads its value ("145/1"); the description says what it counts.
    counter->setAccessibleDescription(tr("Characters left and parts"));
    counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counter->setForegroundRole(QPalette::PlaceholderText);

    auto *form = new QFormLayout;
    form->addRow(tr("&Phone:"), phoneBox);
    form->addRow(tr("&To:"), recipientBox);
    form->addRow(tr("&Message:"), messageEdit);
    form->addRow(QString(), counter);
    body()->addLayout(form);

    setActionText(tr("Send"));
    connect(actionButton(), &QPushButton::clicked, this, &ComposeSmsDialog::sendSMS);
    connect(recipientBox, &QComboBox::activated, this, &ComposeSmsDialog::contactSelected);
    connect(messageEdit, &QPlainTextEdit::textChanged, this,
            [this] { setMessage(messageEdit->toPlainText()); });

    // The phones are loaded before the index signal is connected: filling the box changes its
    // index and would otherwise start a request during setup. The first request is then started
    // explicitly below.
    loadPhones(store);
    counter->setText(charCount());
    connect(phoneBox, &QComboBox::currentIndexChanged, this, &ComposeSmsDialog::retrieveBook);
    if (!phones.isEmpty())
        retrieveBook();
    refreshAction();
}

// The first number counts down within the current part, the second is the part being written. An
// empty message gives "160/1"; 170 units give 160 - 10 = 150 left and 170 / 160 + 1 = 2, so
// "150/2".
QString ComposeSmsDialog::charCountFor(qsizetype length)
{
    return QStringLiteral("%1/%2")
        .arg(PartLength - length % PartLength)
        .arg(length / PartLength + 1);
}

// A reply of another shape yields an empty list, since the JSON conversions fall back to empty
// values; a missing field becomes an empty string in the same way.
QList<ComposeSmsDialog::PhonebookEntry> ComposeSmsDialog::phonebookFrom(const QJsonValue &reply)
{
    QList<PhonebookEntry> entries;
    for (const QJsonValue &value : reply.toObject().value(QLatin1String("phonebook")).toArray()) {
        const QJsonObject element = value.toObject();
        entries.append(PhonebookEntry{
            QStringLiteral("%1 (%2)").arg(element.value(QLatin1String("name")).toString(),
                                          element.value(QLatin1String("phone_type")).toString()),
            element.value(QLatin1String("phone")).toString()});
    }
    // The stable sort keeps entries whose texts differ only in case in the order of the reply.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PhonebookEntry &a, const PhonebookEntry &b) {
                         return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
                     });
    return entries;
}

void ComposeSmsDialog::loadPhones(LocalStore *store)
{
    if (store)
        phones = SmsSender::phones(*store);
    // Box rows and the phones list share their indexes, which is how the chosen row leads to a
    // phone's identifier. Keep both in the same order.
    for (const Phone &phone : std::as_const(phones))
        phoneBox->addItem(phone.name);
    phoneBox->setEnabled(!phones.isEmpty());
    // Index -1 makes the box show its placeholder about missing phones.
    phoneBox->setCurrentIndex(phones.isEmpty() ? -1 : 0);
}

int ComposeSmsDialog::selectedIndex() const
{
    return phoneBox->currentIndex();
}

void ComposeSmsDialog::setSelectedIndex(int index)
{
    phoneBox->setCurrentIndex(index);
}

QString ComposeSmsDialog::number() const
{
    return recipientBox->currentText();
}

QString ComposeSmsDialog::charCount() const
{
    return charCountFor(text.size());
}

// Call this after each change to a worker; nothing else here keeps the busy display in step with
// the requests.
void ComposeSmsDialog::updateWorking()
{
    setBusy(isWorking());
    refreshAction();
}

// A running phone book request does not block sending, because a number can be typed without it. A
// running send does, which prevents a second message from a repeated click.
bool ComposeSmsDialog::canAct() const
{
    const int index = selectedIndex();
    return !smsWorker && api && index >= 0 && index < phones.size();
}

// Runs at setup and on each change of phone. Without a service or a valid choice it returns before
// touching the request in flight.
void ComposeSmsDialog::retrieveBook()
{
    const int index = selectedIndex();
    if (!api || index < 0 || index >= phones.size())
        return;
    // Only the book of the phone now chosen may fill the list.
    if (contactsWorker)
        contactsWorker->cancel();
    contactsWorker =
        api->getPhonebookFor(phones.at(index).iden,
                             ResultCallback(
                                 this, [this](const QJsonValue &reply) { contactsCallback(reply); },
                                 [this](const ServiceError &error) { contactsErr(error); }));
    updateWorking();
}

void ComposeSmsDialog::contactsCallback(const QJsonValue &reply)
{
    // The worker is cleared before the state is refreshed, or the sheet would still count as busy.
    // The same order holds in the other result handlers.
    contactsWorker.clear();
    updateWorking();
    // A reply can arrive normally and still carry an error, so this is checked before its content
    // is used.
    if (Alert::isErrorEnvelope(reply)) {
        showFailure(reply);
        return;
    }
    // The book is replaced together with the list, since a picked row is looked up in it by index.
    book = phonebookFrom(reply);
    const QString typed = recipientBox->currentText();
    recipientBox->clear();
    for (const PhonebookEntry &entry : std::as_const(book))
        recipientBox->addItem(entry.name);
    // Filling the list must not replace what the user has typed.
    recipientBox->setCurrentIndex(-1);
    recipientBox->setEditText(typed);
}

void ComposeSmsDialog::contactsErr(const ServiceError &error)
{
    contactsWorker.clear();
    updateWorking();
    showError(error);
}

// The list shows "name (phone_type)", but the field's text is what gets sent, so picking an entry
// swaps that text for the bare number. Typed text never passes through here.
void ComposeSmsDialog::contactSelected(int index)
{
    if (index >= 0 && index < book.size())
        recipientBox->setEditText(book.at(index).phone);
}

void ComposeSmsDialog::setMessage(const QString &message)
{
    if (message == text)
        return;
    text = message;
    counter->setText(charCount());
}

void ComposeSmsDialog::sendSMS()
{
    if (!canAct())
        return;
    // Number and text are read at the moment of sending; the worker returned here makes canAct()
    // false until a result handler or cancel() clears it.
    smsWorker = SmsSender::send(*api, prefs, phones.at(selectedIndex()).iden, number(), text,
                                ResultCallback(
                                    this, [this](const QJsonValue &reply) { smsCallback(reply); },
                                    [this](const ServiceError &error) { smsErr(error); }));
    updateWorking();
}

void ComposeSmsDialog::smsCallback(const QJsonValue &reply)
{
    smsWorker.clear();
    updateWorking();
    if (Alert::isErrorEnvelope(reply)) {
        showFailure(reply);
        return;
    }
    accept();
}

void ComposeSmsDialog::smsErr(const ServiceError &error)
{
    smsWorker.clear();
    updateWorking();
    showError(error);
}

// Both workers are cleared after cancelling, so the sheet is no longer busy when it closes.
void ComposeSmsDialog::cancel()
{
    for (OrvendelAPI::Worker *worker : {&contactsWorker, &smsWorker}) {
        if (*worker)
            (*worker)->cancel();
        worker->clear();
    }
    updateWorking();
    closeSheet();
}

bool ComposeSmsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Return in the message sends, as everywhere in the sheet; Shift+Return starts a new line.
    if (watched == messageEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            // Clicking the button keeps its enabled state in force: a disabled button ignores the
            // click. The key is consumed either way, so no line break is added.
            actionButton()->click();
            return true;
        }
    }
    return RequestSheet::eventFilter(watched, event);
}

#include "moc_ComposeSmsDialog.cpp"
