#pragma once

#include "ComposerFields.h"
#include "ComposerFile.h"
#include "DragZoneView.h"
#include "OrvendelWorker.h"
#include "PushTarget.h"
#include "ResultCallback.h"
#include "ScreenCaptureState.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class AlertPresenter;
class CapturePreviewWindow;
class ComposerView;
class EventHub;
class LocalStore;
class OrvendelAPI;
class Preferences;
class ScreenCapture;
class UploadWindows;
struct Alert;
struct ServiceError;

// The logic of the push composer behind both send forms: the target list, sending each kind,
// the file state, the result of a push and the screen-capture controls. The front end (the
// panel's quick-send form or the send window) shows the fields; `frontEnd` selects the few
// rules in which the two differ.
class PushComposer : public QObject
{
    Q_OBJECT
public:
    enum class FrontEnd { Panel, SendWindow };
    enum Tab { Note, Link, List, File, Address, Screen, TabCount };

    // Shows a chooser for one existing file, window-modal on parent, and calls back with the
    // chosen paths (empty when cancelled).
    using FileChooser =
        std::function<void(QWidget *parent, std::function<void(const QStringList &)> chosen)>;

    struct Services {
        OrvendelAPI *api = nullptr;
        LocalStore *store = nullptr;
        EventHub *hub = nullptr;
        AlertPresenter *alerts = nullptr;
        Preferences *preferences = nullptr;
        UploadWindows *uploads = nullptr;
        // Shared by every form of the application; null: this composer's own.
        std::shared_ptr<ScreenCaptureState> captureState;
        FileChooser chooseFile; // empty: the system's file dialog
        // The capture command ("%f": the output file), read at each capture; unset: the
        // preferences' one. Empty: the portal and the common tools.
        std::function<QString()> captureCommand;
    };

    PushComposer(FrontEnd frontEnd, Services services, ComposerView *view,
                 QObject *parent = nullptr);
    ~PushComposer() override;

    // The request of the send button for the kinds typed into the form (note, link, list,
    // address), to `target`; null for the other tabs. The command line sends through it too.
    static QPointer<OrvendelWorker> startPush(OrvendelAPI &api, int tab, const PushTarget &target,
                                              const ComposerFields &fields, ResultCallback rc);

    // The tab's title in the user's language, and its kind as the command line names it.
    static QString titleOf(int tab);
    static QString kindOf(int tab);
    static QString iconNameOf(int tab);
    static constexpr int CaptureDelayMs = 500;

    void setPushAPI(OrvendelAPI *api);

    // Targets.
    void loadDevices();
    const QList<PushTarget> &allDevices() const { return targets; }
    int selectedIndex() const { return selected; }
    void setSelectedIndex(int index);

    int selectedTab() const { return tab; }
    void setSelectedTab(int index);

    // The send button.
    void send();
    bool canSend() const { return selected >= 0 && selected < targets.size(); }
    void pushSucceeded(const QJsonValue &reply);
    void pushFailed(const ServiceError &error);
    OrvendelWorker *pushWorker() const { return worker; }

    // File state.
    const ComposerFile &file() const { return fileState; }
    void setFileURL(const QUrl &url);
    void setFileData(const QByteArray &bytes, const QString &type, const QString &name);
    void resetViews();
    // Send window: stops a push in flight before the window closes.
    void cancel();

    // Drops: the send window takes files and images, both take the double click.
    bool didDropFile(const QUrl &url);
    bool didDropImage(const QImage &image, const QString &name);
    bool onDoubleClick();
    // The handlers of a form's drop zone.
    DragZoneView::Handlers dropHandlers();

    // Screen capture.
    ScreenCapture *capture() const { return screenCapture.get(); }
    void captureScreen();
    void captureSelection();
    void captureWindow();
    void discardCapture();
    void previewCapture();
    CapturePreviewWindow *previewWindow() const { return preview.get(); }
    bool hasCapture() const { return captureShown; }
    void didEndScreenCapture(ScreenCapture *capture, int status);
    void didThrowException(ScreenGrab *task, const QString &reason);

signals:
    void targetsChanged();
    void selectedTabChanged(int tab);

private:
    void reloadDevices();
    void sendFile();
    void sendCapture();
    // removeWhenDone: the content's file is removed once the upload ends.
    void startUpload(const ComposerFile::Content &content, bool removeWhenDone = false);
    void afterUploadStarted();
    void showFileState();
    void showCaptureView(bool shown);
    void startCapture(void (ScreenCapture::*mode)());
    void alert(const Alert &alert);

    FrontEnd frontEnd;
    Services services;
    QPointer<OrvendelAPI> api;
    ComposerView *view;
    QList<PushTarget> targets;
    int selected = -1;
    int tab = Note;
    ComposerFile fileState;
    QPointer<OrvendelWorker> worker;
    std::unique_ptr<ScreenCapture> screenCapture;
    std::unique_ptr<CapturePreviewWindow> preview;
    bool captureShown = false;
};
