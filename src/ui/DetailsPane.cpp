/*
 * Shows one push in a scrolling pane and carries out what can be done with it. buildView makes the
 * fixed widgets once; setPush then fills, shows or hides them, and store changes come in through
 * reloadPush. Downloaded pictures arrive later through updatePicture, which checks that their push
 * is still the shown one, and a new picture or width ends in applyPictureHeight. The link row
 * opens an address or a saved file, or asks before downloading. Requests fetch their client from
 * api at the moment of use and report failures through showAlert.
 */
#include "DetailsPane.h"

#include "Alert.h"
#include "AlertPresenter.h"
#include "DownloadQueue.h"
#include "EventHub.h"
#include "FileDownloader.h"
#include "FileTransferController.h"
#include "LocalStore.h"
#include "MainImages.h"
#include "OpenableUrl.h"
#include "OrvendelAPI.h"
#include "PictureLoader.h"
#include "Preferences.h"
#include "PushNotifier.h"
#include "PushTexts.h"
#include "ServiceError.h"
#include "StartedJob.h"
#include "UrlOpener.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used as the layout's margin and again in the width sums of scrollViewResized and
// applyPictureHeight, so they must agree.
constexpr int Margin = 16;

// Starts at height 0; showSpacings later gives it the gap its neighbour needs.
QWidget *spacer(QWidget *parent)
{
    auto *space = new QWidget(parent);
    space->setFixedHeight(0);
    return space;
}

// True when the MIME type is an image type or derives from one.
bool isImageType(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return false;
    // An unknown MIME name gives an invalid type and counts as no image, so setPush fetches no
    // picture for it.
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (!type.isValid())
        return false;
    if (type.name().startsWith(QLatin1String("image/")))
        return true;
    for (const QString &parent : type.allAncestors())
        if (parent.startsWith(QLatin1String("image/")))
            return true;
    return false;
}

// QCheckBox reads '&' as a mnemonic marker: double it so the text shows as it is.
QString checkBoxText(const QString &text)
{
    // For example, "Salt & pepper" becomes "Salt && pepper".
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Returns at once: open does not wait, and the answer comes when the box finishes. Closing it
// without Yes counts as No. Plain text keeps the question from being read as markup.
void sendDownloadQuestion(QWidget *window, const Alert &question, std::function<void(bool)> answer)
{
    auto *box = new QMessageBox(QMessageBox::Question, QString(), question.messageText,
                                QMessageBox::Yes | QMessageBox::No, window);
    box->setInformativeText(question.informativeText);
    box->setDefaultButton(QMessageBox::Yes);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [answer](int result) { answer(result == QMessageBox::Yes); });
    box->open();
}

} // namespace

DetailsPane::DetailsPane(LocalStore &localStore, const Preferences &preferences, EventHub *hub,
                         AlertPresenter *alertPresenter, ApiSource source, QWidget *parent)
    : QScrollArea(parent), store(localStore), prefs(preferences), alerts(alertPresenter),
      api(std::move(source)), config(ServiceConfig::fromEnvironment()),
      askQuestion(sendDownloadQuestion), clock(AgeText::systemClock())
{
    setObjectName(u"detailsView"_s);
    downloadsFolder = [] {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    };
    // setPush and the hub's reloadPush use the widgets, so they are built first. Setting no push
    // below leaves the pane in its empty state.
    buildView();
    if (hub) {
        connect(hub, &EventHub::NotificationDevicesUpdated, this, &DetailsPane::loadDevices);
        connect(hub, &EventHub::NotificationPushesUpdated, this, &DetailsPane::reloadPush);
    }
    loadDevices();
    setPush(std::nullopt);
}

// Stops a picture download whose callback would otherwise point at a destroyed pane.
DetailsPane::~DetailsPane()
{
    if (download)
        download->cancel();
}

