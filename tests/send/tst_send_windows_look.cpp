/*
 * Both send forms are built on a small store in a temporary directory and examined from outside.
 * One test walks through their child widgets and gathers the controls without an accessible name.
 * The other, which runs only when the environment names a folder, selects each tab in turn and
 * saves pictures, first in the starting look and then in a dark one.
 */
#include "ComposerPages.h"
#include "DarkPalette.h"
#include "EventHub.h"
#include "ListItemsEditor.h"
#include "LocalStore.h"
#include "QuickSendForm.h"
#include "SendPushDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Every control of both send forms can be named by assistive technology, and both forms can
// be looked at: with LUMRIK_SCREENSHOT_DIR set, each kind's page is written there as a PNG in
// the light and a dark palette.
class SendWindowsLookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void screenshots();

private:
    PushComposer::Services services();
    void grabAll(const QString &look);

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the store goes before the hub it points to and
    // before the directory it was opened on. Keep this order.
    EventHub hub;
    std::unique_ptr<LocalStore> store;
};

void SendWindowsLookTest::initTestCase()
{
    QVERIFY(dir.isValid());
    store = std::make_unique<LocalStore>(dir.path(), &hub);
    store->updateInsertOrDeleteDevice(
        QJsonObject{{u"iden"_s, u"d1"_s}, {u"nickname"_s, u"Pixel 7"_s}, {u"active"_s, true}}, 0);
    store->updateInsertOrDeleteDevice(QJsonObject{{u"iden"_s, u"c1"_s},
                                                  {u"name"_s, u"Ann Example"_s},
                                                  {u"email"_s, u"ann@example.org"_s},
                                                  {u"active"_s, true}},
                                      1);
    store->saveDevices();
}

// Hands out borrowed pointers, so the forms must not outlive this object. The store is null until
// initTestCase() has run.
PushComposer::Services SendWindowsLookTest::services()
{
    PushComposer::Services s;
    s.store = store.get();
    s.hub = &hub;
    return s;
}

void SendWindowsLookTest::everyControlHasAName_data()
{
    QTest::addColumn<bool>("panel");
    QTest::newRow("panel") << true;
    QTest::newRow("window") << false;
}

void SendWindowsLookTest::everyControlHasAName()
{
    QFETCH(bool, panel);
    std::unique_ptr<QWidget> widget;
    if (panel)
        widget = std::make_unique<QuickSendForm>(services());
    else
        widget = std::make_unique<SendPushDialog>(services());
    // Gathered over the whole form, so one failure lists every control that lacks a name.
    QStringList unnamed;
    // The search is recursive and includes hidden widgets, so pages that are not current are
    // checked without showing the form.
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(child) ||
                             qobject_cast<QLineEdit *>(child) ||
                             qobject_cast<QPlainTextEdit *>(child) ||
                             qobject_cast<QComboBox *>(child) || qobject_cast<QTabBar *>(child);
        // Qt gives "qt_" names to helper widgets inside its own controls; these are left out.
        if (control && child->accessibleName().isEmpty() &&
            !child->objectName().startsWith(QLatin1String("qt_")))
            unnamed << QString::fromLatin1(child->metaObject()->className()) + QLatin1Char(' ') +
                           child->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
}

// A failed QVERIFY returns from this function only, and the save checks fail if the folder does
// not exist, as QPixmap does not create it.
void SendWindowsLookTest::grabAll(const QString &look)
{
    const QString out = qEnvironmentVariable("LUMRIK_SCREENSHOT_DIR");
    QuickSendForm form(services());
    form.resize(276, 295);
    form.show();
    SendPushDialog window(services());
    window.show();
    for (int tab = 0; tab < PushComposer::TabCount; ++tab) {
        form.setSelectedTab(tab);
        window.setSelectedTab(tab);
        if (tab == PushComposer::List) {
            for (ComposerPages *pages : {form.pages(), window.pages()}) {
                pages->listTitle->setText(u"Groceries"_s);
                // The last row is the empty one, so typing there adds an item without touching
                // earlier text.
                QTest::keyClicks(pages->listItems->rows().constLast(), u"milk"_s);
            }
        }
        // Lets pending layout and update events run, so the pictures show the tab just selected.
        QCoreApplication::processEvents();
        const QString name = PushComposer::titleOf(tab).toLower();
        QVERIFY(form.grab().save(QDir(out).filePath(u"panel-%1-%2.png"_s.arg(look, name))));
        QVERIFY(window.grab().save(QDir(out).filePath(u"window-%1-%2.png"_s.arg(look, name))));
    }
    // The last tab of the loop is still selected here. The names follow the same pattern, such as
    // "panel-light-captured.png".
    form.showCapture(true);
    window.showCapture(true);
    QCoreApplication::processEvents();
    QVERIFY(form.grab().save(QDir(out).filePath(u"panel-%1-captured.png"_s.arg(look))));
    QVERIFY(window.grab().save(QDir(out).filePath(u"window-%1-captured.png"_s.arg(look))));
}

void SendWindowsLookTest::screenshots()
{
    if (qEnvironmentVariableIsEmpty("LUMRIK_SCREENSHOT_DIR"))
        QSKIP("LUMRIK_SCREENSHOT_DIR names no folder for the pictures");
    // The light pictures come first because the style and palette set below apply to the whole
    // application and are not put back.
    grabAll(u"light"_s);
    // Fusion draws from the palette, whereas a native style may ignore it. grabAll() builds new
    // forms, so they start with the dark look.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(darkPalette());
    grabAll(u"dark"_s);
}

QTEST_MAIN(SendWindowsLookTest)
#include "tst_send_windows_look.moc"
