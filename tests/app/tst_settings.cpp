/*
 * Drives a SettingsWindow built over a LumrikApplication and checks what its controls leave in the
 * preferences file, the autostart entry and the recorded alerts. SettingsFixture first points the
 * configuration folder and the default preferences path below the application fixture's folder,
 * then builds the application, and last the window that uses it. Tests act on the widgets and read
 * the result back through a new Preferences object or the raw file text. A test that changes
 * preferences behind the window has to call sync() and then setup() or showWindow(), because that
 * is when the window takes up stored values. Table-driven tests get their rows from the function
 * of the same name ending in _data.
 */
#include "AppFixture.h"
#include "Autostart.h"
#include "EventHub.h"
#include "FolderPopup.h"
#include "MainWindow.h"
#include "PreferenceCheckBox.h"
#include "SettingsWindow.h"
#include "TaskbarPresence.h"
#include "UserPictureDataTransformer.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

// The settings window over a real application object (for the downloads folder), with the
// preferences and the autostart folder under a fresh XDG_CONFIG_HOME.
struct SettingsFixture {
    // Declared first because config is initialised from app.dir, and members are built in
    // declaration order and destroyed in reverse.
    AppFixture app;
    QString config;
    // A pointer, so that the window can be built after the environment is set and destroyed before
    // everything it refers to.
    std::unique_ptr<SettingsWindow> settings;
    QStringList chooserAnswers; // what the folder chooser returns, in order
    // Counts cancelled choices too, so a test can tell that the chooser was asked at all.
    int chooserCalls = 0;

