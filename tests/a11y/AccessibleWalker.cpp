#include "AccessibleWalker.h"

#include <QAccessibleActionInterface>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWidget>

namespace {

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

bool isList(QAccessible::Role role)
{
    return role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree;
}

QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
        return QStringLiteral("button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::RadioButton:
        return QStringLiteral("radio button");
    case QAccessible::EditableText:
        return QStringLiteral("edit");
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::List:
        return QStringLiteral("list");
    case QAccessible::ListItem:
        return QStringLiteral("list item");
    case QAccessible::PageTab:
        return QStringLiteral("tab");
    case QAccessible::PageTabList:
        return QStringLiteral("tab bar");
    default:
        return QStringLiteral("role 0x%1").arg(int(role), 0, 16);
    }
}

// Separators in lists and combo boxes say what they are in their description.
bool isSeparator(QAccessibleInterface *iface)
{
    return iface->text(QAccessible::Description) == QLatin1String("separator");
}

QString describe(QAccessibleInterface *iface)
{
    QString text = roleName(iface->role());
    if (const QObject *object = iface->object()) {
        text = QStringLiteral("%1 %2").arg(text, QLatin1String(object->metaObject()->className()));
        if (!object->objectName().isEmpty())
            text += QLatin1Char('#') + object->objectName();
    }
    return text;
}

void walk(QAccessibleInterface *iface, const QString &path, int rows, QStringList &found, int depth)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QString here =
        path.isEmpty() ? describe(iface) : path + QStringLiteral(" > ") + describe(iface);
    if (isControl(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty() &&
        !isSeparator(iface))
        found.append(here);
    int count = iface->childCount();
    if (isList(iface->role()))
        count = qMin(count, rows);
    for (int i = 0; i < count; ++i)
        walk(iface->child(i), here, rows, found, depth + 1);
}

void collectStrips(QAccessibleInterface *iface, int depth, QStringList &found)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    // Splitter handles are grips too, and belong.
    const bool sizeGrip = iface->object() && iface->object()->inherits("QSizeGrip");
    if (iface->role() == QAccessible::StatusBar || sizeGrip)
        found.append(describe(iface));
    if (isList(iface->role()))
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        collectStrips(iface->child(i), depth + 1, found);
}

// What a label shows, as plain text without its mnemonic marks.
QString shownText(const QLabel *label)
{
    QString text = label->text();
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}

void collectSilentLabels(QAccessibleInterface *iface, int depth, QStringList &found)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const auto *label = qobject_cast<const QLabel *>(iface->object());
    if (label && label->isVisible()) {
        const QString shown = shownText(label);
        const QString name = iface->text(QAccessible::Name);
        if (!shown.isEmpty() && !name.contains(shown))
            found.append(QStringLiteral("%1: %2 / %3").arg(describe(iface), name, shown));
    }
    if (isList(iface->role()))
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        collectSilentLabels(iface->child(i), depth + 1, found);
}

} // namespace

namespace AccessibleWalker {

QStringList silentLabels(QWidget *window)
{
    QStringList found;
    collectSilentLabels(interfaceOf(window), 0, found);
    return found;
}

QStringList strayStrips(QWidget *window)
{
    QStringList found;
    collectStrips(interfaceOf(window), 0, found);
    return found;
}

QStringList unnamedControls(QWidget *window, int rows)
{
    QStringList found;
    walk(interfaceOf(window), QString(), rows, found, 0);
    return found;
}

QAccessibleInterface *interfaceOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

bool doDefaultAction(QAccessibleInterface *control)
{
    QAccessibleActionInterface *actions = control ? control->actionInterface() : nullptr;
    if (!actions || actions->actionNames().isEmpty())
        return false;
    actions->doAction(actions->actionNames().constFirst());
    return true;
}

bool doDefaultAction(QObject *control)
{
    return doDefaultAction(interfaceOf(control));
}

QString defaultActionName(QObject *control)
{
    QAccessibleInterface *iface = interfaceOf(control);
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    return actions ? actions->actionNames().value(0) : QString();
}

} // namespace AccessibleWalker
