#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class AlertPresenter;
class EventHub;
class Autostart;
class FolderPopup;
class PreferenceCheckBox;
class Preferences;
class TaskbarPresence;
class QAction;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolBar;

// The settings window: panes chosen from the toolbar, check boxes bound to the option keys of
// the preferences store, the account, the downloads folder, taskbar presence, launch at login
// and sign-out. Created once by its opener, which calls setup() each time it shows it.
class SettingsWindow : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(qint64 selectedItemTag READ selectedItemTag WRITE setSelectedItemTag NOTIFY
                   selectedItemTagChanged)
public:
    // Where downloads go (the application object's getDownloadsFolder).
    using DownloadsFolder = std::function<QUrl()>;
    // Asks the user for one folder; an empty path means cancelled.
    using FolderChooser = std::function<QString(QWidget *parent)>;

    enum Pane : qint64 { GeneralPane = 0, AccountPane = 1 };

    // hub (not owned, may be null) hears the sign-out.
    SettingsWindow(Preferences &preferences, TaskbarPresence &taskbar,
                   DownloadsFolder downloadsFolder, AlertPresenter *alerts, EventHub *hub,
                   QWidget *parent = nullptr);
    ~SettingsWindow() override;

    qint64 selectedItemTag() const { return itemTag; }
    void setSelectedItemTag(qint64 tag);

    // Rebuilds the folder pop-up and reads the options and the account again.
    void setup();
    // setup(), then brings the window to the front.
    void showWindow();

    // A line under "Universal copy and paste" on what the desktop allows; empty: none.
    void setClipboardNote(const QString &note);
    QLabel *clipboardNoteLabel() const { return clipboardNote; }
    void setFolderChooser(FolderChooser chooser);
    void setAutostart(std::unique_ptr<Autostart> autostart);

    QToolBar *toolbar() const { return tools; }
    FolderPopup *foldersPopup() const { return folders; }
    QLineEdit *captureCommandField() const { return captureCommand; }
    // Says where automatic downloads go when the chosen folder is the home folder itself.
    QLabel *automaticFolderNote() const { return homeNote; }
    PreferenceCheckBox *checkBox(const QString &key) const;
    QWidget *currentPane() const;

    // The default chooser: a folder dialog for directories only.
    static QString chooseExistingFolder(QWidget *parent);

public slots:
    void setSelectedTag(QAction *sender);
    void chooseFolder();
    void toggleTaskbarPresence(bool checked);
    void toggleLaunchAtLogin(bool checked);
    void reactivateApp();
    void signout();

signals:
    void selectedItemTagChanged(qint64 tag);

private:
    QWidget *makeGeneralPane();
    QWidget *makeAccountPane();
    void addPaneAction(const QString &identifier, const QString &title, const QString &iconName,
                       qint64 tag);
    void reloadAccount();
    void showFolder(const QString &path);

    DownloadsFolder downloadsFolder;
    AlertPresenter *alerts;
    EventHub *hub;
    Preferences &prefs;
    TaskbarPresence &taskbar;
    FolderChooser chooser;
    std::unique_ptr<Autostart> autostart;
    qint64 itemTag = GeneralPane;
    QToolBar *tools = nullptr;
    QStackedWidget *panes = nullptr;
    FolderPopup *folders = nullptr;
    QLineEdit *captureCommand = nullptr;
    QLabel *homeNote = nullptr;
    QList<PreferenceCheckBox *> boxes;
    QLabel *clipboardNote = nullptr;
    QLabel *picture = nullptr;
    QLabel *name = nullptr;
    QLabel *email = nullptr;
    // Windows that were visible when the taskbar presence was dropped.
    QList<QPointer<QWidget>> keptVisible;
};
