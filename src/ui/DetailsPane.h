#pragma once

#include "AgeText.h"
#include "DeviceIndex.h"
#include "ImageDownloader.h"
#include "PushModel.h"
#include "ServiceConfig.h"

#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <optional>

class AlertPresenter;
class DownloadQueue;
class EventHub;
class FileTransferController;
class LocalStore;
class Preferences;
class TaskbarPresence;
class OrvendelAPI;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class UrlOpener;
struct Alert;
struct ServiceError;

// The right pane of the main window: one push in full (type icon and title, age, sender or
// target, body, a clickable line, a picture, a check list) and what can be done with it.
// Follows the store: a changed push is shown again, a deleted one empties the pane.
class DetailsPane : public QScrollArea
{
    Q_OBJECT
public:
    using ApiSource = std::function<OrvendelAPI *()>;
    using FolderSource = std::function<QString()>;
    // Asks a yes/no question as a sheet on `window`; `answer` gets true for "Yes".
    using QuestionAsker =
        std::function<void(QWidget *window, const Alert &question, std::function<void(bool)>)>;
    // Opens the delete sheet for these pushes, or the share sheet for a push.
    using DeleteOpener = std::function<void(QWidget *window, const QStringList &idens)>;
    using ShareOpener = std::function<void(QWidget *window, const PushModel &push)>;

    static constexpr int ListRowHeight = 24;

    // The store and hub outlive the pane; alerts (may be null) shows failures; `api` gives the
    // signed-in account's client, null while signed out.
    DetailsPane(LocalStore &store, const Preferences &preferences, EventHub *hub,
                AlertPresenter *alerts, ApiSource api, QWidget *parent = nullptr);
    ~DetailsPane() override;

    void setUrlOpener(UrlOpener *opener) { urlOpener = opener; }
    void setServiceConfig(const ServiceConfig &value) { config = value; }
    void setDownloadsFolder(FolderSource folder) { downloadsFolder = std::move(folder); }
    // The queue shared by the application's downloads; without one the pane makes its own.
    void setDownloadQueue(DownloadQueue *queue);
    // Carries the pictures and downloads; without one none start.
    void setNetworkAccess(QNetworkAccessManager *manager) { network = manager; }
    // The download windows follow it (not owned, may be null).
    void setTaskbarPresence(const TaskbarPresence *presence) { taskbar = presence; }
    void setQuestionAsker(QuestionAsker asker) { askQuestion = std::move(asker); }
    void setDeleteOpener(DeleteOpener opener) { deleteOpener = std::move(opener); }
    void setShareOpener(ShareOpener opener) { shareOpener = std::move(opener); }
    void setClock(AgeText::Clock value) { clock = std::move(value); }

    void loadDevices();
    void setPush(const std::optional<PushModel> &push);
    void reloadPush();
    void updatePicture(ImageDownloader *finished);

    // Actions on the shown push.
    void clickedOnLink();
    void listItemClicked(int index);
    void reactivatePush();
    void deletePush();
    void sharePush();

    // The picture height for a picture of that natural size in a view `width` wide: as it is
    // when narrower, else scaled to the width.
    static int pictureHeight(const QSize &natural, int width);
    // The static map image address of an address, escaped.
    static QString staticMapAddress(const QString &host, const QString &address);

    const std::optional<PushModel> &push() const { return shown; }
    const QImage &picture() const { return image; }
    QPointer<ImageDownloader> downloader() const { return download; }
    int spacingToTheTextView() const { return spaceText; }
    int spacingToPushImage() const { return spaceImage; }
    int spacingToListTable() const { return spaceList; }
    int theTextViewHeight() const { return textHeight; }
    int pushImageHeight() const { return imageHeight; }
    int listTableHeight() const { return listHeight; }
    QString iconName() const { return icon; }
    QLabel *titleLabel() const { return titleView; }
    QLabel *whenLabel() const { return whenView; }
    QLabel *fromLabel() const { return fromView; }
    QLabel *bodyView() const { return textView; }
    QLabel *clickableLabel() const { return clickable; }
    QLabel *pushImage() const { return imageView; }
    QList<QCheckBox *> checkBoxes() const { return boxes; }
    QPushButton *bounceButton() const { return bounce; }
    QWidget *contentView() const { return content; }

signals:
    // A download asked for from the pane has started in this transfer window.
    void downloadStarted(FileTransferController *window);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildView();
    void scrollViewResized();
    void showPicture(const QImage &picture);
    void applyPictureHeight();
    void showSpacings();
    void reloadList();
    void setListEnabled(bool enabled);
    void openFile(const PushModel &push);
    void openAddress(const QUrl &url);
    void startDownload(const PushModel &push);
    bool checkForErrorAndWarn(const QJsonValue &reply);
    void showError(const ServiceError &error);
    void showAlert(const Alert &alert);
    QString folder() const;

    LocalStore &store;
    const Preferences &prefs;
    AlertPresenter *alerts;
    ApiSource api;
    UrlOpener *urlOpener = nullptr;
    ServiceConfig config;
    FolderSource downloadsFolder;
    QPointer<DownloadQueue> downloads;
    QPointer<QNetworkAccessManager> network;
    const TaskbarPresence *taskbar = nullptr;
    QuestionAsker askQuestion;
    DeleteOpener deleteOpener;
    ShareOpener shareOpener;
    AgeText::Clock clock;

    std::optional<PushModel> shown;
    double modified = 0.0;
    DeviceIndex allDevices;
    QString userIden;
    QPointer<ImageDownloader> download;
    QImage image;
    QString icon;
    int spaceText = 2;
    int spaceImage = 0;
    int spaceList = 0;
    int textHeight = 0;
    int imageHeight = 0;
    int listHeight = 0;

    QWidget *content = nullptr;
    QWidget *parts = nullptr;
    QLabel *emptyView = nullptr;
    QLabel *iconView = nullptr;
    QLabel *titleView = nullptr;
    QLabel *whenView = nullptr;
    QLabel *fromView = nullptr;
    QWidget *textSpace = nullptr;
    QLabel *textView = nullptr;
    QLabel *urlIcon = nullptr;
    QLabel *clickable = nullptr;
    QWidget *clickableRow = nullptr;
    QWidget *imageSpace = nullptr;
    QLabel *imageView = nullptr;
    QWidget *listSpace = nullptr;
    QWidget *listTable = nullptr;
    QVBoxLayout *listLayout = nullptr;
    QList<QCheckBox *> boxes;
    QPushButton *bounce = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *shareButton = nullptr;
};