    // The order matters: environment, preferences path and defaults come before app.make(), so
    // that the application and the window are built with the test's configuration in place.
    SettingsFixture() : config(app.dir.filePath(QStringLiteral("config")))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        // From here on a Preferences object made without arguments, in a test or in the
        // application, works on this file.
        Preferences::setDefaultFilePath(config + QLatin1String("/lumrik/lumrik.ini"));
        Preferences::registerDefaults(Preferences::launchDefaults());
        LumrikApplication &delegate = app.make();
        // The callback holds a reference to the application object, so the window must go before
        // app does.
        settings = std::make_unique<SettingsWindow>(
            delegate.preferences(), delegate.taskbarPresence(),
            [&delegate] { return delegate.getDownloadsFolder(); }, app.alerts, delegate.eventHub());
        // A fixed program path, whatever the test binary is called, gives launchAtLogin() an exact
        // Exec line to compare.
        settings->setAutostart(
            std::make_unique<Autostart>(QStringLiteral("/opt/lumrik/bin/lumrik")));
        // Takes the place of a dialog that would block the test. Once the answers run out it
        // returns an empty string, the same as a cancelled dialog. The lambda captures this, so
        // the fixture has to stay at one address.
        settings->setFolderChooser([this](QWidget *) {
            ++chooserCalls;
            return chooserAnswers.isEmpty() ? QString() : chooserAnswers.takeFirst();
        });
    }
    ~SettingsFixture()
    {
        // Done by hand, as the chooser answers are declared after the window and would otherwise
        // be destroyed while it still exists.
        settings.reset();
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Reads the file itself, so a test can tell a value that was flushed from one held in memory.
    // A file that cannot be opened gives an empty string, which makes the contains() checks fail.
    QString prefsFileText() const
    {
        QFile file(Preferences::defaultFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Where the entry is expected for an absolute XDG_CONFIG_HOME; autostartFolder() checks that
    // rule separately.
    QString autostartFile() const { return config + QLatin1String("/autostart/lumrik.desktop"); }
    // Creates the folder as well as naming it. mkpath() accepts a folder that already exists, so
    // repeated calls are fine. Use app.dir.filePath() instead where the folder must be missing.
    QString folder(const QString &name) const
    {
        const QString path = app.dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // Finds the action by its object name and returns null when the toolbar has none of that name.
    QAction *paneAction(const QString &identifier) const
    {
        return settings->toolbar()->findChild<QAction *>(identifier);
    }
    // The last part of the platform's download location. It is computed, not written out, because
    // the name can depend on the user's locale and configuration.
    static QString standardDownloadsName()
    {
        return QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
            .fileName();
    }
};

// Tests that need a window build their own SettingsFixture, so the preferences stored by one row
// do not reach the next.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void paneSwitching_data();
    void paneSwitching();
    void checkBoxWritesKey_data();
    void checkBoxWritesKey();
    void panelAsWindowByPlatform_data();
    void panelAsWindowByPlatform();
    void accountShown();
    void folderPopup_data();
    void folderPopup();
    void homeFolderNote_data();
    void homeFolderNote();
    void clipboardNote();
    void setupRebuildsEachTime();
    void captureCommandField();
    void chooseOther_data();
    void chooseOther();
    void launchAtLogin();
    void launchAtLoginRefused_data();
    void launchAtLoginRefused();
    void autostartEntryQuoting_data();
    void autostartEntryQuoting();
    void autostartFolder_data();
    void autostartFolder();
    void taskbarPresence();
    void signoutClosesThenPosts();
    void openedFromMainWindowOnce();
};

// The identifiers are triggered in order; changes is the number of selectedItemTagChanged signals
// expected over the whole sequence, not the distance between first and last tag.
void TestSettings::paneSwitching_data()
{
    QTest::addColumn<QStringList>("identifiers");
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("changes");
    QTest::newRow("account") << QStringList{QStringLiteral("AccountIdentifier")} << qint64(1)
                             << QStringLiteral("AccountPane") << 1;
    // The tag goes 0, 1, 0: it ends where it began, yet two signals are due.
    QTest::newRow("account and back")
        << QStringList{QStringLiteral("AccountIdentifier"), QStringLiteral("GeneralIdentifier")}
        << qint64(0) << QStringLiteral("GeneralPane") << 2;
    // Choosing the pane that is already selected changes nothing and must stay silent.
    QTest::newRow("general again") << QStringList{QStringLiteral("GeneralIdentifier")} << qint64(0)
                                   << QStringLiteral("GeneralPane") << 0;
}

void TestSettings::paneSwitching()
{
    QFETCH(QStringList, identifiers);
    QFETCH(qint64, tag);
    QFETCH(QString, pane);
    QFETCH(int, changes);
    SettingsFixture f;
    // The general pane comes first.
    QCOMPARE(f.settings->selectedItemTag(), qint64(0));
    QVERIFY(f.paneAction(QStringLiteral("GeneralIdentifier"))->isChecked());
    QCOMPARE(f.settings->currentPane()->objectName(), QStringLiteral("GeneralPane"));

    // Attached after the window is built, so that only the triggers below are counted.
    QSignalSpy changed(f.settings.get(), &SettingsWindow::selectedItemTagChanged);
    for (const QString &identifier : identifiers) {
        QAction *action = f.paneAction(identifier);
        QVERIFY(action);
        action->trigger();
    }
    QCOMPARE(f.settings->selectedItemTag(), tag);
    // Reads through the meta-object as well, which keeps the declared property in step with the
    // getter.
    QCOMPARE(f.settings->property("selectedItemTag").toLongLong(), tag);
    QCOMPARE(f.settings->currentPane()->objectName(), pane);
    QCOMPARE(changed.count(), changes);
}

// Nothing is stored when a row starts, so initial is the registered default for the key.
void TestSettings::checkBoxWritesKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("initial");
    for (const QString &key :
         {Preferences::ShowMirrored, Preferences::ShowPushes, Preferences::UniversalCopyPaste,
          Preferences::AutoDownload, Preferences::ShowInDock})
        QTest::newRow(qPrintable(key)) << key << true;
    QTest::newRow("launchAtLogin") << Preferences::LaunchAtLogin << false;
    // Off on the test platform: the panel can be placed here.
    QTest::newRow("panelAsWindow") << Preferences::PanelAsWindow << false;
}

// Follows one key both ways: a click must reach the file, and a value written to the file must
// reach the check box.
void TestSettings::checkBoxWritesKey()
{
    QFETCH(QString, key);
    QFETCH(bool, initial);
    SettingsFixture f;
    // setup() fills the controls without showing the window, which is enough for click().
    f.settings->setup();
    PreferenceCheckBox *box = f.settings->checkBox(key);
    QVERIFY(box);
    QCOMPARE(box->isChecked(), initial);
    QVERIFY(!box->accessibleName().isEmpty());

    // Left open by an older version: closed at the next write.
    const QString profile = QFileInfo(Preferences::defaultFilePath()).path();
    // The folder has to exist before its permissions can be widened, and nothing says it does at
    // this point.
    QVERIFY(QDir().mkpath(profile));
    QVERIFY(QFile::setPermissions(profile, QFile::permissions(profile) | QFile::ReadOther |
                                               QFile::ExeOther));
    box->click();
    QCOMPARE(Preferences().boolValue(key), !initial);
    // Private as the store: the file 0600 in a 0700 folder.
    QCOMPARE(QFileInfo(Preferences::defaultFilePath()).permissions() & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner);
    // The mask keeps Qt's owner, group and other bits and drops the user bits (0x0700), which
    // describe the current user's access and repeat the owner's here. A 0700 folder reads as
    // 0x7700, and 0x7700 & 0x7077 is 0x7000, the three owner flags.
    QCOMPARE(QFileInfo(profile).permissions() & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Flushed to the file at once.
    QVERIFY2(f.prefsFileText().contains(key + QLatin1Char('=') +
                                        QLatin1String(initial ? "false" : "true")),
             qPrintable(f.prefsFileText()));

    box->click();
    QCOMPARE(Preferences().boolValue(key), initial);

    // A value changed elsewhere shows at the next setup.
    Preferences prefs;
    // The two clicks have brought the stored value back to initial, so this write is certain to
    // differ from what the box shows.
    prefs.setValue(key, !initial);
    prefs.sync();
    // The box pointer fetched at the start is used again afterwards: setup() has to refresh the
    // existing check boxes, not replace them.
    f.settings->setup();
    QCOMPARE(box->isChecked(), !initial);
    QVERIFY(f.app.alerts->alerts.isEmpty());
}

// The names are those of Qt platform plugins. Both Wayland variants must give true, so an exact
// match on "wayland" alone would fail the second row.
void TestSettings::panelAsWindowByPlatform_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("asWindow");
    QTest::newRow("wayland") << QStringLiteral("wayland") << true;
    QTest::newRow("wayland-egl") << QStringLiteral("wayland-egl") << true;
    QTest::newRow("xcb") << QStringLiteral("xcb") << false;
    QTest::newRow("offscreen") << QStringLiteral("offscreen") << false;
}

// The platform name is passed in, so all rows run whatever platform the test itself is on.
void TestSettings::panelAsWindowByPlatform()
{
    QFETCH(QString, platform);
    QFETCH(bool, asWindow);
    QCOMPARE(Preferences::launchDefaults(platform).value(Preferences::PanelAsWindow).toBool(),
             asWindow);
}

// The name contains markup on purpose, to show that account data is displayed literally.
void TestSettings::accountShown()
{
    SettingsFixture f;
    // Unequal sides and a solid colour let the checks below notice a scaled, rotated or replaced
    // picture.
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Preferences prefs;
    prefs.setValue(Preferences::UserName, QStringLiteral("Ada <b>Lovelace</b>"));
    prefs.setValue(Preferences::UserEmail, QStringLiteral("ada@example.com"));
    prefs.setValue(Preferences::UserPicture, png);
    prefs.sync();

    f.settings->setup();
    // The labels carry the preference keys as object names; renaming either side breaks this
    // lookup.
    auto *name = f.settings->findChild<QLabel *>(Preferences::UserName);
    auto *email = f.settings->findChild<QLabel *>(Preferences::UserEmail);
    auto *picture = f.settings->findChild<QLabel *>(Preferences::UserPicture);
    QVERIFY(name && email && picture);
    QCOMPARE(name->text(), QStringLiteral("Ada <b>Lovelace</b>"));
    // A QLabel left at its default format detects tags and would render the name in bold, although
    // text() would still return the same string.
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(email->text(), QStringLiteral("ada@example.com"));
    QCOMPARE(picture->pixmap().size(), QSize(8, 6));
    QCOMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));

    // Without a picture the application's own image stands in.
    prefs.remove(Preferences::UserPicture);
    // The label found earlier is reused, so setup() has to swap the picture in place.
    prefs.sync();
    f.settings->setup();
    QCOMPARE(picture->pixmap().size(), UserPictureDataTransformer::applicationImage().size());
}

