#pragma once

#include "OrvendelAPI.h"
#include "PushModel.h"
#include "RequestSheet.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

class EventHub;
class LocalStore;
class QComboBox;

// Forwards a stored push to one of the account's devices, a friend or one of the user's
// channels: a new push built from the stored one's content, files by their address. The push
// is read from the store when sent; once it has left the store the sheet sends nothing.
class SharePushDialog : public RequestSheet
{
    Q_OBJECT
public:
    // A target of the chooser: what it shows, its record kind and what a push names it by.
    struct Target {
        QString name;
        int type = 0;
        QString iden;
    };

    // push: the push to forward (only its iden is kept). hub may be null: the push's removal
    // is then found only when sending.
    SharePushDialog(const PushModel &push, LocalStore *store, EventHub *hub, OrvendelAPI *api,
                    AlertPresenter *alerts, QWidget *parent);

    const QList<Target> &allDevices() const { return targets; }
    QComboBox *targetChooser() const { return chooser; }
    int selectedIndex() const;
    void setSelectedIndex(int index);

    // The new push for a target: the target key, the content members the push has, and a
    // list's item texts without their checked states (items without a text are left out).
    static QJsonObject shareObject(const PushModel &push, const Target &target);

    void doShare();

protected:
    bool canAct() const override;

private:
    void loadTargets();
    void checkPushStillStored();

    LocalStore *const store;
    QPointer<OrvendelAPI> api;
    const QString pushIden;
    bool pushGone = false;
    QList<Target> targets;
    QComboBox *chooser;
    QLabel *goneNote;
};