void DetailsPane::buildView()
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setAccessibleName(tr("Push details"));

    content = new QWidget(this);
    content->setObjectName(u"detailsContent"_s);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    emptyView = new QLabel(tr("No push selected"), content);
    emptyView->setObjectName(u"detailsEmpty"_s);
    emptyView->setAlignment(Qt::AlignCenter);
    emptyView->setForegroundRole(QPalette::PlaceholderText);
    outer->addWidget(emptyView, 1);

    parts = new QWidget(content);
    outer->addWidget(parts);
    outer->addStretch(0);
    auto *layout = new QVBoxLayout(parts);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->setSpacing(0);

    iconView = new QLabel(parts);
    iconView->setFixedSize(32, 32);
    iconView->setAccessibleName(tr("Push type"));
    titleView = new QLabel(parts);
    titleView->setObjectName(u"detailsTitle"_s);
    titleView->setTextFormat(Qt::PlainText);
    titleView->setWordWrap(true);
    titleView->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = titleView->font();
    bold.setBold(true);
    // pointSizeF is -1 for a font sized in pixels, which cannot be scaled this way; such a title
    // is only made bold. A 10 point font becomes 12.
    if (bold.pointSizeF() > 0)
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
    titleView->setFont(bold);
    whenView = new QLabel(parts);
    whenView->setObjectName(u"detailsWhen"_s);
    whenView->setTextFormat(Qt::PlainText);
    whenView->setForegroundRole(QPalette::PlaceholderText);
    whenView->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(iconView, 0, Qt::AlignTop);
    head->addWidget(titleView, 1);
    head->addWidget(whenView, 0, Qt::AlignTop);
    layout->addLayout(head);

    fromView = new QLabel(parts);
    fromView->setObjectName(u"detailsFrom"_s);
    fromView->setTextFormat(Qt::PlainText);
    fromView->setWordWrap(true);
    fromView->setForegroundRole(QPalette::PlaceholderText);
    // 42 is the icon's width of 32 plus the row spacing of 10, so this line starts under the
    // title.
    fromView->setContentsMargins(42, 0, 0, 0);
    layout->addWidget(fromView);

    textSpace = spacer(parts);
    layout->addWidget(textSpace);
    textView = new QLabel(parts);
    textView->setObjectName(u"detailsBody"_s);
    textView->setTextFormat(Qt::PlainText);
    textView->setWordWrap(true);
    textView->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    textView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    textView->setAccessibleDescription(tr("Body"));
    layout->addWidget(textView);

    clickableRow = new QWidget(parts);
    auto *row = new QHBoxLayout(clickableRow);
    row->setContentsMargins(0, 12, 0, 0);
    row->setSpacing(6);
    urlIcon = new QLabel(clickableRow);
    urlIcon->setFixedSize(16, 16);
    clickable = new QLabel(clickableRow);
    clickable->setObjectName(u"detailsLink"_s);
    clickable->setTextFormat(Qt::PlainText);
    clickable->setWordWrap(true);
    clickable->setCursor(Qt::PointingHandCursor);
    // A plain QLabel takes no focus and has no click signal: the focus policy lets the keyboard
    // reach it, and the event filter turns clicks and keys into clickedOnLink.
    clickable->setFocusPolicy(Qt::StrongFocus);
    QPalette linkColours = clickable->palette();
    linkColours.setColor(QPalette::WindowText, linkColours.color(QPalette::Highlight));
    clickable->setPalette(linkColours);
    clickable->installEventFilter(this);
    row->addWidget(urlIcon, 0, Qt::AlignTop);
    row->addWidget(clickable, 1);
    layout->addWidget(clickableRow);

    imageSpace = spacer(parts);
    layout->addWidget(imageSpace);
    imageView = new QLabel(parts);
    imageView->setObjectName(u"detailsPicture"_s);
    imageView->setAccessibleName(tr("Picture"));
    // The Ignored policy and a minimum of 1 keep the current pixmap from dictating the width, so
    // the pane can become narrower than the picture.
    imageView->setMinimumWidth(1);
    imageView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    imageView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(imageView);

    listSpace = spacer(parts);
    layout->addWidget(listSpace);
    listTable = new QWidget(parts);
    listTable->setObjectName(u"detailsList"_s);
    listLayout = new QVBoxLayout(listTable);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    layout->addWidget(listTable);

    bounce = new QPushButton(tr("Reactivate"), parts);
    bounce->setObjectName(u"reactivateButton"_s);
    bounce->setAccessibleName(tr("Reactivate"));
    deleteButton = new QPushButton(tr("Delete"), parts);
    deleteButton->setAccessibleName(tr("Delete"));
    shareButton = new QPushButton(tr("Share"), parts);
    shareButton->setAccessibleName(tr("Share"));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 24, 0, 0);
    buttons->setSpacing(8);
    buttons->addWidget(bounce);
    buttons->addStretch(1);
    buttons->addWidget(shareButton);
    buttons->addWidget(deleteButton);
    layout->addLayout(buttons);
    connect(bounce, &QPushButton::clicked, this, &DetailsPane::reactivatePush);
    connect(deleteButton, &QPushButton::clicked, this, &DetailsPane::deletePush);
    connect(shareButton, &QPushButton::clicked, this, &DetailsPane::sharePush);

    setWidget(content);
}