// The first two columns are what is stored before setup(); the last is what the popup must then
// show.
void TestSettings::folderPopup_data()
{
    QTest::addColumn<bool>("useDownloadsFolder");
    QTest::addColumn<QString>("chosen");   // folder under the fixture, created unless "gone/"
    QTest::addColumn<bool>("showsChosen"); // else the standard Downloads folder
    QTest::newRow("standard") << true << QString() << false;
    // The flag wins over the stored path, so a remembered choice may stay stored while it is not
    // in use.
    QTest::newRow("standard over a stored choice") << true << QStringLiteral("Inbox") << false;
    QTest::newRow("chosen") << false << QStringLiteral("Inbox") << true;
    QTest::newRow("chosen, gone") << false << QStringLiteral("gone/Inbox") << false;
    QTest::newRow("nothing stored") << false << QString() << false;
}

void TestSettings::folderPopup()
{
    QFETCH(bool, useDownloadsFolder);
    QFETCH(QString, chosen);
    QFETCH(bool, showsChosen);
    SettingsFixture f;
    Preferences prefs;
    prefs.setValue(Preferences::UseDownloadsFolder, useDownloadsFolder);
    if (!chosen.isEmpty()) {
        // A name under "gone/" is only turned into a path and never created, which gives a stored
        // choice whose folder is missing.
        const QString path = chosen.startsWith(QLatin1String("gone/")) ? f.app.dir.filePath(chosen)
                                                                       : f.folder(chosen);
        prefs.setValue(Preferences::BookmarkData, path);
    }
    prefs.sync();

    // This can change the preferences as well as the popup. In the row "chosen, gone" the flag is
    // stored as false and must read true by the end of the test; in the row "chosen" it stays
    // false.
    f.settings->setup();
    FolderPopup *popup = f.settings->foldersPopup();
    // The three rows are the current folder, a separator and "Other...".
    QCOMPARE(popup->count(), 3);
    QCOMPARE(popup->currentIndex(), 0);
    QCOMPARE(popup->itemText(0),
             showsChosen ? QStringLiteral("Inbox") : SettingsFixture::standardDownloadsName());
    // QComboBox marks a separator with this accessible description, which tells it from an
    // ordinary item with empty text.
    QCOMPARE(popup->itemData(1, Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("separator"));
    QCOMPARE(popup->itemText(2), QStringLiteral("Other..."));
    QCOMPARE(popup->iconSize(), QSize(16, 16));
    // A choice that cannot be used any more falls back to the standard folder for good.
    QCOMPARE(Preferences().boolValue(Preferences::UseDownloadsFolder), !showsChosen);
}

// The paths are relative to the fixture's folder, where "home" plays the home folder. The spelling
// with a dot names the same folder, so comparing plain strings would miss it.
void TestSettings::homeFolderNote_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("noted");
    QTest::newRow("the home folder") << QStringLiteral("home") << true;
    QTest::newRow("the home folder, spelt with a dot") << QStringLiteral("home/.") << true;
    QTest::newRow("a folder inside it") << QStringLiteral("home/Inbox") << false;
}

