#include "DarkPalette.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "Preferences.h"
#include "PushesCellDelegate.h"
#include "PushesListModel.h"
#include "PushesView.h"
#include "RecordKind.h"
#include "Translations.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

constexpr double Now = 1700000000.0;

// A pushes pane over a real store file, with the account "ume" signed in.
struct PushesFixture {
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("lumrik.ini"))};
    EventHub hub;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<PushesView> pane;
    QList<std::optional<PushModel>> reported;
    QStringList deleted;

    PushesFixture()
    {
        Preferences::setDefaultFilePath(dir.filePath(QStringLiteral("lumrik.ini")));
        prefs.setValue(Preferences::UserIden, QStringLiteral("ume"));
        prefs.sync();
        store = std::make_unique<LocalStore>(dir.filePath(QStringLiteral("data")), &hub);
        pane = std::make_unique<PushesView>(*store, prefs, &hub);
        pane->setClock([] { return Now; });
        QObject::connect(pane.get(), &PushesView::userSelectedPush, pane.get(),
                         [this](const std::optional<PushModel> &p) { reported.append(p); });
        pane->resize(400, 600);
    }
    ~PushesFixture()
    {
        pane.reset();
        store.reset();
        Preferences::setDefaultFilePath(QString());
    }

    // Stores a push created `age` seconds before now, then saves (which announces it).
    void add(const char *iden, double age, QJsonObject extra = {})
    {
        extra.insert(QStringLiteral("iden"), QString::fromUtf8(iden));
        extra.insert(QStringLiteral("active"), true);
        extra.insert(QStringLiteral("created"), Now - age);
        extra.insert(QStringLiteral("modified"), Now - age);
        if (!extra.contains(QStringLiteral("type")))
            extra.insert(QStringLiteral("type"), QStringLiteral("note"));
        store->updateInsertOrDeletePush(extra);
        store->savePushes();
    }
    void addRecord(const char *object, int kind)
    {
        store->updateInsertOrDeleteDevice(json(object), kind);
        store->saveDevices();
    }

    QString text(int row, int role) const
    {
        return pane->model()->data(pane->model()->index(row), role).toString();
    }
    QStringList listed() const
    {
        QStringList idens;
        for (int row = 0; row < pane->getNumberOfItems(); ++row)
            idens.append(text(row, PushesListModel::IdenRole));
        return idens;
    }
    void select(const QList<int> &rows)
    {
        QItemSelection selection;
        for (int row : rows)
            selection.select(pane->model()->index(row), pane->model()->index(row));
        pane->tableView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

} // namespace

// The pushes list over a real store: rows, counts, filters, selection and reloads.
class TestPushesList : public QObject
{
    Q_OBJECT

private slots:
    void itemsLabelCounts();
    void startAnnouncesNewestPush();
    void rowsShowTheirParts();
    void searchAndRecordFiltersNarrowAndClear();
    void twoSelectedRowsGiveNoneAndDeleteBothInRowOrder();
    void reloadKeepsTheSelectedPushesAndReportsNothing();
    void namesFollowTheRecords();
    void viewPushSelectsListedPushOnly();
    void paintsEveryKindOfRow();
    void bodyRowsKeepTheLines_data();
    void bodyRowsKeepTheLines();
    void selectedRowInADarkPalette();
    void rowMirrorsRightToLeft();
};

void TestPushesList::itemsLabelCounts()
{
    // As at start-up, in the tests' C locale: English with its plural forms.
    Translations::install(*qApp);
    PushesFixture f;
    f.pane->start();
    QCOMPARE(f.pane->itemsLabel()->text(), QStringLiteral("No items"));
    f.add("p1", 10);
    QCOMPARE(f.pane->itemsLabel()->text(), QStringLiteral("1 item"));
    f.add("p2", 20);
    QCOMPARE(f.pane->itemsLabel()->text(), QStringLiteral("2 items"));
    QCOMPARE(PushesView::itemsText(100000), QStringLiteral("100000 items"));
    qDeleteAll(qApp->findChildren<QTranslator *>());
}

