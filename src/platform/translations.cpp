/*
 * Finds and installs Qt's Turkish catalogue for Qt's own texts, trying each folder in order and
 * keeping the first translator that loads.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pel {

QStringList qtTranslationFolders()
{
    QStringList out;
    // applicationDirPath needs an application object, so without one only Qt's own folder is
    // listed.
    if (QCoreApplication::instance())
        out << QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    out << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return out;
}

QString installQtTurkish(const QStringList& folders)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return {};
    const QLocale turkce(QLocale::Turkish, QLocale::Turkey);
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        auto* t = new QTranslator(app);
        if (t->load(turkce, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(t); // an empty catalogue is not installed
            return QDir::cleanPath(t->filePath());
        }
        // A translator that fails to load is deleted before the next folder is tried.
        delete t;
    }
    return {};
}

} // namespace pel
