#pragma once
// Runs one call of a TServerMethods1 method: decodes the "_parameters" of
// the request body, runs the method and encodes the answer envelope.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace pelsrv {

class Magaza;
struct Arayan;

struct Cevap {
    int durum = 200; // HTTP status
    QByteArray govde;
    std::vector<std::pair<QByteArray, QByteArray>> basliklar; // extra answer headers
};

// One call on the application port, independent of the HTTP core.
struct Istek {
    QString metot;         // bare method name ("StokAraGetir")
    QByteArrayView govde;  // request body
    QString adres;         // caller's address
    // A request header by name (case-insensitive); empty when absent.
    std::function<QByteArray(const char*)> baslik = [](const char*) { return QByteArray(); };
};

// `metot` is the bare method name ("StokAraGetir"). Never throws: every
// failure becomes an {"error": ...} answer.
Cevap metotCagir(Magaza& m, const QString& metot, QByteArrayView govde);
// The same for the caller of a session: the arguments are checked against his
// rights first; a refusal answers HTTP 403 with a Turkish text, runs nothing
// and is logged.
Cevap metotCagir(Magaza& m, const QString& metot, QByteArrayView govde, const Arayan* arayan);

// The names of all methods the server answers, in catalogue order.
QStringList metotAdlari();

} // namespace pelsrv
