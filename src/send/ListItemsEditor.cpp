#include "ListItemsEditor.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const char *const kTag = "tag";

} // namespace

ListItemsEditor::ListItemsEditor(QWidget *parent)
    : QScrollArea(parent), column(new QWidget), layout(new QVBoxLayout(column))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    setWidget(column);
    setFocusPolicy(Qt::NoFocus);
    reset();
}

void ListItemsEditor::reset()
{
    for (QLineEdit *field : std::as_const(fields))
        delete field;
    fields.clear();
    items = QStringList{QString()};
    insertRow(0, QString());
    emit listItemsChanged();
}

void ListItemsEditor::setRowNumber(QLineEdit *field, int row)
{
    field->setPlaceholderText(tr("Item %1").arg(row + 1));
    field->setAccessibleName(field->placeholderText());
    field->setProperty(kTag, row);
}

QLineEdit *ListItemsEditor::insertRow(int row, const QString &text)
{
    auto *field = new QLineEdit(text, column);
    field->setObjectName(QStringLiteral("listItem"));
    setRowNumber(field, row);
    connect(field, &QLineEdit::textChanged, this,
            [this, field](const QString &changed) { controlTextDidChange(field, changed); });
    // Return goes on to the next item, as typing a list expects; the last row stays.
    connect(field, &QLineEdit::returnPressed, this, [this, field] {
        const int next = field->property(kTag).toInt() + 1;
        if (next < fields.size())
            fields.at(next)->setFocus(Qt::TabFocusReason);
    });
    layout->insertWidget(row, field);
    fields.insert(row, field);
    // Keep the tab order down the column.
    if (row > 0)
        setTabOrder(fields.at(row - 1), field);
    if (row + 1 < fields.size())
        setTabOrder(field, fields.at(row + 1));
    return field;
}

void ListItemsEditor::controlTextDidChange(QLineEdit *field, const QString &text)
{
    const int tag = field->property(kTag).toInt();
    if (tag < 0 || tag >= items.size())
        return;
    items[tag] = text;
    if (items.size() >= 2 && text.isEmpty()) {
        for (int row = tag + 1; row < fields.size(); ++row) {
            fields.at(row)->setPlaceholderText(tr("Item %1").arg(row));
            fields.at(row)->setAccessibleName(fields.at(row)->placeholderText());
            fields.at(row)->setProperty(kTag, row - 1);
        }
        items.removeAt(tag);
        fields.removeAt(tag);
        // Editing goes on in the row that took its place.
        if (field->hasFocus())
            fields.at(qMin(tag, int(fields.size()) - 1))->setFocus();
        field->hide();
        field->deleteLater();
        emit listItemsChanged();
        return;
    }
    if (tag == items.size() - 1) {
        items.append(QString());
        insertRow(tag + 1, QString());
    }
    emit listItemsChanged();
}

#include "moc_ListItemsEditor.cpp"
