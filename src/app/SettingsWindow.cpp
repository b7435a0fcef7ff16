#include "SettingsWindow.h"

#include "AlertPresenter.h"
#include "Autostart.h"
#include "EventHub.h"
#include "FileDownloader.h"
#include "FolderPopup.h"
#include "PreferenceCheckBox.h"
#include "Preferences.h"
#include "TaskbarPresence.h"
#include "UserPictureDataTransformer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace {

// The pause between dropping the taskbar presence and bringing the windows back.
constexpr std::chrono::milliseconds ReactivateDelay{10};

Alert loginItemAlert(const QString &informative)
{
    return Alert::make(Alert::Style::Critical,
                       QCoreApplication::translate("SettingsWindow", "An error ocurred"),
                       informative);
}

} // namespace

SettingsWindow::SettingsWindow(Preferences &preferences, TaskbarPresence &presence,
                               DownloadsFolder downloads, AlertPresenter *alertPresenter,
                               EventHub *eventHub, QWidget *parent)
    : QMainWindow(parent, Qt::Window), downloadsFolder(std::move(downloads)),
      alerts(alertPresenter), hub(eventHub), prefs(preferences), taskbar(presence),
      chooser(&SettingsWindow::chooseExistingFolder), autostart(std::make_unique<Autostart>())
{
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(tr("Settings"));

    tools = addToolBar(tr("Settings"));
    tools->setObjectName(QStringLiteral("toolbar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    panes = new QStackedWidget(this);
    setCentralWidget(panes);
    addPaneAction(QStringLiteral("GeneralIdentifier"), tr("General"),
                  QStringLiteral("preferences-system"), GeneralPane);
    panes->addWidget(makeGeneralPane());
    addPaneAction(QStringLiteral("AccountIdentifier"), tr("Account"),
                  QStringLiteral("user-identity"), AccountPane);
    panes->addWidget(makeAccountPane());

    if (auto *more = tools->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More panes"));

    // The general pane first.
    tools->actions().constFirst()->setChecked(true);
    setSelectedItemTag(GeneralPane);
    // As tall as the taller pane needs, no empty space under the options.
    setMinimumSize(minimumSizeHint());
    resize(qMax(440, sizeHint().width()), sizeHint().height());
    TaskbarPresence::applyTo(this, prefs.showInDock());
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::addPaneAction(const QString &identifier, const QString &title,
                                   const QString &iconName, qint64 tag)
{
    auto *group = tools->findChild<QActionGroup *>();
    if (!group)
        group = new QActionGroup(tools);
    QAction *action = tools->addAction(QIcon::fromTheme(iconName), title);
    action->setObjectName(identifier);
    action->setData(tag);
    action->setCheckable(true);
    group->addAction(action);
    // Toggled, not only triggered: assistive technologies check the button without a click.
    connect(action, &QAction::toggled, this, [this, action](bool checked) {
        if (checked)
            setSelectedTag(action);
    });
}

QWidget *SettingsWindow::makeGeneralPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("GeneralPane"));
    auto *layout = new QVBoxLayout(pane);
    const std::pair<QString, QString> options[] = {
        {Preferences::ShowPushes, tr("Show notifications for new &pushes")},
        {Preferences::ShowMirrored, tr("Show notifications &mirrored from my phone")},
        {Preferences::UniversalCopyPaste, tr("&Universal copy and paste")},
        {Preferences::AutoDownload, tr("Download files &automatically")},
        {Preferences::ShowInDock, tr("Show in the &taskbar")},
        {Preferences::LaunchAtLogin, tr("&Launch at login")},
        {Preferences::PanelAsWindow, tr("Open the panel as a &normal window")},
    };
    for (const auto &[key, text] : options) {
        auto *box = new PreferenceCheckBox(prefs, key, text, pane);
        boxes.append(box);
        layout->addWidget(box);
        if (key == Preferences::UniversalCopyPaste) {
            clipboardNote = new QLabel(pane);
            clipboardNote->setWordWrap(true);
            clipboardNote->setIndent(box->style()->pixelMetric(QStyle::PM_IndicatorWidth));
            clipboardNote->hide();
            layout->addWidget(clipboardNote);
        }
    }
    connect(checkBox(Preferences::ShowInDock), &PreferenceCheckBox::userToggled, this,
            &SettingsWindow::toggleTaskbarPresence);
    connect(checkBox(Preferences::LaunchAtLogin), &PreferenceCheckBox::userToggled, this,
            &SettingsWindow::toggleLaunchAtLogin);

    folders = new FolderPopup(pane);
    connect(folders, &FolderPopup::otherChosen, this, &SettingsWindow::chooseFolder);
    folders->setAccessibleName(tr("Save downloads to"));
    folders->view()->setAccessibleName(folders->accessibleName());
    captureCommand = new QLineEdit(pane);
    captureCommand->setObjectName(Preferences::CaptureCommand);
    captureCommand->setAccessibleName(tr("Screen capture command"));
    captureCommand->setPlaceholderText(tr("Empty: the portal, then a common tool"));
    captureCommand->setToolTip(tr("A program and its arguments; %f stands for the "
                                  "picture file it writes."));
    connect(captureCommand, &QLineEdit::textEdited, this, [this](const QString &text) {
        prefs.setCaptureCommand(text.trimmed());
        prefs.sync();
    });
    auto *form = new QFormLayout;
    form->addRow(tr("Save &downloads to:"), folders);
    form->addRow(tr("Screen &capture command:"), captureCommand);
    homeNote = new QLabel(tr("Files downloaded automatically go to the Downloads "
                             "folder inside it, never straight into your home "
                             "folder."),
                          pane);
    homeNote->setWordWrap(true);
    homeNote->hide();
    form->addRow(QString(), homeNote);
    layout->addLayout(form);
    layout->addStretch();
    return pane;
}

QWidget *SettingsWindow::makeAccountPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("AccountPane"));
    picture = new QLabel(pane);
    picture->setObjectName(Preferences::UserPicture);
    picture->setFixedSize(64, 64);
    picture->setScaledContents(true);
    name = new QLabel(pane);
    name->setObjectName(Preferences::UserName);
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    email = new QLabel(pane);
    email->setObjectName(Preferences::UserEmail);
    email->setTextFormat(Qt::PlainText);
    auto *signOut = new QPushButton(tr("Sign &out"), pane);
    signOut->setObjectName(QStringLiteral("signout"));
    connect(signOut, &QPushButton::clicked, this, &SettingsWindow::signout);

    auto *text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(email);
    text->addStretch();
    auto *account = new QHBoxLayout;
    account->addWidget(picture, 0, Qt::AlignTop);
    account->addLayout(text, 1);
    auto *layout = new QVBoxLayout(pane);
    layout->addLayout(account);
    layout->addStretch();
    layout->addWidget(signOut, 0, Qt::AlignRight);
    return pane;
}