void TestSettings::homeFolderNote()
{
    QFETCH(QString, chosen);
    QFETCH(bool, noted);
    SettingsFixture f;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(f.folder(QStringLiteral("home"))));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
    f.folder(QStringLiteral("home/Inbox"));
    f.chooserAnswers = {f.app.dir.filePath(chosen)};
    // Shown, not just set up: isVisible() is true only when the window around the note is visible
    // as well.
    f.settings->showWindow();
    QVERIFY(f.settings->automaticFolderNote()->isHidden());
    // Takes the one queued answer. The setup() that follows gets no new answer and must reach the
    // same result from the stored path.
    f.settings->chooseFolder();
    QCOMPARE(f.settings->automaticFolderNote()->isVisible(), noted);
    // Told again when the window is set up from the stored choice.
    f.settings->setup();
    QCOMPARE(f.settings->automaticFolderNote()->isVisible(), noted);
}

// Where the desktop shows Lumrik the clipboard only while its window is active, the setting
// says so, to sight and to assistive technologies.
void TestSettings::clipboardNote()
{
    // The note has two outlets, the label and the description of the clipboard check box, and both
    // must carry the same text.
    SettingsFixture f;
    f.settings->showWindow();
    QVERIFY(f.settings->clipboardNoteLabel()->isHidden());
    const QString note = QStringLiteral(
        "This desktop lets Lumrik see the clipboard only while its window is active");
    f.settings->setClipboardNote(note);
    QVERIFY(f.settings->clipboardNoteLabel()->isVisible());
    QCOMPARE(f.settings->clipboardNoteLabel()->text(), note);
    QCOMPARE(f.settings->checkBox(Preferences::UniversalCopyPaste)->accessibleDescription(), note);
    // An empty text is how the note is withdrawn.
    f.settings->setClipboardNote(QString());
    QVERIFY(f.settings->clipboardNoteLabel()->isHidden());
}

