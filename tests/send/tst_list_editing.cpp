/*
 * Simulated typing and direct text changes make a ListItemsEditor grow and shrink, and its items,
 * labels and tags are compared after each step. The editor keeps one empty row at the end, which
 * the expected lists include as an empty string. The last test presses Return in the text fields
 * and a list row of ComposerPages, once for each of two styles.
 */
#include "ComposerPages.h"
#include "ListItemsEditor.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList placeholders(const ListItemsEditor &editor)
{
    QStringList result;
    for (QLineEdit *row : editor.rows())
        result << row->placeholderText();
    return result;
}

// toInt() gives 0 for a property that is not set, so the 0 of the first row proves little; the
// later numbers carry the check.
QList<int> tags(const ListItemsEditor &editor)
{
    QList<int> result;
    for (QLineEdit *row : editor.rows())
        result << row->property("tag").toInt();
    return result;
}

} // namespace

// The growing column of list rows and the Return key of the send forms.
class ListEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void typingIntoLastRowAddsOne();
    void clearingRowRenumbersTheRest();
    void singleRowStays();
    void resetLeavesOneEmptyRow();
    void returnKey_data();
    void returnKey();
};

void ListEditingTest::typingIntoLastRowAddsOne()
{
    ListItemsEditor editor;
    QCOMPARE(editor.rows().size(), 1);
    QCOMPARE(placeholders(editor), QStringList{u"Item 1"_s});
    QTest::keyClicks(editor.rows().at(0), u"milk"_s);
    // Four key presses add one row: "m" fills the last row and a new one follows, after which the
    // edited row is no longer the last.
    QCOMPARE(editor.listItems(), (QStringList{u"milk"_s, QString()}));
    QCOMPARE(placeholders(editor), (QStringList{u"Item 1"_s, u"Item 2"_s}));
    // Editing a row that is not the last adds nothing.
    QTest::keyClicks(editor.rows().at(0), u"s"_s);
    QCOMPARE(editor.listItems(), (QStringList{u"milks"_s, QString()}));
    for (QLineEdit *row : editor.rows()) {
        QCOMPARE(row->objectName(), u"listItem"_s);
        QCOMPARE(row->accessibleName(), row->placeholderText());
    }
}

void ListEditingTest::clearingRowRenumbersTheRest()
{
    ListItemsEditor editor;
    // The last row is looked up again on each pass because the letter just typed has put a new one
    // below it. Four letters give five rows.
    for (const char *item : {"a", "b", "c", "d"})
        QTest::keyClicks(editor.rows().constLast(), QString::fromUtf8(item));
    QCOMPARE(editor.rows().size(), 5);
    QCOMPARE(editor.listItems(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, QString()}));

    QLineEdit *second = editor.rows().at(1);
    // Emptying a row that has others beside it removes it at once, so second must not be used
    // after this. Items a, b, c, d and the empty one become a, c, d and the empty one, with labels
    // 1 to 4 and tags 0 to 3.
    second->clear();
    QCOMPARE(editor.listItems(), (QStringList{u"a"_s, u"c"_s, u"d"_s, QString()}));
    QCOMPARE(editor.rows().size(), 4);
    QCOMPARE(placeholders(editor),
             (QStringList{u"Item 1"_s, u"Item 2"_s, u"Item 3"_s, u"Item 4"_s}));
    QCOMPARE(tags(editor), (QList<int>{0, 1, 2, 3}));
    // The rows below still edit their own items.
    QTest::keyClicks(editor.rows().at(1), u"!"_s);
    QCOMPARE(editor.listItems(), (QStringList{u"a"_s, u"c!"_s, u"d"_s, QString()}));
}

void ListEditingTest::singleRowStays()
{
    ListItemsEditor editor;
    QTest::keyClicks(editor.rows().at(0), u"x"_s);
    editor.rows().at(0)->clear(); // two rows: the first goes
    QCOMPARE(editor.rows().size(), 1);
    QCOMPARE(editor.listItems(), QStringList{QString()});
    // Typing and erasing in the single row never removes it.
    QLineEdit *only = editor.rows().at(0);
    // Text set by code makes the column grow just as typed text does.
    only->setText(u"y"_s);
    QCOMPARE(editor.rows().size(), 2);
    // The rows go from "y", "" to "y", "z", "", then back to "y", "" when "z" is cleared. Clearing
    // "y" leaves the single empty row.
    editor.rows().at(1)->setText(u"z"_s);
    editor.rows().at(1)->clear();
    only->clear();
    QCOMPARE(editor.rows().size(), 1);
    QCOMPARE(editor.listItems(), QStringList{QString()});
    QCOMPARE(placeholders(editor), QStringList{u"Item 1"_s});
}

void ListEditingTest::resetLeavesOneEmptyRow()
{
    ListItemsEditor editor;
    for (const char *item : {"a", "b"})
        QTest::keyClicks(editor.rows().constLast(), QString::fromUtf8(item));
    // Three rows exist at this point: "a", "b" and the empty one.
    editor.reset();
    QCOMPARE(editor.listItems(), QStringList{QString()});
    QCOMPARE(editor.rows().size(), 1);
}

void ListEditingTest::returnKey_data()
{
    QTest::addColumn<bool>("panel");
    QTest::newRow("panel") << true;
    QTest::newRow("window") << false;
}

void ListEditingTest::returnKey()
{
    QFETCH(bool, panel);
    ComposerPages pages(panel ? ComposerPages::Style::Panel : ComposerPages::Style::SendWindow);
    pages.show();
    QTest::keyClicks(pages.noteBody, u"one"_s);
    // Return breaks the line in both styles, even in the address field that is still empty.
    QTest::keyClick(pages.noteBody, Qt::Key_Return);
    QTest::keyClicks(pages.noteBody, u"two"_s);
    QCOMPARE(pages.noteBody->toPlainText(), u"one\ntwo"_s);
    QTest::keyClick(pages.addressBody, Qt::Key_Return);
    QCOMPARE(pages.addressBody->toPlainText(), u"\n"_s);

    pages.setCurrentIndex(2);
    QLineEdit *row = pages.listItems->rows().at(0);
    QTest::keyClicks(row, u"milk"_s);
    // Return leaves the row and its text alone. The empty second row came from typing, and no
    // third one may appear.
    QTest::keyClick(row, Qt::Key_Return);
    QCOMPARE(pages.listItems->listItems(), (QStringList{u"milk"_s, QString()}));
}

QTEST_MAIN(ListEditingTest)
#include "tst_list_editing.moc"