void DetailsPane::loadDevices()
{
    userIden = prefs.userIden();
    allDevices = DeviceIndex(store.allDeviceRecords());
}

// Order matters: an old picture goes first, shown is set before a download starts because
// updatePicture compares with it, and the list and sizes are worked out from shown at the end.
void DetailsPane::setPush(const std::optional<PushModel> &p)
{
    // The picture is kept when the same push comes again with changed data, so it does not vanish
    // during a reload. A push without an iden never counts as the same.
    if (!p || !shown || p->iden.isEmpty() || p->iden != shown->iden) {
        image = QImage();
        imageView->clear();
        imageHeight = 0;
        if (download)
            download->cancel();
        download = nullptr;
    }
    if (!p) {
        shown.reset();
        parts->hide();
        emptyView->show();
        return;
    }
    emptyView->hide();
    parts->show();

    spaceText = p->body.isEmpty() ? 2 : 20;
    spaceImage = image.isNull() ? 0 : 20;
    spaceList = p->type == QLatin1String("list") ? 20 : 0;

    shown = p;
    // A readable picture of this name in the downloads folder is shown at once, without the
    // network; otherwise the image is fetched from file_url.
    if (p->type == QLatin1String("file") && isImageType(p->file_type)) {
        const QString name = FileDownloader::savedName(p->file_name);
        const QImage saved = PictureLoader::fromFile(QDir(folder()).filePath(name));
        if (!saved.isNull()) {
            showPicture(saved);
        } else {
            download = started(new ImageDownloader(
                network, p->file_url, this, [this](ImageDownloader *d) { updatePicture(d); },
                p->iden));
        }
    }
    if (p->type == QLatin1String("address")) {
        download = started(new ImageDownloader(
            network, staticMapAddress(config.staticMapUrl, p->address), this,
            [this](ImageDownloader *d) { updatePicture(d); }, p->iden));
    }
    // Undoes the disabled state that reactivatePush may have left behind for the previous push.
    bounce->setEnabled(true);
    // The sheets come from the application; without one the button would do nothing.
    deleteButton->setEnabled(bool(deleteOpener));
    shareButton->setEnabled(bool(shareOpener));
    // Remembered for the comparison in reloadPush; a missing time counts as 0.
    modified = p->modified.value_or(0.0);

    whenView->setText(p->created ? AgeText::text(*p->created, clock()) : QString());
    titleView->setText(PushTexts::title(*p));

    QString linkText;
    QString urlIconName;
    icon = PushTexts::iconName(p->type);
    if (p->type == QLatin1String("link")) {
        linkText = p->url;
        urlIconName = u"LinkTemplate"_s;
    } else if (p->type == QLatin1String("address")) {
        linkText = p->address;
        urlIconName = u"LocationTemplate"_s;
    } else if (p->type == QLatin1String("file")) {
        linkText = p->file_name;
        urlIconName = u"AttachmentTemplate"_s;
    }
    const qreal ratio = devicePixelRatioF();
    iconView->setPixmap(MainImages::pixmap(icon, 32, ratio));
    urlIcon->setPixmap(MainImages::pixmap(urlIconName, 16, ratio));
    fromView->setText(PushTexts::targetText(*p, allDevices, userIden));

    textView->setText(p->body);
    textView->setVisible(!p->body.isEmpty());
    textHeight = p->body.isEmpty() ? 0 : textView->heightForWidth(textView->width());

    reloadList();

    clickable->setText(linkText);
    clickable->setAccessibleName(linkText);
    clickableRow->setVisible(!linkText.isEmpty());
    showSpacings();
    // Works out the sizes for the new contents at the present width, as a change of push need not
    // bring a resize event.
    scrollViewResized();
}

