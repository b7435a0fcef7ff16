#include "MainWindowSheets.h"

#include "AddContactWindowController.h"
#include "AddSubscriptionWindowController.h"
#include "AppDelegate.h"
#include "ComposeSMSWindowController.h"
#include "ContactsViewController.h"
#include "DeleteDeviceWindowController.h"
#include "DeletePushesWindowController.h"
#include "DetailsViewController.h"
#include "PushesViewController.h"
#include "SendPushWindowController.h"
#include "SharePushWindowController.h"
#include "ShareRequest.h"
#include "SignedWindowController.h"
#include "UploadWindows.h"

MainWindowSheets::MainWindowSheets(AppDelegate &delegate, SignedWindowController &window)
    : QObject(&window), app(delegate), uploads(new UploadWindows(this))
{
    AppDelegate *a = &app;
    UploadWindows *up = uploads;
    auto composerServices = [a, up] {
        PushComposer::Services services;
        services.api = a->pushAPI();
        services.store = a->localStore();
        services.hub = a->eventHub();
        services.alerts = a->alertPresenter();
        services.uploads = up;
        return services;
    };
    // One send window is kept: a new push replaces it, shared content fills the one there.
    window.setSendPushOpener([this, composerServices](QWidget *parent) {
        if (sendWindow)
            sendWindow->deleteLater();
        sendWindow = new SendPushWindowController(composerServices(), parent);
        sendWindow->open();
    });
    window.setSendSmsOpener([a](QWidget *parent) {
        openSheet(new ComposeSMSWindowController(a->localStore(), a->pushAPI(), a->alertPresenter(),
                                                 parent));
    });
    window.setShareOpener([this, composerServices](QWidget *parent, const ShareRequest &request) {
        if (!sendWindow)
            sendWindow = new SendPushWindowController(composerServices(), parent);
        SendPushWindowController *sheet = sendWindow;
        sheet->setSelectedTab(int(request.page));
        switch (request.page) {
        case ShareRequest::Page::File:
            sheet->didDropFile(request.file);
            break;
        case ShareRequest::Page::Link:
            sheet->setLink_title(request.title);
            sheet->setLink_url(request.url);
            break;
        case ShareRequest::Page::Note:
            sheet->setNote_body(request.text);
            break;
        }
        sheet->open();
    });
    auto deletePushes = [a](QWidget *parent, const QStringList &idens) {
        openSheet(
            new DeletePushesWindowController(idens, a->pushAPI(), a->alertPresenter(), parent));
    };
    window.pushesController()->setDeleteSheet(deletePushes);
    window.detailsController()->setDeleteOpener(deletePushes);
    window.detailsController()->setShareOpener([a](QWidget *parent, const PushModel &push) {
        openSheet(new SharePushWindowController(push, a->localStore(), a->eventHub(), a->pushAPI(),
                                                a->alertPresenter(), parent));
    });
    ContactsViewController *contacts = window.contactsController();
    contacts->setAddFriendSheet([a](QWidget *parent) {
        openSheet(new AddContactWindowController(a->pushAPI(), a->alertPresenter(), parent));
    });
    contacts->setAddSubscriptionSheet([a](QWidget *parent) {
        openSheet(new AddSubscriptionWindowController(a->pushAPI(), a->alertPresenter(), parent));
    });
    contacts->setDeleteSheet([a](QWidget *parent, const DeviceModel &record) {
        openSheet(
            new DeleteDeviceWindowController(record, a->pushAPI(), a->alertPresenter(), parent));
    });
}

void MainWindowSheets::openSheet(QDialog *sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
