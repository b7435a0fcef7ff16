#include "MainWindowSheets.h"

#include "AddContactDialog.h"
#include "AddSubscriptionDialog.h"
#include "ComposeSmsDialog.h"
#include "ContactsView.h"
#include "DeleteDeviceDialog.h"
#include "DeletePushesDialog.h"
#include "DetailsPane.h"
#include "LumrikApplication.h"
#include "MainWindow.h"
#include "PushesView.h"
#include "SendPushDialog.h"
#include "SharePushDialog.h"
#include "ShareRequest.h"
#include "UploadWindows.h"

MainWindowSheets::MainWindowSheets(LumrikApplication &delegate, MainWindow &window)
    : QObject(&window), app(delegate), uploads(new UploadWindows(&delegate.taskbarPresence(), this))
{
    LumrikApplication *a = &app;
    UploadWindows *up = uploads;
    auto composerServices = [a, up] {
        PushComposer::Services services;
        services.api = a->pushAPI();
        services.store = a->localStore();
        services.hub = a->eventHub();
        services.alerts = a->alertPresenter();
        services.preferences = &a->preferences();
        services.uploads = up;
        return services;
    };
    // One send window is kept: a new push replaces it, shared content fills the one there.
    window.setSendPushOpener([this, composerServices](QWidget *parent) {
        if (sendWindow)
            sendWindow->deleteLater();
        sendWindow = new SendPushDialog(composerServices(), parent);
        sendWindow->open();
    });
    window.setSendSmsOpener([a](QWidget *parent) {
        openSheet(new ComposeSmsDialog(a->localStore(), a->preferences(), a->pushAPI(),
                                       a->alertPresenter(), parent));
    });
    window.setShareOpener([this, composerServices](QWidget *parent, const ShareRequest &request) {
        if (!sendWindow)
            sendWindow = new SendPushDialog(composerServices(), parent);
        SendPushDialog *sheet = sendWindow;
        sheet->setSelectedTab(int(request.page));
        switch (request.page) {
        case ShareRequest::Page::File:
            sheet->didDropFile(request.file);
            break;
        case ShareRequest::Page::Link:
            sheet->setLinkTitle(request.title);
            sheet->setLinkURL(request.url);
            break;
        case ShareRequest::Page::Note:
            sheet->setNoteBody(request.text);
            break;
        }
        sheet->open();
    });
    auto deletePushes = [a](QWidget *parent, const QStringList &idens) {
        openSheet(new DeletePushesDialog(idens, a->pushAPI(), a->alertPresenter(), parent));
    };
    window.pushesView()->setDeleteSheet(deletePushes);
    window.detailsPane()->setDeleteOpener(deletePushes);
    window.detailsPane()->setShareOpener([a](QWidget *parent, const PushModel &push) {
        openSheet(new SharePushDialog(push, a->localStore(), a->eventHub(), a->pushAPI(),
                                      a->alertPresenter(), parent));
    });
    ContactsView *contacts = window.contactsView();
    contacts->setAddFriendSheet([a](QWidget *parent) {
        openSheet(new AddContactDialog(a->pushAPI(), a->alertPresenter(), parent));
    });
    contacts->setAddSubscriptionSheet([a](QWidget *parent) {
        openSheet(new AddSubscriptionDialog(a->pushAPI(), a->alertPresenter(), parent));
    });
    contacts->setDeleteSheet([a](QWidget *parent, const DeviceModel &record) {
        openSheet(new DeleteDeviceDialog(record, a->pushAPI(), a->alertPresenter(), parent));
    });
}

void MainWindowSheets::openSheet(QDialog *sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

#include "moc_MainWindowSheets.cpp"
