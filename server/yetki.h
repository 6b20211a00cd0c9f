#pragma once
// Who may call what: every server method with the arguments that name a
// customer, a basket line, an order, a document or a workstation, checked
// against the caller of the session, and whether the method writes. A
// method without a row is refused.

#include <QString>
#include <QStringList>

namespace pel::wire {
class ListReader;
}

namespace pelsrv {

class Magaza;
struct Arayan;

// Empty when `arayan` may call `metot` with these arguments; otherwise the
// Turkish refusal. Reads the store to find whose lines and documents they are.
QString yetkiDenetle(Magaza& m, const Arayan& arayan, const QString& metot, const pel::wire::ListReader& a);

// The methods of the rights table (tests compare it with the catalogue).
QStringList yetkiTablosuMetotlari();

// Whether a call of `metot` changes the store: only such calls have their
// answers remembered per request id (a reading call simply runs again).
// False for a method without a row.
bool yazanMetot(const QString& metot);
QStringList yazanMetotlar(); // sorted


} // namespace pelsrv
