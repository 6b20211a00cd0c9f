#pragma once
// Reading the first sheet of an Excel workbook (.xlsx): the zip package
// with minizip, the sheet and its shared strings with Qt's XML reader.
// Shared strings, inline strings, numbers and booleans; rows and columns
// keep their places (empty cells are empty strings).

#include <QList>
#include <QString>
#include <QStringList>

// False with a Turkish message in `hata` when the file is no readable workbook.
bool XlsxOku(const QString& yol, QList<QStringList>& satirlar, QString& hata);
