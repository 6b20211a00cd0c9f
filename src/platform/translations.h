#pragma once
// Qt's own Turkish texts for the standard dialogs, context menus and
// buttons (the "qtbase_tr" catalogue of the distribution's Qt translations).

#include <QString>
#include <QStringList>

namespace pel {

// Where the catalogue is looked for, in order: "translations" next to the
// program, then Qt's own translations folder.
QStringList qtTranslationFolders();

// Loads "qtbase_tr.qm" from the first folder that has a readable one and
// installs it in the application. Answers the file loaded, or "" when none
// was found (the standard texts then stay as Qt has them).
QString installQtTurkish(const QStringList& folders = qtTranslationFolders());

} // namespace pel
