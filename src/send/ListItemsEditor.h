#pragma once

#include <QList>
#include <QScrollArea>
#include <QStringList>

class QLineEdit;
class QVBoxLayout;

// A check list as a growing column of text rows. The last row is always empty: typing into
// it adds a new empty row below; clearing any other row removes it and renumbers the rows
// below ("Item 2", "Item 3", ...); the single remaining row is never removed.
class ListItemsEditor : public QScrollArea
{
    Q_OBJECT
public:
    explicit ListItemsEditor(QWidget *parent = nullptr);

    // The items, ending with the empty row.
    const QStringList &listItems() const { return items; }
    // Back to one empty row.
    void reset();
    QList<QLineEdit *> rows() const { return fields; }

signals:
    void listItemsChanged();

private:
    void controlTextDidChange(QLineEdit *field, const QString &text);
    QLineEdit *insertRow(int row, const QString &text);
    void setRowNumber(QLineEdit *field, int row);

    QWidget *column;
    QVBoxLayout *layout;
    QStringList items;
    QList<QLineEdit *> fields;
};
