#pragma once

#include "OrvendelAPI.h"

#include <QList>
#include <QString>

class DeviceModel;
class LocalStore;
class Preferences;

// What sending a text message needs below any window: the phones that send them and the
// request that hands one phone a message for a number.
namespace SmsSender {

struct Phone {
    QString name;
    int type = 0;
    QString iden;
};

// Phones offered: Android devices that report "has_sms", whatever its value.
bool offersSms(const DeviceModel &record);
// The phones among the store's push targets, in the store's order.
QList<Phone> phones(LocalStore &store);
// The message goes to the phone as a reply ephemeral, from this computer of the account.
OrvendelAPI::Worker send(OrvendelAPI &api, const Preferences &prefs, const QString &phoneIden,
                         const QString &number, const QString &text, ResultCallback rc);

} // namespace SmsSender