void TestPushesList::startAnnouncesNewestPush()
{
    PushesFixture f;
    f.pane->start();
    QVERIFY(f.reported.isEmpty()); // an empty list announces nothing
    f.add("older", 100);
    f.add("newer", 10);
    f.pane->start();
    QCOMPARE(f.reported.size(), 1);
    QCOMPARE(f.reported.constFirst()->iden, QStringLiteral("newer"));
    QVERIFY(!f.pane->tableView()->selectionModel()->hasSelection());
}

void TestPushesList::rowsShowTheirParts()
{
    PushesFixture f;
    f.pane->start();
    f.addRecord(R"({"iden": "udesk", "active": true, "nickname": "Desk"})", RecordKindDevice);
    f.add("link", 90, json(R"({"type": "link", "title": "Read", "target_device_iden": "udesk"})"));
    f.add("list", 3 * 86400 + 5,
          json(R"({"type": "list", "title": "Shop", "sender_iden": "ume", "receiver_iden": "ume",
                   "items": [{"text": "milk"}, {"text": "eggs"}]})"));
    QCOMPARE(f.listed(), (QStringList{QStringLiteral("link"), QStringLiteral("list")}));
    QCOMPARE(f.text(0, PushesListModel::TargetRole), QStringLiteral("To Desk"));
    QCOMPARE(f.text(0, PushesListModel::AgeRole), QStringLiteral("A minute ago"));
    QCOMPARE(f.text(0, PushesListModel::TitleRole), QStringLiteral("Read"));
    QVERIFY(
        f.pane->model()->data(f.pane->model()->index(0), PushesListModel::HasExtraRole).toBool());
    QCOMPARE(f.text(0, PushesListModel::ExtraRole), QString());
    QCOMPARE(f.text(0, PushesListModel::IconNameRole), QStringLiteral("link-rect"));
    QCOMPARE(f.text(1, PushesListModel::TargetRole), QStringLiteral("To me"));
    QCOMPARE(f.text(1, PushesListModel::AgeRole), QStringLiteral("3 days ago"));
    QCOMPARE(f.text(1, PushesListModel::BodyRole), QStringLiteral("milk \neggs"));

    // The age follows the clock.
    f.pane->setClock([] { return Now + 86400; });
    QCOMPARE(f.text(0, PushesListModel::AgeRole), QStringLiteral("Yesterday"));
}

