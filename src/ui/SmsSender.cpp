#include "SmsSender.h"

#include "DeviceModel.h"
#include "LocalStore.h"
#include "Preferences.h"

namespace {

const QString PackageName = QStringLiteral("com.orvendel.android");

} // namespace

bool SmsSender::offersSms(const DeviceModel &record)
{
    return record.has_sms.has_value() && record.kind == QLatin1String("android");
}

QList<SmsSender::Phone> SmsSender::phones(LocalStore &store)
{
    QList<Phone> found;
    for (const DeviceModel &record : store.pushTargets()) {
        if (offersSms(record))
            found.append(Phone{record.displayName(), record.lumrikDType.value_or(-1),
                               record.targetIdentifier()});
    }
    return found;
}

OrvendelAPI::Worker SmsSender::send(OrvendelAPI &api, const Preferences &prefs,
                                    const QString &phoneIden, const QString &number,
                                    const QString &text, ResultCallback rc)
{
    return api.replyText(text, PackageName, phoneIden, prefs.userIden(), prefs.thisDevice(), number,
                         std::move(rc));
}
