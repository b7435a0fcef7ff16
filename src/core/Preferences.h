#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// The per-user preferences store: an INI file through QSettings (under XDG_CONFIG_HOME), with
// registered defaults that are read when a key has no stored value. The application object
// owns the one instance and hands it to whoever needs it. Every group of writes ends with
// sync().
class Preferences
{
public:
    // Keys of the store.
    static inline const QString ApiKey = QStringLiteral("api_key");
    static inline const QString ThisDevice = QStringLiteral("thisDevice");
    static inline const QString CurrentBuild = QStringLiteral("currentBuild");
    static inline const QString LastModified = QStringLiteral("lastModified");
    static inline const QString LastModifiedDevices = QStringLiteral("lastModifiedDevices");
    static inline const QString LastModifiedContacts = QStringLiteral("lastModifiedContacts");
    static inline const QString LastModifiedGrants = QStringLiteral("lastModifiedGrants");
    static inline const QString LastModifiedSubscriptions =
        QStringLiteral("lastModifiedSubscriptions");
    static inline const QString LastModifiedChannels = QStringLiteral("lastModifiedChannels");
    // How far the last push listing that completed got: the newest "modified" it saw, or where
    // it started. The next push listing starts there at the latest, so that pushes on pages a
    // failed listing never got are not skipped because the pages it did get moved
    // "lastModified" past them, also after a restart.
    static inline const QString PushesListedTo = QStringLiteral("pushesListedTo");
    // When the current sign-in completed (seconds since the epoch): the first push
    // synchronisation after it stores older pushes without announcing them.
    static inline const QString SignInTime = QStringLiteral("signInTime");
    static inline const QString UserName = QStringLiteral("userName");
    static inline const QString UserIden = QStringLiteral("userIden");
    static inline const QString UserEmail = QStringLiteral("userEmail");
    static inline const QString UserEmailNormalized = QStringLiteral("userEmailNormalized");
    static inline const QString UserPicture = QStringLiteral("userPicture");
    // The downloads folder chosen by the user, stored as its path.
    static inline const QString BookmarkData = QStringLiteral("bookmarkData");
    static inline const QString UseDownloadsFolder = QStringLiteral("useDownloadsFolder");
    static inline const QString ShowMirrored = QStringLiteral("showMirrored");
    static inline const QString ShowPushes = QStringLiteral("showPushes");
    static inline const QString UniversalCopyPaste = QStringLiteral("universalCopyPaste");
    static inline const QString ShowInDock = QStringLiteral("showInDock");
    static inline const QString LaunchAtLogin = QStringLiteral("launchAtLogin");
    static inline const QString ShowQuickActionsTip = QStringLiteral("showQuickActionsTip");
    static inline const QString AutoDownload = QStringLiteral("autoDownload");
    // The tray panel opens as an ordinary window, for window systems where an application
    // cannot place its own windows.
    static inline const QString PanelAsWindow = QStringLiteral("panelAsWindow");
    // Optional: the program that captures the screen, with "%f" for the file it writes;
    // empty: the desktop's screenshot portal, then a common tool.
    static inline const QString CaptureCommand = QStringLiteral("captureCommand");
    // True once the user was told that Lumrik runs on with no window and no tray.
    static inline const QString ToldRunningInBackground = QStringLiteral("toldRunningInBackground");
    // Optional: the network interface whose hardware address identifies this computer.
    static inline const QString FingerprintInterface = QStringLiteral("fingerprintInterface");

    // The build number compiled into the application.
    static int buildNumber();
    // The registered defaults of the launch (the build number under "currentBuild"); the
    // panel is an ordinary window by default where the GUI platform is Wayland.
    static QVariantMap launchDefaults(const QString &platformName = QString());

    Preferences();
    explicit Preferences(const QString &filePath);
    ~Preferences();

    // The file used by instances made without a path; an empty path restores the per-user
    // default. Tests point it at a temporary folder.
    static void setDefaultFilePath(const QString &filePath);
    static QString defaultFilePath();
    QString fileName() const;

    // Registered defaults are process-wide, like the platform's defaults they stand for.
    static void registerDefaults(const QVariantMap &defaults);
    static void clearRegisteredDefaults();

    bool contains(const QString &key) const;  // stored, not counting defaults
    QVariant value(const QString &key) const; // stored, else registered default, else invalid
    QString string(const QString &key) const;
    QByteArray data(const QString &key) const;
    bool boolValue(const QString &key) const;
    int integer(const QString &key) const;
    double doubleValue(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void sync();

    // Typed access to the keys above. The setters write only; sync() stays the caller's.
    QString apiKey() const { return string(ApiKey); }
    QString thisDevice() const { return string(ThisDevice); }
    void setThisDevice(const QString &iden) { setValue(ThisDevice, iden); }
    QString userIden() const { return string(UserIden); }
    QString userName() const { return string(UserName); }
    void setUserName(const QVariant &name) { setValue(UserName, name); }
    QString userEmail() const { return string(UserEmail); }
    QByteArray userPicture() const { return data(UserPicture); }
    void setUserPicture(const QByteArray &png) { setValue(UserPicture, png); }
    double lastModified() const { return doubleValue(LastModified); }
    void setLastModified(double modified) { setValue(LastModified, modified); }
    double signInTime() const { return doubleValue(SignInTime); }
    void setSignInTime(double seconds) { setValue(SignInTime, seconds); }
    bool showPushes() const { return boolValue(ShowPushes); }
    void setShowPushes(bool show) { setValue(ShowPushes, show); }
    bool showMirrored() const { return boolValue(ShowMirrored); }
    bool universalCopyPaste() const { return boolValue(UniversalCopyPaste); }
    bool autoDownload() const { return boolValue(AutoDownload); }
    bool showInDock() const { return boolValue(ShowInDock); }
    bool panelAsWindow() const { return boolValue(PanelAsWindow); }
    QString captureCommand() const { return string(CaptureCommand); }
    void setCaptureCommand(const QString &command) { setValue(CaptureCommand, command); }
    bool toldRunningInBackground() const { return boolValue(ToldRunningInBackground); }
    void setToldRunningInBackground(bool told) { setValue(ToldRunningInBackground, told); }
    QString fingerprintInterface() const { return string(FingerprintInterface); }

private:
    std::unique_ptr<QSettings> settings;
};