void SettingsWindow::setSelectedItemTag(qint64 tag)
{
    if (tag < 0 || tag >= panes->count())
        return;
    panes->setCurrentIndex(int(tag));
    const auto actions = tools->actions();
    for (QAction *action : actions)
        if (action->data().toLongLong() == tag)
            action->setChecked(true);
    if (tag == itemTag)
        return;
    itemTag = tag;
    emit selectedItemTagChanged(tag);
}

void SettingsWindow::setSelectedTag(QAction *sender)
{
    if (sender)
        setSelectedItemTag(sender->data().toLongLong());
}

PreferenceCheckBox *SettingsWindow::checkBox(const QString &key) const
{
    for (PreferenceCheckBox *box : boxes)
        if (box->key() == key)
            return box;
    return nullptr;
}

QWidget *SettingsWindow::currentPane() const
{
    return panes->currentWidget();
}

void SettingsWindow::setClipboardNote(const QString &note)
{
    clipboardNote->setText(note);
    clipboardNote->setVisible(!note.isEmpty());
    checkBox(Preferences::UniversalCopyPaste)->setAccessibleDescription(note);
}

void SettingsWindow::setFolderChooser(FolderChooser folderChooser)
{
    chooser = std::move(folderChooser);
}

void SettingsWindow::setAutostart(std::unique_ptr<Autostart> entry)
{
    autostart = std::move(entry);
}

