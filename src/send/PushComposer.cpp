#include "PushComposer.h"

#include "AlertPresenter.h"
#include "CapturePreviewWindow.h"
#include "ComposerView.h"
#include "ErrorText.h"
#include "EventHub.h"
#include "FileIcons.h"
#include "FileTransferController.h"
#include "FileUploader.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "Preferences.h"
#include "PushTargetList.h"
#include "ScreenCapture.h"
#include "UploadWindows.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

namespace {

// The system's chooser for one existing file, window-modal, without a nested event loop.
void chooseWithDialog(QWidget *parent, std::function<void(const QStringList &)> chosen)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen](int result) {
        chosen(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    dialog->open();
}

} // namespace

PushComposer::PushComposer(FrontEnd fe, Services s, ComposerView *v, QObject *parent)
    : QObject(parent), frontEnd(fe), services(std::move(s)), api(services.api), view(v),
      screenCapture(std::make_unique<ScreenCapture>(services.captureState))
{
    if (!services.chooseFile)
        services.chooseFile = &chooseWithDialog;
    connect(screenCapture.get(), &ScreenCapture::captureEnded, this,
            [this](int status) { didEndScreenCapture(screenCapture.get(), status); });
    connect(screenCapture.get(), &ScreenCapture::captureFailed, this,
            [this](const QString &reason) { didThrowException(nullptr, reason); });
    // The panel follows the store; the send window loads its targets once.
    if (frontEnd == FrontEnd::Panel && services.hub)
        connect(services.hub, &EventHub::NotificationDevicesUpdated, this,
                &PushComposer::reloadDevices);
}

PushComposer::~PushComposer() = default;

QString PushComposer::titleOf(int index)
{
    static const char *const titles[] = {QT_TR_NOOP("Note"),    QT_TR_NOOP("Link"),
                                         QT_TR_NOOP("List"),    QT_TR_NOOP("File"),
                                         QT_TR_NOOP("Address"), QT_TR_NOOP("Screen")};
    return index >= 0 && index < TabCount ? tr(titles[index]) : QString();
}

QString PushComposer::kindOf(int index)
{
    static const char *const kinds[] = {"note", "link", "list", "file", "address", "screen"};
    return index >= 0 && index < TabCount ? QString::fromLatin1(kinds[index]) : QString();
}

QString PushComposer::iconNameOf(int index)
{
    static const char *const names[] = {"note-template", "link-template",    "list-template",
                                        "file-template", "address-template", "screen-template"};
    return index >= 0 && index < TabCount ? QString::fromLatin1(names[index]) : QString();
}

void PushComposer::setPushAPI(OrvendelAPI *newApi)
{
    api = newApi;
}

void PushComposer::loadDevices()
{
    const PushTarget current = canSend() ? targets.at(selected) : PushTarget();
    targets = services.store ? PushTargetList::loadDevices(*services.store) : QList<PushTarget>();
    selected = PushTargetList::indexKeeping(targets, current);
    emit targetsChanged();
}

void PushComposer::reloadDevices()
{
    loadDevices();
}

void PushComposer::setSelectedIndex(int index)
{
    selected = index >= 0 && index < targets.size() ? index : (targets.isEmpty() ? -1 : 0);
}

void PushComposer::setSelectedTab(int index)
{
    if (index < 0 || index >= TabCount || index == tab)
        return;
    tab = index;
    emit selectedTabChanged(tab);
}

void PushComposer::send()
{
    // The send button is disabled without targets; a stray press does nothing.
    if (!canSend() || !api)
        return;
    const ResultCallback rc(
        this, [this](const QJsonValue &reply) { pushSucceeded(reply); },
        [this](const ServiceError &error) { pushFailed(error); });
    switch (tab) {
    case File:
        sendFile();
        break;
    case Screen:
        sendCapture();
        break;
    default:
        worker = startPush(*api, tab, targets.at(selected), view->fields(), rc);
    }
}