// Closing the window does not destroy it, so opening it again has to read the preferences afresh.
void TestSettings::setupRebuildsEachTime()
{
    SettingsFixture f;
    f.settings->showWindow();
    QCOMPARE(f.settings->foldersPopup()->itemText(0), SettingsFixture::standardDownloadsName());

    Preferences prefs;
    prefs.setValue(Preferences::BookmarkData, f.folder(QStringLiteral("Elsewhere")));
    prefs.setValue(Preferences::UseDownloadsFolder, false);
    prefs.sync();
    f.settings->close();
    f.settings->showWindow();
    // Still three rows: the list was rebuilt, not extended by a second set.
    QCOMPARE(f.settings->foldersPopup()->count(), 3);
    QCOMPARE(f.settings->foldersPopup()->itemText(0), QStringLiteral("Elsewhere"));
}

// The command that the capture failure alert points to, stored as typed (trimmed).
void TestSettings::captureCommandField()
{
    SettingsFixture f;
    f.settings->setup();
    QLineEdit *field = f.settings->captureCommandField();
    QVERIFY(field);
    // No default is registered for the command, so the field starts out empty.
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->accessibleName(), QStringLiteral("Screen capture command"));
    // Typed without Return or a change of focus, so the value has to be stored while typing. The
    // final space is typed too, but the stored command ends at "%f".
    QTest::keyClicks(field, QStringLiteral("shot --out %f "));
    QCOMPARE(Preferences().string(Preferences::CaptureCommand), QStringLiteral("shot --out %f"));
    QVERIFY(f.prefsFileText().contains(Preferences::CaptureCommand));

    // The opposite direction: a command stored elsewhere replaces the typed one at the next setup.
    Preferences prefs;
    prefs.setValue(Preferences::CaptureCommand, QStringLiteral("other %f"));
    prefs.sync();
    f.settings->setup();
    QCOMPARE(field->text(), QStringLiteral("other %f"));
}

void TestSettings::chooseOther_data()
{
    // Each answer: a folder under the fixture (created unless it starts with "missing"),
    // or empty for a cancelled dialog.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("stored"); // expected folder name, empty = nothing stored
    QTest::addColumn<int>("alerts");
    // In each row the number of alerts equals the number of missing folders; cancelling is not an
    // error and raises none.
    QTest::newRow("chosen") << QStringList{QStringLiteral("Inbox")} << QStringLiteral("Inbox") << 0;
    QTest::newRow("cancelled") << QStringList{QString()} << QString() << 0;
    QTest::newRow("chosen, then cancelled")
        << QStringList{QStringLiteral("Inbox"), QString()} << QStringLiteral("Inbox") << 0;
    QTest::newRow("chosen twice") << QStringList{QStringLiteral("Inbox"), QStringLiteral("Later")}
                                  << QStringLiteral("Later") << 0;
    QTest::newRow("folder gone") << QStringList{QStringLiteral("missing")} << QString() << 1;
    // A failed choice must leave the earlier one in force.
    QTest::newRow("chosen, then a folder gone")
        << QStringList{QStringLiteral("Inbox"), QStringLiteral("missing")}
        << QStringLiteral("Inbox") << 1;
}

