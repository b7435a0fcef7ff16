#include "DeviceModel.h"

#include "JsonFields.h"
#include "RecordKind.h"

void DeviceModel::copyFromJson(const QJsonObject &object, int recordKind)
{
    using J = JsonFields;
    // 1. identifier
    iden = J::string(object, QLatin1String("iden"));
    // 2. top-level members; a missing one empties the attribute
    created = J::time(object, QLatin1String("created"));
    modified = J::time(object, QLatin1String("modified"));
    name = J::string(object, QLatin1String("name"));
    image_url = J::string(object, QLatin1String("image_url"));
    website_url = J::string(object, QLatin1String("website_url"));
    email = J::string(object, QLatin1String("email"));
    email_normalized = J::string(object, QLatin1String("email_normalized"));
    status = J::string(object, QLatin1String("status"));
    type = J::string(object, QLatin1String("type"));
    kind = J::string(object, QLatin1String("kind"));
    nickname = J::string(object, QLatin1String("nickname"));
    manufacturer = J::string(object, QLatin1String("manufacturer"));
    model = J::string(object, QLatin1String("model"));
    app_version = J::number(object, QLatin1String("app_version"));
    fingerprint = J::string(object, QLatin1String("fingerprint"));
    pushable = J::boolean(object, QLatin1String("pushable"));
    // 3. record kind
    lumrikDType = recordKind;
    // 4.
    has_sms = J::boolean(object, QLatin1String("has_sms"));
    tag = J::string(object, QLatin1String("tag"));
    my_description = J::string(object, QLatin1String("description"));
    // 5. a grant's client; client_iden keeps its value when there is no client object
    const QJsonValue client = object.value(QLatin1String("client"));
    if (client.isObject()) {
        const QJsonObject c = client.toObject();
        client_iden = J::string(c, QLatin1String("iden"));
        name = J::string(c, QLatin1String("name"));
        image_url = J::string(c, QLatin1String("image_url"));
        website_url = J::string(c, QLatin1String("website_url"));
    }
    // 6. a subscription's channel overrides name, tag, description and picture
    const QJsonValue channel = object.value(QLatin1String("channel"));
    if (channel.isObject()) {
        const QJsonObject c = channel.toObject();
        channel_iden = J::string(c, QLatin1String("iden"));
        name = J::string(c, QLatin1String("name"));
        tag = J::string(c, QLatin1String("tag"));
        my_description = J::string(c, QLatin1String("description"));
        image_url = J::string(c, QLatin1String("image_url"));
    }
}

QString DeviceModel::displayName() const
{
    return lumrikDType.value_or(-1) == RecordKindDevice ? nickname : name;
}

QString DeviceModel::targetIdentifier() const
{
    switch (lumrikDType.value_or(-1)) {
    case RecordKindDevice:
        return iden;
    case RecordKindChannel:
        return tag;
    case RecordKindContact:
        return email;
    default:
        return QStringLiteral("unknown");
    }
}

bool DeviceModel::operator==(const DeviceModel &o) const
{
    return iden == o.iden && lumrikDType == o.lumrikDType && created == o.created &&
           modified == o.modified && name == o.name && nickname == o.nickname &&
           manufacturer == o.manufacturer && model == o.model && type == o.type && kind == o.kind &&
           app_version == o.app_version && fingerprint == o.fingerprint && pushable == o.pushable &&
           has_sms == o.has_sms && email == o.email && email_normalized == o.email_normalized &&
           status == o.status && image_url == o.image_url && website_url == o.website_url &&
           tag == o.tag && my_description == o.my_description && client_iden == o.client_iden &&
           channel_iden == o.channel_iden;
}