QPointer<OrvendelWorker> PushComposer::startPush(OrvendelAPI &api, int tab,
                                                 const PushTarget &target, const ComposerFields &f,
                                                 ResultCallback rc)
{
    QStringList items = f.listItems;
    if (!items.isEmpty() && items.constLast().isEmpty())
        items.removeLast();
    switch (tab) {
    case Note:
        return api.pushNote(target.iden, target.type, f.noteTitle, f.noteBody, rc);
    case Link:
        return api.pushLink(target.iden, target.type, f.linkTitle, f.linkUrl, rc);
    case List:
        return api.pushList(target.iden, target.type, f.listTitle, items, rc);
    case Address:
        return api.pushAddress(target.iden, target.type, f.addressName, f.address, rc);
    default:
        return nullptr;
    }
}

void PushComposer::sendFile()
{
    if (!fileState.hasContent())
        return;
    std::optional<Alert> failure;
    const std::optional<ComposerFile::Content> content =
        frontEnd == FrontEnd::Panel ? fileState.panelContent(&failure)
                                    : fileState.windowContent(view->fields().fileName, &failure);
    if (!content) {
        if (failure)
            alert(*failure);
        return;
    }
    startUpload(*content);
}

void PushComposer::sendCapture()
{
    const QUrl output = screenCapture->output();
    if (output.isEmpty())
        return;
    const QString path = output.toLocalFile();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        alert(ComposerFile::readError());
        return;
    }
    ComposerFile::Content content;
    content.size = quint64(file.size());
    content.name =
        QStringLiteral("%1-%2.png")
            .arg(QStringLiteral("Lumrik"),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    content.type = FileIcons::mimeTypeForFile(path);
    if (content.type == QLatin1String("application/octet-stream"))
        content.type = QStringLiteral("image/png");
    content.icon = FileIcons::iconForFile(path);
    content.file = output;
    startUpload(content, true);
}

void PushComposer::startUpload(const ComposerFile::Content &content, bool removeWhenDone)
{
    if (!services.uploads)
        return;
    const PushTarget target = targets.at(selected);
    FileTransferController *window = services.uploads->newWindow();
    window->setSize(content.size);
    window->setIcon(content.icon);
    window->setName(content.name);
    window->showWindow();
    const QPointer<FileUploader> uploader =
        content.file.isEmpty()
            ? api->pushFile(target.iden, target.type, content.name, content.type, content.bytes,
                            window->resultCallback(), window->progressHandler())
            : api->pushFile(target.iden, target.type, content.name, content.type, content.file,
                            removeWhenDone, window->resultCallback(), window->progressHandler());
    window->setWorker(uploader);
    afterUploadStarted();
}

void PushComposer::afterUploadStarted()
{
    // From here on the transfer window alone reports the outcome.
    if (frontEnd == FrontEnd::Panel)
        resetViews();
    else
        view->closeAfterSending();
}

void PushComposer::pushSucceeded(const QJsonValue &reply)
{
    worker = nullptr;
    if (Alert::isErrorEnvelope(reply)) {
        alert(Alert::failure(reply)); // the form keeps what the user typed
        return;
    }
    if (frontEnd == FrontEnd::Panel)
        resetViews();
    view->closeAfterSending();
}

void PushComposer::pushFailed(const ServiceError &error)
{
    worker = nullptr;
    alert(ErrorText::alertFor(error));
}

void PushComposer::setFileURL(const QUrl &url)
{
    if (const std::optional<Alert> failure = fileState.setFileURL(url))
        alert(*failure);
    showFileState();
}

void PushComposer::setFileData(const QByteArray &bytes, const QString &type, const QString &name)
{
    if (const std::optional<Alert> failure = fileState.setFileData(bytes, type, name)) {
        alert(*failure);
        return;
    }
    view->setFileName(name);
    showFileState();
}

bool PushComposer::didDropFile(const QUrl &url)
{
    if (frontEnd == FrontEnd::Panel)
        return false; // the panel routes drops through its own zone
    if (const std::optional<Alert> failure = fileState.didDropFile(url)) {
        alert(*failure);
        return true;
    }
    view->setFileName(fileState.name);
    showFileState();
    return true;
}