void SettingsWindow::setup()
{
    captureCommand->setText(prefs.captureCommand());
    showFolder(downloadsFolder().toLocalFile());
    for (PreferenceCheckBox *box : std::as_const(boxes))
        box->reload();
    reloadAccount();
}

void SettingsWindow::showWindow()
{
    setup();
    show();
    raise();
    activateWindow();
}

void SettingsWindow::reloadAccount()
{
    name->setText(prefs.userName());
    email->setText(prefs.userEmail());
    picture->setPixmap(
        QPixmap::fromImage(UserPictureDataTransformer::transformedValue(prefs.userPicture())));
}

QString SettingsWindow::chooseExistingFolder(QWidget *parent)
{
    return QFileDialog::getExistingDirectory(parent, tr("Choose a Downloads Folder"), QString(),
                                             QFileDialog::ShowDirsOnly);
}

void SettingsWindow::chooseFolder()
{
    folders->setCurrentIndex(0);
    const QString chosen = chooser ? chooser(this) : QString();
    if (chosen.isEmpty())
        return; // cancelled: the previous choice stays

    // The stored path must keep naming a folder we can write to, or the choice is lost later.
    const QFileInfo folder(chosen);
    if (!folder.isAbsolute() || !folder.isDir() || !folder.isWritable()) {
        if (alerts)
            alerts->showAlert(Alert::make(Alert::Style::Critical,
                                          tr("The folder “%1” can’t be used for "
                                             "downloads.")
                                              .arg(QDir::toNativeSeparators(chosen)),
                                          tr("Lumrik can’t write to it. Choose a folder that "
                                             "you can write to.")),
                              this);
        return;
    }
    const QString path = QDir::cleanPath(folder.absoluteFilePath());
    prefs.setValue(Preferences::BookmarkData, path);
    prefs.setValue(Preferences::UseDownloadsFolder, false);
    prefs.sync();
    showFolder(path);
}

void SettingsWindow::showFolder(const QString &path)
{
    folders->setFolder(path);
    homeNote->setVisible(FileDownloader::automaticFolder(path) != path);
}

void SettingsWindow::toggleTaskbarPresence(bool checked)
{
    if (checked) {
        taskbar.apply(true);
        return;
    }
    // Windows on screen stay there while they leave the taskbar.
    keptVisible.clear();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->isVisible())
            keptVisible.append(window);
    taskbar.apply(false);
    QTimer::singleShot(ReactivateDelay, this, &SettingsWindow::reactivateApp);
}

void SettingsWindow::reactivateApp()
{
    for (const QPointer<QWidget> &window : std::as_const(keptVisible))
        if (window && !window->isVisible())
            window->show();
    keptVisible.clear();
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void SettingsWindow::toggleLaunchAtLogin(bool checked)
{
    // The preference keeps the new state even when the entry cannot be changed.
    if (autostart && autostart->setEnabled(checked))
        return;
    if (alerts)
        alerts->showAlert(loginItemAlert(checked
                                             ? tr("Couldn't add Helper App to launch at login item "
                                                  "list.")
                                             : tr("Couldn't remove Helper App from launch at login "
                                                  "item list.")),
                          this);
}

void SettingsWindow::signout()
{
    close();
    if (hub)
        emit hub->NotificationUserSignout();
}

#include "moc_SettingsWindow.cpp"
