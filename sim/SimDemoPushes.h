#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The newest pushes of the demo account, one of each kind a user meets, so that the demo shows
// them at the top of every list: a note, a link, an address, a check list with items ticked,
// a photo from a friend and a screenshot (both served as pictures), a PDF, a text file and a
// voice memo. Their files come from the service's own storage.
class SimDemoPushes
{
public:
    // Pushes for the account file `account` (its user, first phone and first friend), made
    // between `after` and `before` (seconds since the epoch), oldest first.
    static QJsonArray make(const QJsonObject &account, double after, double before);
};