bool PushComposer::didDropImage(const QImage &image, const QString &name)
{
    if (frontEnd == FrontEnd::Panel)
        return false;
    if (const std::optional<Alert> failure = fileState.didDropImage(image, name)) {
        alert(*failure);
        return true;
    }
    view->setFileName(name);
    showFileState();
    return true;
}

DragZoneView::Handlers PushComposer::dropHandlers()
{
    DragZoneView::Handlers handlers;
    handlers.file = [this](const QUrl &url) {
        return didDropFile(url);
    };
    handlers.image = [this](const QImage &image, const QString &name) {
        return didDropImage(image, name);
    };
    handlers.doubleClick = [this] {
        onDoubleClick();
    };
    return handlers;
}

bool PushComposer::onDoubleClick()
{
    QPointer<PushComposer> self(this);
    services.chooseFile(view->alertParent(), [self](const QStringList &chosen) {
        if (!self)
            return;
        if (chosen.size() == 1) {
            const QUrl url = QUrl::fromLocalFile(chosen.first());
            if (self->frontEnd == FrontEnd::Panel) {
                self->view->setFileName(url.fileName());
                self->setFileURL(url);
            } else {
                self->didDropFile(url);
            }
        }
        self->view->afterChoosingFile();
    });
    return true;
}

void PushComposer::resetViews()
{
    view->clearFields();
    fileState.clear();
    showFileState();
    showCaptureView(false);
}

void PushComposer::cancel()
{
    if (worker)
        worker->cancel();
    worker = nullptr;
}

void PushComposer::showFileState()
{
    view->showFileIcon(fileState.hasContent() ? fileState.icon : QIcon());
}

void PushComposer::showCaptureView(bool shown)
{
    captureShown = shown;
    view->showCapture(shown);
}

void PushComposer::captureScreen()
{
    startCapture(&ScreenCapture::captureScreen);
}

void PushComposer::captureSelection()
{
    startCapture(&ScreenCapture::captureSelection);
}

void PushComposer::captureWindow()
{
    startCapture(&ScreenCapture::captureWindow);
}

void PushComposer::startCapture(void (ScreenCapture::*mode)())
{
    if (view->hideWhileCapturing())
        view->getOutOfTheWay();
    // Later, so that a closing panel or minimising window is off the screen first.
    QTimer::singleShot(CaptureDelayMs, this, [this, mode] {
        // The form that starts a capture hears how it ends, whichever form started one before.
        ScreenGrab::Options options = screenCapture->state()->options;
        options.captureCommand = services.captureCommand ? services.captureCommand()
                                 : services.preferences  ? services.preferences->captureCommand()
                                                         : QString();
        screenCapture->setOptions(options);
        (screenCapture.get()->*mode)();
    });
}

void PushComposer::didEndScreenCapture(ScreenCapture *, int status)
{
    // The form comes back even when the capture was cancelled, and also when it was not hidden
    // on purpose: a picker that takes the focus closes a popup panel.
    view->comeBack();
    if (status == 1)
        return;
    showCaptureView(true);
}

void PushComposer::didThrowException(ScreenGrab *, const QString &reason)
{
    view->comeBack();
    alert(Alert::make(Alert::Style::Critical, tr("Could not capture screen"),
                      reason.isEmpty() ? tr("Unexpected exception.")
                                       : ErrorText::capitalised(reason)));
}

void PushComposer::previewCapture()
{
    if (preview && preview->isVisible()) {
        preview->hide();
        return;
    }
    if (!preview)
        preview = std::make_unique<CapturePreviewWindow>();
    preview->showFile(screenCapture->output().toLocalFile());
    preview->show();
    preview->raise();
}

void PushComposer::discardCapture()
{
    screenCapture->deleteOutput();
    showCaptureView(false);
}

void PushComposer::alert(const Alert &a)
{
    if (services.alerts)
        services.alerts->showAlert(a, view->alertParent());
}

#include "moc_PushComposer.cpp"