void TestPushesList::searchAndRecordFiltersNarrowAndClear()
{
    PushesFixture f;
    f.pane->start();
    f.addRecord(R"({"iden": "udesk", "active": true, "nickname": "Desk"})", RecordKindDevice);
    f.add("a", 10, json(R"({"title": "Café plans", "target_device_iden": "udesk"})"));
    f.add("b", 20, json(R"({"title": "Cafe menu"})"));
    f.add("c", 30, json(R"({"body": "nothing here", "target_device_iden": "udesk"})"));
    const DeviceModel desk = f.store->listedRecords().constFirst();

    f.pane->setPushesFilter(QStringLiteral("CAFE"));
    QCOMPARE(f.listed(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    f.pane->setDeviceFilter(desk);
    QCOMPARE(f.listed(), QStringList{QStringLiteral("a")});
    f.pane->setPushesFilter(QStringLiteral("no such words"));
    QCOMPARE(f.pane->itemsLabel()->text(), QStringLiteral("No items"));
    f.pane->setPushesFilter(QString());
    QCOMPARE(f.listed(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    f.pane->setDeviceFilter(std::nullopt);
    QCOMPARE(f.listed().size(), 3);
    // Filtering changes nothing in the details pane.
    QVERIFY(f.reported.isEmpty());
}

void TestPushesList::twoSelectedRowsGiveNoneAndDeleteBothInRowOrder()
{
    PushesFixture f;
    f.pane->start();
    f.add("p1", 10);
    f.add("p2", 20);
    f.add("p3", 30);
    QVERIFY(!f.pane->deleteAction()->isEnabled()); // the delete sheet is not there

    f.select({1});
    QCOMPARE(f.reported.size(), 1);
    QCOMPARE(f.reported.constLast()->iden, QStringLiteral("p2"));
    f.select({2, 0});
    QCOMPARE(f.reported.size(), 2);
    QVERIFY(!f.reported.constLast().has_value());

    QList<QStringList> opened;
    f.pane->setDeleteSheet([&](QWidget *, const QStringList &idens) { opened.append(idens); });
    QVERIFY(f.pane->deleteAction()->isEnabled());
    f.pane->deleteAction()->trigger();
    QCOMPARE(opened, (QList<QStringList>{{QStringLiteral("p1"), QStringLiteral("p3")}}));

    // No selection: nothing opens, nothing is reported.
    f.pane->tableView()->selectionModel()->clearSelection();
    f.pane->deleteSelectedPushes();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(f.reported.size(), 2);
}

void TestPushesList::reloadKeepsTheSelectedPushesAndReportsNothing()
{
    PushesFixture f;
    f.pane->start();
    f.add("p1", 10);
    f.add("p2", 20);
    f.select({1});
    const int reports = f.reported.size();

    f.add("p0", 1); // a newer push moves the selected one down a row
    QCOMPARE(f.pane->selectedIdens(), QStringList{QStringLiteral("p2")});
    QCOMPARE(f.reported.size(), reports);

    // A push that leaves the list leaves the selection with it.
    f.store->updateInsertOrDeletePush(json(R"({"iden": "p2", "active": false})"));
    f.store->savePushes();
    QCOMPARE(f.pane->selectedIdens(), QStringList());
    QCOMPARE(f.reported.size(), reports);
}

void TestPushesList::namesFollowTheRecords()
{
    PushesFixture f;
    f.pane->start();
    f.add("p1", 10, json(R"({"target_device_iden": "udesk"})"));
    f.add("p2", 20, json(R"({"sender_iden": "ux", "sender_email": "ines@example.fr"})"));
    QCOMPARE(f.text(0, PushesListModel::TargetRole), QStringLiteral("To <Unknown device>"));
    QCOMPARE(f.text(1, PushesListModel::TargetRole), QStringLiteral("From ines@example.fr"));

    f.addRecord(R"({"iden": "udesk", "active": true, "nickname": "Desk"})", RecordKindDevice);
    f.addRecord(R"({"iden": "ufr", "active": true, "name": "Ines", "email": "ines@example.fr"})",
                RecordKindContact);
    QCOMPARE(f.text(0, PushesListModel::TargetRole), QStringLiteral("To Desk"));
    QCOMPARE(f.text(1, PushesListModel::TargetRole), QStringLiteral("From Ines"));
}

void TestPushesList::viewPushSelectsListedPushOnly()
{
    PushesFixture f;
    f.pane->start();
    f.add("p1", 10, json(R"({"title": "alpha"})"));
    f.add("p2", 20, json(R"({"title": "beta"})"));
    QVERIFY(f.pane->selectPush(QStringLiteral("p2")));
    QCOMPARE(f.pane->selectedIdens(), QStringList{QStringLiteral("p2")});
    f.pane->setPushesFilter(QStringLiteral("alpha"));
    QVERIFY(!f.pane->selectPush(QStringLiteral("p2")));
    QVERIFY(!f.pane->selectPush(QStringLiteral("nowhere")));
}

void TestPushesList::paintsEveryKindOfRow()
{
    PushesFixture f;
    f.pane->start();
    f.add("note", 1, json(R"({"type": "note", "title": "T", "body": "a long body text that wraps
        over more than one line of the pane, and then some more words to be elided"})"));
    f.add("link", 2, json(R"({"type": "link", "title": "L", "url": "https://example.com/a"})"));
    f.add("address", 3, json(R"({"type": "address", "name": "Home", "address": "1 Main St"})"));
    f.add("odd", 4, json(R"({"type": "sticker"})"));
    f.select({1});
    f.pane->show();
    const QImage shot = f.pane->grab().toImage();
    QVERIFY(!shot.isNull());
    QCOMPARE(f.pane->tableView()->sizeHintForRow(0), PushesCellDelegate::RowHeight);
}

void TestPushesList::bodyRowsKeepTheLines_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("list items") << QStringLiteral("milk \neggs") << 2
                                << QStringList{QStringLiteral("milk "), QStringLiteral("eggs")};
    QTest::newRow("more lines than rows")
        << QStringLiteral("a\nb\nc") << 2 << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("blank line kept")
        << QStringLiteral("a\n\nb") << 3
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("carriage returns")
        << QStringLiteral("a\r\nb") << 2 << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("empty") << QString() << 2 << QStringList{};
}

// Each line of the body is a row of its own, never joined to the next one.
void TestPushesList::bodyRowsKeepTheLines()
{
    QFETCH(QString, body);
    QFETCH(int, rows);
    QFETCH(QStringList, shown);
    const QFontMetrics metrics(QApplication::font());
    QCOMPARE(PushesCellDelegate::bodyRows(body, metrics, 400, rows), shown);

    // A line longer than the row ends in an ellipsis on that row.
    const QString long_ = QStringLiteral("word ").repeated(60);
    const QStringList elided =
        PushesCellDelegate::bodyRows(long_ + QStringLiteral("\nnext"), metrics, 120, 2);
    QCOMPARE(elided.size(), 2);
    QVERIFY(elided.at(0).endsWith(QChar(0x2026)));
    QVERIFY(metrics.horizontalAdvance(elided.at(0)) <= 120);
    QCOMPARE(elided.at(1), QStringLiteral("next"));
}

// The dark palette's own selection colours, not the light grey.
void TestPushesList::selectedRowInADarkPalette()
{
    PushesFixture f;
    f.pane->start();
    f.add("p1", 10, json(R"({"title": "alpha"})"));
    f.add("p2", 20, json(R"({"title": "beta"})"));
    const QPalette dark = darkPalette();
    f.pane->setPalette(dark);
    f.select({1});
    f.pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.pane.get()));
    QListView *list = f.pane->tableView();
    const QRect row = list->visualRect(f.pane->model()->index(1));
    const QPoint corner = list->viewport()->mapTo(f.pane.get(), row.topLeft() + QPoint(2, 2));
    const QImage shot = f.pane->grab().toImage();
    QCOMPARE(shot.pixelColor(corner), dark.color(QPalette::Highlight));
    const PushesCellDelegate::Colors light = PushesCellDelegate::colors(QPalette(Qt::white), true);
    QCOMPARE(light.fill, PushesCellDelegate::selectionColor());
}

// A right-to-left layout puts the icon at the right and the texts to its left.
void TestPushesList::rowMirrorsRightToLeft()
{
    PushesFixture f;
    f.pane->start();
    f.add("p1", 10, json(R"({"type": "note", "title": "alpha"})"));
    QListView *list = f.pane->tableView();
    const int width = 400;
    const auto paint = [&](Qt::LayoutDirection direction) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.state &= ~QStyle::State_Selected;
        option.rect = QRect(0, 0, width, PushesCellDelegate::RowHeight);
        option.direction = direction;
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        list->itemDelegate()->paint(&painter, option, f.pane->model()->index(0));
        return image;
    };
    // Pixels unlike the row's fill in the lower part of the icon's place, `left` from the edge.
    const auto ink = [](const QImage &image, int left) {
        const QColor fill = image.pixelColor(image.width() / 2, image.height() - 4);
        int count = 0;
        for (int x = left + 2; x < left + PushesCellDelegate::IconSize - 2; ++x)
            for (int y = 28; y < 40; ++y)
                count += image.pixelColor(x, y) != fill;
        return count;
    };
    const int leading = 8; // the icon's margin
    const int trailing = width - leading - PushesCellDelegate::IconSize;
    const QImage ltr = paint(Qt::LeftToRight);
    const QImage rtl = paint(Qt::RightToLeft);
    QVERIFY(ink(ltr, leading) > 0);
    QCOMPARE(ink(ltr, trailing), 0);
    QVERIFY(ink(rtl, trailing) > 0);
    QCOMPARE(ink(rtl, leading), 0);
}

QTEST_MAIN(TestPushesList)
#include "tst_pushes_list.moc"
