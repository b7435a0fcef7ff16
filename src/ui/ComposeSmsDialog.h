#pragma once

#include "OrvendelAPI.h"
#include "RequestSheet.h"
#include "SmsSender.h"

#include <QList>
#include <QPointer>
#include <QString>

class DeviceModel;
class LocalStore;
class Preferences;
class QComboBox;
class QPlainTextEdit;

// Sends a text message through one of the account's Android phones: the phone is chosen, the
// recipient picked from that phone's phone book or typed, and the message goes to the phone as
// a reply ephemeral. A counter shows the characters left in the current part and the parts.
class ComposeSmsDialog : public RequestSheet
{
    Q_OBJECT
public:
    using Phone = SmsSender::Phone;
    struct PhonebookEntry {
        QString name; // "name (phone_type)"
        QString phone;
    };

    // The phone book request of the first phone starts at once.
    ComposeSmsDialog(LocalStore *store, const Preferences &preferences, OrvendelAPI *api,
                     AlertPresenter *alerts, QWidget *parent);

    static bool offersSms(const DeviceModel &record) { return SmsSender::offersSms(record); }
    // "left/parts" for a message of that many UTF-16 code units, 160 to a part.
    static QString charCountFor(qsizetype length);
    // The entries of a phone book reply, sorted by their shown text, case-insensitively.
    static QList<PhonebookEntry> phonebookFrom(const QJsonValue &reply);

    const QList<Phone> &allDevices() const { return phones; }
    const QList<PhonebookEntry> &phonebook() const { return book; }
    int selectedIndex() const;
    void setSelectedIndex(int index);
    QComboBox *phoneChooser() const { return phoneBox; }
    QComboBox *comboBox_pb() const { return recipientBox; }
    QPlainTextEdit *messageField() const { return messageEdit; }
    QLabel *charCountLabel() const { return counter; }
    QString number() const;
    QString message() const { return text; }
    QString charCount() const;
    bool isWorking() const { return contactsWorker || smsWorker; }

    void retrieveBook();
    void contactSelected(int index);
    void setMessage(const QString &message);
    void sendSMS();
    void cancel() override;

protected:
    bool canAct() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadPhones(LocalStore *store);
    void contactsCallback(const QJsonValue &reply);
    void contactsErr(const ServiceError &error);
    void smsCallback(const QJsonValue &reply);
    void smsErr(const ServiceError &error);
    void updateWorking();

    const Preferences &prefs;
    QPointer<OrvendelAPI> api;
    QList<Phone> phones;
    QList<PhonebookEntry> book;
    QString text;
    QComboBox *phoneBox;
    QComboBox *recipientBox;
    QPlainTextEdit *messageEdit;
    QLabel *counter;
    OrvendelAPI::Worker contactsWorker;
    OrvendelAPI::Worker smsWorker;
};
