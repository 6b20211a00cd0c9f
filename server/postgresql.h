#pragma once
// The store on PostgreSQL: what differs from the SQLite file (the schema and
// its migrations, the trigram index through pg_trgm, generated keys, the
// writers' turn) lives here; every method runs the same statements on both.

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace pelsrv {

class Magaza;

namespace pg {

// Whether the connection's server is gone (its socket found closed).
bool koptu(const QSqlDatabase& db);

// libpq under a Qt connection, for reading many rows without a QVariant
// per cell. calistir throws pel::Error; the answer is read as text.
pg_conn* baglanti(const QSqlDatabase& db);
pg_result* calistir(pg_conn* c, const QByteArray& sql, const std::vector<QByteArray>& degerler);
void sonucBirak(pg_result* r);
int satirSayisi(const pg_result* r);
bool bosMu(const pg_result* r, int satir, int sutun);
qint64 tamsayi(const pg_result* r, int satir, int sutun);
double sayi(const pg_result* r, int satir, int sutun);
const char* metin(const pg_result* r, int satir, int sutun, int& boy);

// Brings the schema to the current version; `gocler` are the SQLite
// migrations, of which those past the engine-specific ones are portable.
// Server processes starting together take turns.
void semaHazirla(Magaza& m, const char* const* gocler, int adet);
int kayitliSemaSurumu(Magaza& m);
// Runs `is` holding the start-up lock of the database.
void tekBasina(Magaza& m, const std::function<void()>& is);

// The writers' turn inside a transaction: one at a time over every process.
void yaziSirasiAl(Magaza& m);

void aramaDiziniBirak(Magaza& m);
void aramaDiziniKur(Magaza& m);
void anahtarlariIlerlet(Magaza& m);

// The month (YYYY-MM) of a day-count column, as SQL.
QString ayIfadesi(const QString& sutun);

// Item numbers holding every word, ascending, at most `sinir`: words of three
// letters or more through the trigram index, shorter ones as filters.
std::vector<qint64> stokAra(Magaza& m, const QStringList& uzun, const QStringList& kisa, int sinir);

} // namespace pg
} // namespace pelsrv
