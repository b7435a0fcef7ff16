#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The program's own texts and Qt's in the user's language, from the .qm files built into the
// program and Qt's installed ones. English needs no file for its texts, only for its plurals.
namespace Translations {

// Installs the translators for `locale` on `app`; they live as long as the application.
void install(QCoreApplication &app, const QLocale &locale = QLocale::system());

// The language of a text: the user's, or the English source texts with their English plurals,
// for output that scripts read and that must not change with the locale.
enum class Wording { User, Source };

// `text` of `context` (marked for lupdate where it is written); `n` >= 0 picks a plural form.
QString text(Wording wording, const char *context, const char *text, int n = -1);

} // namespace Translations