// Picks "Other..." once per answer, then checks the preferences, the popup and the application
// against the last answer that could be used.
void TestSettings::chooseOther()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, stored);
    QFETCH(int, alerts);
    SettingsFixture f;
    // Turns the table's short names into what the chooser would return: an empty string, a path
    // with nothing there, or a folder that exists.
    for (const QString &answer : answers) {
        if (answer.isEmpty())
            f.chooserAnswers << QString();
        else if (answer.startsWith(QLatin1String("missing")))
            f.chooserAnswers << f.app.dir.filePath(answer);
        else
            f.chooserAnswers << f.folder(answer);
    }
    f.settings->setup();
    FolderPopup *popup = f.settings->foldersPopup();
    for (int i = 0; i < answers.size(); ++i) {
        // QComboBox emits activated only for a user's action, not for setCurrentIndex(), so the
        // signal is emitted by hand to complete the imitation of a pick.
        popup->setCurrentIndex(FolderPopup::otherIndex());
        emit popup->activated(FolderPopup::otherIndex());
        QCOMPARE(popup->currentIndex(), 0); // "Other..." does not stay shown
    }
    // One question per pick, cancelled and failed ones included.
    QCOMPARE(f.chooserCalls, answers.size());
    QCOMPARE(f.app.alerts->alerts.size(), alerts);
    Preferences prefs;
    // With no usable answer nothing may be stored, and the flag still reads as its default, true.
    if (stored.isEmpty()) {
        QVERIFY(!prefs.contains(Preferences::BookmarkData));
        QVERIFY(prefs.boolValue(Preferences::UseDownloadsFolder));
        QCOMPARE(popup->itemText(0), SettingsFixture::standardDownloadsName());
    } else {
        QCOMPARE(prefs.string(Preferences::BookmarkData), f.app.dir.filePath(stored));
        QVERIFY(!prefs.boolValue(Preferences::UseDownloadsFolder));
        QVERIFY(f.prefsFileText().contains(QLatin1String("useDownloadsFolder=false")));
        QCOMPARE(popup->itemText(0), stored);
        // The application object must follow the choice without a restart, since it answers the
        // window's downloads folder callback.
        QCOMPARE(f.app.delegate->getDownloadsFolder(),
                 QUrl::fromLocalFile(f.app.dir.filePath(stored)));
    }
    // However many picks were made, the popup has not grown.
    QCOMPARE(popup->count(), 3);
}

// The preference is off by default, so the first click creates the entry and the second removes
// it.
void TestSettings::launchAtLogin()
{
    SettingsFixture f;
    f.settings->setup();
    PreferenceCheckBox *box = f.settings->checkBox(Preferences::LaunchAtLogin);
    box->click();
    QFile entry(f.autostartFile());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The group header has to open the file. The later checks include the line breaks on both
    // sides, so they match whole lines only.
    QVERIFY(text.startsWith(QLatin1String("[Desktop Entry]\n")));
    QVERIFY(text.contains(QLatin1String("\nType=Application\n")));
    QVERIFY(text.contains(QLatin1String("\nExec=\"/opt/lumrik/bin/lumrik\"\n")));
    entry.close();

    box->click();
    QVERIFY(!QFileInfo::exists(f.autostartFile()));
    // Switching off with no entry left is no failure.
    f.settings->toggleLaunchAtLogin(false);
    QVERIFY(f.app.alerts->alerts.isEmpty());
    QVERIFY(!Preferences().boolValue(Preferences::LaunchAtLogin));
}

// The two rows differ in direction as well as text, as adding and removing have their own failure
// messages.
void TestSettings::launchAtLoginRefused_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<QString>("informative");
    QTest::newRow("add") << true
                         << QStringLiteral("Couldn't add Helper App to launch at login item list.");
    QTest::newRow("remove") << false
                            << QStringLiteral(
                                   "Couldn't remove Helper App from launch at login item list.");
}

// Makes the file operation fail by means of what is on disk, not by permissions, which would not
// stop a test run as root.
void TestSettings::launchAtLoginRefused()
{
    QFETCH(bool, enable);
    QFETCH(QString, informative);
    SettingsFixture f;
    // The folder must exist first, or the blocking file could not be created in it.
    QDir().mkpath(f.config);
    if (enable) {
        // The autostart folder cannot be created: a file holds its name.
        QFile blocker(f.config + QLatin1String("/autostart"));
        // Opening for writing creates the file. It stays on disk when the object goes out of
        // scope, so mkpath() cannot make a folder of that name.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        // The entry cannot be removed: a folder with content holds its name.
        QVERIFY(QDir().mkpath(f.autostartFile() + QLatin1String("/inside")));
        Preferences prefs;
        // The box must start checked, so that the click below asks for removal.
        prefs.setValue(Preferences::LaunchAtLogin, true);
        prefs.sync();
    }
    f.settings->setup();
    PreferenceCheckBox *box = f.settings->checkBox(Preferences::LaunchAtLogin);
    QCOMPARE(box->isChecked(), !enable);
    box->click();

    // One refused operation gives one alert, even though the preference is written as well.
    QCOMPARE(f.app.alerts->alerts.size(), 1);
    const Alert alert = f.app.alerts->alerts.constFirst();
    QCOMPARE(alert.messageText, QStringLiteral("An error ocurred"));
    QVERIFY(alert.hasInformativeText);
    QCOMPARE(alert.informativeText, informative);
    // The check box and the preference keep what the user gave them.
    QCOMPARE(box->isChecked(), enable);
    QCOMPARE(Preferences().boolValue(Preferences::LaunchAtLogin), enable);
}