// Redraws only for a strictly newer modified time: with 100.0 remembered, a stored 100.0 changes
// nothing and 100.5 redraws. A push that is gone from the store, or one without an iden, empties
// the pane.
void DetailsPane::reloadPush()
{
    if (!shown)
        return;
    const std::optional<PushModel> current =
        shown->iden.isEmpty() ? std::nullopt : store.pushWithIden(shown->iden);
    if (!current) {
        setPush(std::nullopt);
        return;
    }
    if (current->modified.value_or(0.0) > modified)
        setPush(current);
}

// A download may finish after another push was chosen; comparing its identifier with the iden of
// shown keeps the old picture from appearing under the new push.
void DetailsPane::updatePicture(ImageDownloader *finished)
{
    if (!finished || !shown || finished->identifier() != shown->iden)
        return;
    showPicture(finished->image());
}

void DetailsPane::showPicture(const QImage &picture)
{
    image = picture;
    spaceImage = image.isNull() ? 0 : 20;
    showSpacings();
    applyPictureHeight();
}

// Never enlarges: in a width of 200, a 100x50 picture keeps its height of 50, and a 400x300 one
// shrinks to 300 / 400 * 200 = 150. An empty size or no width gives 0, which also avoids a
// division by zero.
int DetailsPane::pictureHeight(const QSize &natural, int width)
{
    if (natural.isEmpty() || width <= 0)
        return 0;
    if (natural.width() < width)
        return natural.height();
    return qRound(double(natural.height()) / natural.width() * width);
}

// "A & B, C" is sent as "A%20%26%20B,%20C", the comma being exempt from encoding. The literal %7C
// is an encoded '|' that separates the marker's colour from its place.
QString DetailsPane::staticMapAddress(const QString &host, const QString &address)
{
    // The address is a friend's text: each use is one query value, so that a '&', '#' or '|' in
    // it cannot add parameters, cut the query short or add markers.
    const QString value = QString::fromLatin1(QUrl::toPercentEncoding(address, ","));
    return QString::fromLatin1(OpenableUrl::escaped(host + u"/maps/api/staticmap"_s).toEncoded()) +
           u"?center="_s + value +
           u"&zoom=16&size=600x300&maptype=roadmap&markers=color:green%7C"_s + value +
           u"&sensor=false&scale=2"_s;
}

