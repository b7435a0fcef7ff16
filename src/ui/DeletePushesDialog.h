#pragma once

#include "OrvendelAPI.h"
#include "RequestSheet.h"

#include <QPointer>
#include <QStringList>

// Asks before deleting pushes, then deletes them one after the other in list order, each
// request started by the success of the one before. A failure closes the sheet before its
// alert; the pushes already deleted stay deleted and the rest are not sent.
class DeletePushesDialog : public RequestSheet
{
    Q_OBJECT
public:
    // idens: the pushes to delete, in order. Nothing is owned but by the parent.
    DeletePushesDialog(const QStringList &idens, OrvendelAPI *api, AlertPresenter *alerts,
                       QWidget *parent);

    // The idens still to delete, in order.
    const QStringList &deletingPushes() const { return deleting; }

    void doDelete();

protected:
    bool canAct() const override;

private:
    void deleteFirst();
    void deleted();

    QPointer<OrvendelAPI> api;
    QStringList deleting;
};