// Expected values pass through three layers: the Exec quoting, the escaping of strings in desktop
// entries, and the C++ literal. Only the first two end up in the file.
void TestSettings::autostartEntryQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec"); // empty: no entry can be written
    QTest::newRow("plain") << QStringLiteral("/usr/bin/lumrik")
                           << QStringLiteral("Exec=\"/usr/bin/lumrik\"");
    QTest::newRow("space") << QStringLiteral("/home/a b/lumrik")
                           << QStringLiteral("Exec=\"/home/a b/lumrik\"");
    // A dollar sign becomes \$ inside the quotes, and the string escaping doubles that backslash,
    // so the file holds two backslashes before it. The literal spells them as four.
    QTest::newRow("reserved") << QStringLiteral("/x/$HOME`id`\"q\"")
                              << QStringLiteral("Exec=\"/x/\\\\$HOME\\\\`id\\\\`\\\\\"q\\\\\"\"");
    // One backslash is quoted as two, and each of those is escaped again, which makes four in the
    // file and eight in the literal.
    QTest::newRow("backslash") << QStringLiteral("/x/a\\b")
                               << QStringLiteral("Exec=\"/x/a\\\\\\\\b\"");
    // A percent sign starts a field code in Exec, so a literal one is doubled.
    QTest::newRow("field code") << QStringLiteral("/x/100%f")
                                << QStringLiteral("Exec=\"/x/100%%f\"");
    // A line break in the path would end the Exec line and begin another key, so no entry is
    // produced for it.
    QTest::newRow("line break") << QStringLiteral("/x/a\nExec=evil") << QString();
}

void TestSettings::autostartEntryQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    const QString entry = Autostart::entryFor(program);
    if (exec.isEmpty()) {
        QVERIFY(entry.isEmpty());
        // The explicit file path keeps this case out of the configuration folder. setEnabled(true)
        // has to report the refusal, and isEnabled() must not claim an entry afterwards.
        QTemporaryDir dir;
        Autostart autostart(program, dir.filePath(QStringLiteral("lumrik.desktop")));
        QVERIFY(!autostart.setEnabled(true));
        QVERIFY(!autostart.isEnabled());
        return;
    }
    // Compares complete lines, so text left over after the closing quote would be noticed.
    QVERIFY2(entry.split(QLatin1Char('\n')).contains(exec), qPrintable(entry));
}

// The XDG base directory rules accept only absolute paths; a relative or empty value counts as
// unset and falls back to .config in the home folder.
void TestSettings::autostartFolder_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected"); // "~": under the home folder

    QTest::newRow("absolute") << QByteArray("/srv/conf") << QStringLiteral("/srv/conf");
    QTest::newRow("relative") << QByteArray("conf") << QStringLiteral("~/.config");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("~/.config");
}

void TestSettings::autostartFolder()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // No fixture looks after the variable here, so the guard covers a failed comparison too.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", old); });
    qputenv("XDG_CONFIG_HOME", configHome);
    // Changes only the rows that contain "~"; "/srv/conf" passes through as it is.
    expected.replace(QLatin1String("~"), QDir::homePath());
    QCOMPARE(Autostart::defaultFilePath(), expected + QLatin1String("/autostart/lumrik.desktop"));
}