void DetailsPane::applyPictureHeight()
{
    if (image.isNull()) {
        imageHeight = 0;
        imageView->clear();
        imageView->setFixedHeight(0);
        return;
    }
    // The margins belong to the layout and are not part of the widget's own contentsRect, so both
    // sides come off here: a width of 432 leaves 400.
    const int width = parts->contentsRect().width() - 2 * Margin;
    // Natural size in the view's points, so a picture keeps its size on a dense screen.
    const QSize natural = image.size() / image.devicePixelRatio();
    imageHeight = pictureHeight(natural, width);
    imageView->setFixedHeight(imageHeight);
    const int shownWidth = natural.width() < width ? natural.width() : width;
    const qreal ratio = devicePixelRatioF();
    // Scaled to device pixels and then marked with the ratio: 300 points at ratio 2 make 600
    // pixels that still show 300 wide. The aspect ratio can be ignored because the height was
    // already worked out from it.
    QPixmap pixmap = QPixmap::fromImage(image.scaled(
        QSize(shownWidth, imageHeight) * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    imageView->setPixmap(pixmap);
}

void DetailsPane::showSpacings()
{
    textSpace->setFixedHeight(spaceText);
    imageSpace->setFixedHeight(spaceImage);
    listSpace->setFixedHeight(spaceList);
}

void DetailsPane::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    scrollViewResized();
}

// The fixed widths tie the contents to the viewport; the horizontal scroll bar is off, so anything
// wider would be cut.
void DetailsPane::scrollViewResized()
{
    content->setFixedWidth(viewport()->width());
    parts->setFixedWidth(viewport()->width());
    if (shown && !shown->body.isEmpty())
        textHeight = textView->heightForWidth(viewport()->width() - 2 * Margin);
    applyPictureHeight();
}

// Boxes and items share their index, which listItemClicked depends on, so an entry that is not an
// object or has no text still gets a row, with an empty label. Three items take 3 * ListRowHeight.
void DetailsPane::reloadList()
{
    qDeleteAll(boxes);
    boxes.clear();
    const QJsonArray items = shown && shown->items ? *shown->items : QJsonArray();
    for (int i = 0; i < items.size(); ++i) {
        const QJsonValue text = items.at(i).toObject().value(u"text"_s);
        auto *box =
            new QCheckBox(checkBoxText(text.isString() ? text.toString() : QString()), listTable);
        box->setAccessibleName(text.toString());
        box->setFixedHeight(ListRowHeight);
        // Set before toggled is connected, so filling the list sends no request.
        box->setChecked(items.at(i).toObject().value(u"checked"_s).toBool(false));
        // toggled, not clicked: an assistive technology toggles the box without clicking it.
        connect(box, &QCheckBox::toggled, this, [this, i] { listItemClicked(i); });
        listLayout->addWidget(box);
        boxes.append(box);
    }
    listHeight = ListRowHeight * int(items.size());
    listTable->setFixedHeight(listHeight);
}

// Works on the boxes of the moment, so a reply that comes after the list was rebuilt does not
// touch deleted ones.
void DetailsPane::setListEnabled(bool enabled)
{
    for (QCheckBox *box : std::as_const(boxes))
        box->setEnabled(enabled);
}

QString DetailsPane::folder() const
{
    return downloadsFolder ? downloadsFolder() : QString();
}

bool DetailsPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == clickable) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            !clickable->hasSelectedText()) {
            clickedOnLink();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                clickedOnLink();
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void DetailsPane::clickedOnLink()
{
    if (!shown)
        return;
    const PushModel p = *shown;
    if (p.type == QLatin1String("file")) {
        openFile(p);
        return;
    }
    QUrl url;
    if (p.type == QLatin1String("link")) {
        url = OpenableUrl::forClick(p.url);
    } else if (p.type == QLatin1String("address")) {
        // Only a null address, not an empty one, leads to the push's own page instead of a map,
        // with the iden as the push_iden query value.
        if (!p.address.isNull()) {
            url = OpenableUrl::escaped(PushNotifier::mapLink(config, p.address));
        } else {
            QUrl page(config.webUrl + u"/pushes"_s);
            QUrlQuery query;
            query.addQueryItem(u"push_iden"_s, p.iden);
            page.setQuery(query);
            url = page;
        }
    } else {
        return;
    }
    openAddress(url);
}

// An invalid URL, a missing opener and a refused open end in the same alert.
void DetailsPane::openAddress(const QUrl &url)
{
    if (url.isValid() && urlOpener && urlOpener->openUrl(url))
        return;
    showAlert(Alert::make(Alert::Style::Critical, tr("Could not open link"),
                          tr("The received URL was invalid.")));
}

// Three outcomes: a regular file is opened, an existing path of another sort such as a folder gets
// an alert, and an empty or vanished path leads to the download question.
void DetailsPane::openFile(const PushModel &p)
{
    // The file this push's download saved; one of the same name may be another push's.
    const QString path = store.downloadedFile(p.file_url);
    const QString name = QFileInfo(path).fileName();
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isFile()) {
        if (!urlOpener || !urlOpener->openUrl(QUrl::fromLocalFile(path)))
            showAlert(Alert::make(Alert::Style::Critical, tr("Could not open link"),
                                  tr("The received URL was invalid.")));
        return;
    }
    if (!path.isEmpty() && info.exists()) {
        showAlert(Alert::make(Alert::Style::Critical,
                              tr("Resource is not a regular file (%1).").arg(name), QString()));
        return;
    }
    const Alert question =
        Alert::make(Alert::Style::Informational, tr("Would you like to download this file?"),
                    tr("The file could not be found on current default downloads folder."));
    // The answer may come after the pane is gone; the QPointer is then null and the answer is
    // dropped. The push is captured by value, so choosing another one meanwhile does not change
    // what is downloaded.
    QPointer<DetailsPane> self(this);
    askQuestion(window(), question, [self, p](bool yes) {
        if (self && yes)
            self->startDownload(p);
    });
}

