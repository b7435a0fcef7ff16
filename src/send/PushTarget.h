#pragma once

#include <QString>

// One entry of a target chooser: the label shown, the record kind and the identifier the
// push operations expect (a device's iden, a contact's e-mail, a channel's tag).
struct PushTarget {
    QString name;
    int type = 0;
    QString iden;

    bool operator==(const PushTarget &other) const
    {
        return type == other.type && iden == other.iden;
    }
};
