#pragma once

#include <QAccessible>
#include <QStringList>

class QWidget;

// Walks the accessible tree of a window the way a screen reader does, through
// QAccessibleInterface only, and reports what a user of one would miss.
namespace AccessibleWalker {

// Every control (button, check box, edit, combo box, list, list row, tab, …) below the
// window that has no accessible name, as "Role ClassName#objectName" with its parents'
// path. Lists are visited for their first `rows` rows.
QStringList unnamedControls(QWidget *window, int rows = 12);

// Every shown label with text whose accessible name does not read that text (a fixed name
// hides a value such as a counter), as "ClassName#objectName: name / text".
QStringList silentLabels(QWidget *window);

// Status bars and size grips below the window: strips that show nothing.
QStringList strayStrips(QWidget *window);

// The accessible interface of a widget, or null.
QAccessibleInterface *interfaceOf(QObject *object);

// Invokes the first action the control offers (press or toggle), as an assistive
// technology would; false when it offers none.
bool doDefaultAction(QAccessibleInterface *control);
bool doDefaultAction(QObject *control);

// The name of the first action a control offers.
QString defaultActionName(QObject *control);

} // namespace AccessibleWalker
