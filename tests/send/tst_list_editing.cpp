#include "ComposerPages.h"
#include "ListItemsEditor.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList placeholders(const ListItemsEditor &editor)
{
    QStringList result;
    for (QLineEdit *row : editor.rows())
        result << row->placeholderText();
    return result;
}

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
    QCOMPARE(placeholders(editor), QStringList{s("Item 1")});
    QTest::keyClicks(editor.rows().at(0), s("milk"));
    QCOMPARE(editor.listItems(), (QStringList{s("milk"), QString()}));
    QCOMPARE(placeholders(editor), (QStringList{s("Item 1"), s("Item 2")}));
    // Editing a row that is not the last adds nothing.
    QTest::keyClicks(editor.rows().at(0), s("s"));
    QCOMPARE(editor.listItems(), (QStringList{s("milks"), QString()}));
    for (QLineEdit *row : editor.rows()) {
        QCOMPARE(row->objectName(), s("listItem"));
        QCOMPARE(row->accessibleName(), row->placeholderText());
    }
}

void ListEditingTest::clearingRowRenumbersTheRest()
{
    ListItemsEditor editor;
    for (const char *item : {"a", "b", "c", "d"})
        QTest::keyClicks(editor.rows().constLast(), s(item));
    QCOMPARE(editor.rows().size(), 5);
    QCOMPARE(editor.listItems(), (QStringList{s("a"), s("b"), s("c"), s("d"), QString()}));

    QLineEdit *second = editor.rows().at(1);
    second->clear();
    QCOMPARE(editor.listItems(), (QStringList{s("a"), s("c"), s("d"), QString()}));
    QCOMPARE(editor.rows().size(), 4);
    QCOMPARE(placeholders(editor),
             (QStringList{s("Item 1"), s("Item 2"), s("Item 3"), s("Item 4")}));
    QCOMPARE(tags(editor), (QList<int>{0, 1, 2, 3}));
    // The rows below still edit their own items.
    QTest::keyClicks(editor.rows().at(1), s("!"));
    QCOMPARE(editor.listItems(), (QStringList{s("a"), s("c!"), s("d"), QString()}));
}

void ListEditingTest::singleRowStays()
{
    ListItemsEditor editor;
    QTest::keyClicks(editor.rows().at(0), s("x"));
    editor.rows().at(0)->clear(); // two rows: the first goes
    QCOMPARE(editor.rows().size(), 1);
    QCOMPARE(editor.listItems(), QStringList{QString()});
    // Typing and erasing in the single row never removes it.
    QLineEdit *only = editor.rows().at(0);
    only->setText(s("y"));
    QCOMPARE(editor.rows().size(), 2);
    editor.rows().at(1)->setText(s("z"));
    editor.rows().at(1)->clear();
    only->clear();
    QCOMPARE(editor.rows().size(), 1);
    QCOMPARE(editor.listItems(), QStringList{QString()});
    QCOMPARE(placeholders(editor), QStringList{s("Item 1")});
}

void ListEditingTest::resetLeavesOneEmptyRow()
{
    ListItemsEditor editor;
    for (const char *item : {"a", "b"})
        QTest::keyClicks(editor.rows().constLast(), s(item));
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
    QTest::keyClicks(pages.noteBody, s("one"));
    QTest::keyClick(pages.noteBody, Qt::Key_Return);
    QTest::keyClicks(pages.noteBody, s("two"));
    QCOMPARE(pages.noteBody->toPlainText(), s("one\ntwo"));
    QTest::keyClick(pages.addressBody, Qt::Key_Return);
    QCOMPARE(pages.addressBody->toPlainText(), s("\n"));

    pages.setCurrentIndex(2);
    QLineEdit *row = pages.listItems->rows().at(0);
    QTest::keyClicks(row, s("milk"));
    QTest::keyClick(row, Qt::Key_Return);
    QCOMPARE(pages.listItems->listItems(), (QStringList{s("milk"), QString()}));
}

QTEST_MAIN(ListEditingTest)
#include "tst_list_editing.moc"