void DetailsPane::setDownloadQueue(DownloadQueue *queue)
{
    downloads = queue;
}

void DetailsPane::startDownload(const PushModel &p)
{
    // The pane owns the transfer as its parent until closed deletes it. Storing the path on
    // downloaded is what lets openFile find the file later.
    auto *transfer = new FileTransferController(taskbar, this);
    transfer->setName(p.file_name);
    transfer->setShowOnFirst(true);
    connect(transfer, &FileTransferController::closed, transfer, &QObject::deleteLater);
    connect(transfer, &FileTransferController::downloaded, this,
            [this, url = p.file_url](const QString &path) { store.setDownloadedFile(url, path); });
    if (!downloads)
        downloads = new DownloadQueue(DownloadQueue::DefaultLimit, this);
    // The window is this pane's child: while it waits, the pane is there to start it.
    const FolderSource folderSource = downloadsFolder;
    // The parameter shown is the transfer and hides the member of that name. The inner lambda
    // holds its own copy of the folder function, so it does not need the pane.
    downloads->enqueue(transfer, [this, p, folderSource](FileTransferController *shown) {
        return started(new FileDownloader(
            network, p.file_url, p.file_name, shown->resultCallback(), shown->progressHandler(),
            [folderSource] { return folderSource ? folderSource() : QString(); }));
    });
    emit downloadStarted(transfer);
}

// Sends the whole list, not the one change: a copy of the items gets the box's new state at index.
// Both bounds are tested because boxes and items are separate lists.
void DetailsPane::listItemClicked(int index)
{
    OrvendelAPI *client = api ? api() : nullptr;
    if (!shown || !client || index < 0 || index >= boxes.size())
        return;
    QJsonArray items = shown->items ? *shown->items : QJsonArray();
    if (index >= items.size())
        return;
    QJsonObject item = items.at(index).toObject();
    item.insert(u"checked"_s, boxes.at(index)->isChecked());
    items.replace(index, item);
    client->setItems(shown->iden, items,
                     ResultCallback(
                         this,
                         [this](const QJsonValue &reply) {
                             setListEnabled(true);
                             checkForErrorAndWarn(reply);
                         },
                         [this](const ServiceError &error) {
                             setListEnabled(true);
                             showError(error);
                         }));
    // Disabled until either callback runs, so no second change is sent while this one is under
    // way.
    setListEnabled(false);
}

// The button is off while the request runs; both outcomes turn it on again, so an error leaves it
// usable.
void DetailsPane::reactivatePush()
{
    OrvendelAPI *client = api ? api() : nullptr;
    if (!shown || !client)
        return;
    client->undismissPush(shown->iden, ResultCallback(
                                           this,
                                           [this](const QJsonValue &reply) {
                                               bounce->setEnabled(true);
                                               checkForErrorAndWarn(reply);
                                           },
                                           [this](const ServiceError &error) {
                                               bounce->setEnabled(true);
                                               showError(error);
                                           }));
    bounce->setEnabled(false);
}

// The opener takes a list, so the one iden is wrapped in it. The pane empties later, when
// reloadPush no longer finds the push in the store.
void DetailsPane::deletePush()
{
    if (shown && deleteOpener)
        deleteOpener(window(), QStringList{shown->iden});
}

void DetailsPane::sharePush()
{
    if (shown && shareOpener)
        shareOpener(window(), *shown);
}

// A delivered reply can still be an error envelope; true means it was not one. Requests that fail
// outright go to showError instead.
bool DetailsPane::checkForErrorAndWarn(const QJsonValue &reply)
{
    if (!Alert::isErrorEnvelope(reply))
        return true;
    showAlert(Alert::failure(reply));
    return false;
}

void DetailsPane::showError(const ServiceError &error)
{
    showAlert(Alert::fromError(error));
}

void DetailsPane::showAlert(const Alert &alert)
{
    if (alerts)
        alerts->showAlert(alert, window());
}

#include "moc_DetailsPane.cpp"
