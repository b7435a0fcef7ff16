#include "PushModel.h"

#include "JsonFields.h"

void PushModel::copyFromJson(const QJsonObject &object)
{
    using J = JsonFields;
    iden = J::string(object, QLatin1String("iden"));
    type = J::string(object, QLatin1String("type"));
    dismissed = J::boolean(object, QLatin1String("dismissed"));
    channel_iden = J::string(object, QLatin1String("channel_iden"));
    client_iden = J::string(object, QLatin1String("client_iden"));
    created = J::time(object, QLatin1String("created"));
    modified = J::time(object, QLatin1String("modified"));
    title = J::string(object, QLatin1String("title"));
    body = J::string(object, QLatin1String("body"));
    url = J::string(object, QLatin1String("url"));
    owner_iden = J::string(object, QLatin1String("owner_iden"));
    target_device_iden = J::string(object, QLatin1String("target_device_iden"));
    sender_iden = J::string(object, QLatin1String("sender_iden"));
    sender_email = J::string(object, QLatin1String("sender_email"));
    sender_email_normalized = J::string(object, QLatin1String("sender_email_normalized"));
    sender_name = J::string(object, QLatin1String("sender_name"));
    receiver_iden = J::string(object, QLatin1String("receiver_iden"));
    receiver_email = J::string(object, QLatin1String("receiver_email"));
    receiver_email_normalized = J::string(object, QLatin1String("receiver_email_normalized"));
    device_iden = J::string(object, QLatin1String("device_iden"));
    name = J::string(object, QLatin1String("name"));
    address = J::string(object, QLatin1String("address"));
    items = J::array(object, QLatin1String("items"));
    file_name = J::string(object, QLatin1String("file_name"));
    file_type = J::string(object, QLatin1String("file_type"));
    file_url = J::string(object, QLatin1String("file_url"));
}

bool PushModel::operator==(const PushModel &o) const
{
    return iden == o.iden && type == o.type && dismissed == o.dismissed && created == o.created &&
           modified == o.modified && title == o.title && body == o.body && url == o.url &&
           name == o.name && address == o.address && items == o.items && file_name == o.file_name &&
           file_type == o.file_type && file_url == o.file_url && owner_iden == o.owner_iden &&
           target_device_iden == o.target_device_iden && sender_iden == o.sender_iden &&
           sender_email == o.sender_email && sender_email_normalized == o.sender_email_normalized &&
           sender_name == o.sender_name && receiver_iden == o.receiver_iden &&
           receiver_email == o.receiver_email &&
           receiver_email_normalized == o.receiver_email_normalized &&
           device_iden == o.device_iden && client_iden == o.client_iden &&
           channel_iden == o.channel_iden;
}