// The setting acts on the whole application, so a second top-level window is watched along with
// the settings window.
void TestSettings::taskbarPresence()
{
    SettingsFixture f;
    QWidget other; // another window of the application
    other.show();
    f.settings->showWindow();
    // Taken before the click: changing the flags of a Qt window hides it, and showing it again
    // could place it elsewhere.
    const QRect placed = f.settings->geometry();
    QVERIFY(TaskbarPresence::isInTaskbar(f.settings.get()));

    f.settings->checkBox(Preferences::ShowInDock)->click();
    QVERIFY(!Preferences().boolValue(Preferences::ShowInDock));
    // Qt::Tool is the window type that marks a window as kept out of the taskbar here.
    QCOMPARE(f.settings->windowType(), Qt::Tool);
    QCOMPARE(other.windowType(), Qt::Tool);
    // The settings window stays on screen, where it was.
    QVERIFY(f.settings->isVisible());
    QVERIFY(other.isVisible());
    QCOMPARE(f.settings->geometry(), placed);
    // Activation comes from the window system through events, so it is waited for, unlike the
    // states checked above.
    QTRY_VERIFY(f.settings->isActiveWindow());

    // The way back must restore both windows to ordinary ones.
    f.settings->checkBox(Preferences::ShowInDock)->click();
    QVERIFY(Preferences().boolValue(Preferences::ShowInDock));
    QCOMPARE(f.settings->windowType(), Qt::Window);
    QCOMPARE(other.windowType(), Qt::Window);
    QVERIFY(f.settings->isVisible());
}

void TestSettings::signoutClosesThenPosts()
{
    SettingsFixture f;
    f.settings->showWindow();
    f.settings->setSelectedItemTag(SettingsWindow::AccountPane);
    // Starts as true, so the check fails both when the handler never runs and when it runs with
    // the window still open.
    bool visibleWhenPosted = true;
    QSignalSpy posted(f.app.delegate->eventHub(), &EventHub::NotificationUserSignout);
    // The context object of the connection. It is destroyed before the variables the lambda refers
    // to, which ends the connection in time.
    QObject guard;
    QObject::connect(f.app.delegate->eventHub(), &EventHub::NotificationUserSignout, &guard,
                     [&] { visibleWhenPosted = f.settings->isVisible(); });

    auto *button = f.settings->findChild<QPushButton *>(QStringLiteral("signout"));
    QVERIFY(button);
    button->click();
    QCOMPARE(posted.count(), 1);
    QVERIFY(!visibleWhenPosted);

    // The window is reused: showing it again works and signing out again posts again.
    f.settings->showWindow();
    QVERIFY(f.settings->isVisible());
    // The count must be 2 and not 3, so showing the window again may not connect the button a
    // second time.
    button->click();
    QCOMPARE(posted.count(), 2);
}

// Uses the window that the application makes for itself, not the one in the fixture, and opens it
// twice from the main window's action.
void TestSettings::openedFromMainWindowOnce()
{
    SettingsFixture f;
    // Stored before start(), so that the launch and the first opening both find these values.
    Preferences prefs;
    prefs.setValue(Preferences::ShowInDock, false);
    prefs.setValue(Preferences::BookmarkData, f.folder(QStringLiteral("Inbox")));
    prefs.setValue(Preferences::UseDownloadsFolder, false);
    prefs.sync();
    LumrikApplication &delegate = *f.app.delegate;
    // Has to be in place before start(), or an early launchFinished would be missed.
    QSignalSpy launched(&delegate, &LumrikApplication::launchFinished);
    delegate.start();
    QTRY_COMPARE(launched.count(), 1);
    MainWindow *window = delegate.mainWindow();
    QVERIFY(window);
    window->show();
    QAction *action = window->settingsAction();
    QVERIFY(action->isEnabled());
    action->trigger();
    // The search covers only children of the main window, so the fixture's own settings window is
    // not counted.
    const auto opened = window->findChildren<SettingsWindow *>();
    QCOMPARE(opened.size(), 1);
    SettingsWindow *settings = opened.constFirst();
    QCOMPARE(delegate.settingsWindow(), settings);
    QVERIFY(settings->isVisible());
    // Through the application object's downloads folder, and out of the taskbar as set.
    QCOMPARE(settings->foldersPopup()->itemText(0), QStringLiteral("Inbox"));
    QCOMPARE(settings->windowType(), Qt::Tool);

    settings->close();
    // The path to "Inbox" remains stored; only the flag changes, and the standard folder must show
    // again.
    prefs.setValue(Preferences::UseDownloadsFolder, true);
    prefs.sync();
    action->trigger();
    // The list must hold the same pointer as before, so the window was reused and no second one
    // was made.
    QCOMPARE(window->findChildren<SettingsWindow *>(), QList<SettingsWindow *>{settings});
    QVERIFY(settings->isVisible());
    QCOMPARE(settings->foldersPopup()->itemText(0), SettingsFixture::standardDownloadsName());
}

// Supplies a QApplication, which widgets need. The moc output is included below because the class
// with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
