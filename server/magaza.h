#pragma once
// The server's store: an embedded SQLite file, or a PostgreSQL database
// (`postgresql://USER[:PASSWORD]@HOST:PORT/NAME`) that several server
// processes share. One connection per thread, the schema with its
// migrations, and the few settings kept in the store. What differs between
// the two engines lives in magaza.cpp (SQLite) and postgresql.cpp.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include "platform/error.h"
#include <sqlite3.h>

struct pg_conn;
struct pg_result;

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace pelsrv {

// The kind of the store's own failures (SQL errors, unusable files). Their
// texts hold SQL and paths: they go to the server's log, never to a caller.
inline const QString kDepoHatasi = QStringLiteral("EDatabaseError");
inline bool depoHatasiMi(const pel::Error& e)
{
    return e.kind() == kDepoHatasi;
}

// A workstation as the command line and the demo data register it.
struct CihazKaydi {
    QString bilgisayarId;
    QString kullanici;
    QString sifre;         // in clear or already hashed; stored hashed
    int tip = 0;           // MusteriTipi
    QString cariKod;       // empty: no customer account (representatives)
    bool aktif = true;
    QString mail;
    int saticiNo = 0;      // representatives: their sales representative record
};

class AramaBellegi;

enum class Lehce { SQLite, PostgreSQL };

// The parts of a PostgreSQL address, for Qt's driver.
struct PgAdresi {
    QString kullanici, sifre, sunucu, veritabani, secenekler;
    int port = 5432;
};
// Whether a --db value names a PostgreSQL database rather than a file.
bool pgAdresiMi(const QString& hedef);
// Reads postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME[?key=value&...];
// throws pel::Error with a Turkish text when it is not one.
PgAdresi pgAdresiOku(const QString& hedef);

class Magaza {
public:
    // Opens (creating when missing) the store file, or connects to the
    // PostgreSQL database, and brings its schema to the current version.
    // Throws pel::Error when the store cannot be used.
    explicit Magaza(QString dosya);
    ~Magaza();
    Magaza(const Magaza&) = delete;
    Magaza& operator=(const Magaza&) = delete;

    const QString& dosya() const { return m_dosya; }
    Lehce lehce() const { return m_lehce; }
    bool pg() const { return m_lehce == Lehce::PostgreSQL; }

    // Largest number of rows one stock search answers.
    int aramaSiniri = 50000;
    quint64 no() const { return m_no; }

    // This thread's connection to the store (opened on first use).
    QSqlDatabase db();
    // Closes this thread's connection (other threads close theirs on exit).
    void baglantiKapat();
    // The SQLite handle under this thread's connection (SQLite stores only).
    sqlite3* ham();
    // Whether this thread's connection is inside a transaction.
    bool islemde();
    // The in-memory folded search texts of this store.
    AramaBellegi& aramaBellegi();
    // Inside one write transaction, for rewriting every item: the trigram
    // index stops following stokara, then is built anew from it in one pass.
    void aramaDiziniBirak();
    void aramaDiziniKur();
    // Inside the transaction that rewrote the demo data: generated keys
    // continue after the largest key written by hand.
    void anahtarlariIlerlet();

    // The month (YYYY-MM) of a day-count column, as this engine's SQL.
    QString ayIfadesi(const QString& sutun) const;

    // Schema version that this program writes.
    static int semaSurumu();
    int kayitliSemaSurumu();

    bool bosMu();
    // Runs `is` while no other server process of the store runs its own
    // (PostgreSQL: a store-wide lock; a SQLite file has one process).
    void tekBasina(const std::function<void()>& is);

    // Runs `is` inside one write transaction; commits when it returns
    // normally, rolls back when it throws. Writers take turns, across every
    // server process of the store (SQLite: BEGIN IMMEDIATE and the busy
    // timeout; PostgreSQL: a transaction-scoped advisory lock). Called inside
    // another, it runs in a savepoint that a throw undoes alone.
    void islem(const std::function<void()>& is);

    // Settings.
    QString ayar(const QString& anahtar, const QString& varsayilan = {});
    void ayarYaz(const QString& anahtar, const QString& deger);
    int yayinSurumu(); // the client version published to workstations
    void yayinSurumuYaz(int surum);

    // Registers (or replaces) a workstation. Throws pel::Error with a Turkish
    // text when the customer code is unknown or the fields are unusable.
    void cihazKaydet(const CihazKaydi& k);

private:
    void semaHazirla();
    void sifreleriOzetle();
    QSqlDatabase pgBaglantisi(const QString& ad);

    QString m_dosya;
    Lehce m_lehce = Lehce::SQLite;
    PgAdresi m_pgAdres;
    quint64 m_no;
    std::unique_ptr<AramaBellegi> m_arama;
};

// A prepared statement of this thread's connection, kept prepared for reuse.
// Values are bound by position in the order of bagla() calls. Throws
// pel::Error on failure. The statement is reset when the object goes.
class Sorgu {
public:
    Sorgu(Magaza& m, const QString& sql);
    ~Sorgu();
    Sorgu(const Sorgu&) = delete;
    Sorgu& operator=(const Sorgu&) = delete;
    Sorgu& bagla(const QVariant& v);
    Sorgu& calistir();
    bool sonraki() { return m_q.next(); }
    QVariant deger(int i) const { return m_q.value(i); }
    qint64 tamsayi(int i) const { return m_q.value(i).toLongLong(); }
    double sayi(int i) const { return m_q.value(i).toDouble(); }
    QString metin(int i) const { return m_q.value(i).toString(); }
    // The key generated by the last INSERT of this connection.
    qint64 sonId() const;
    int etkilenen() const { return m_q.numRowsAffected(); }

private:
    Magaza& m_m;
    QSqlQuery& m_q;
    int m_sira = 0;
};

// A read of a whole answer from one snapshot of the store, unless a
// transaction is already open on this thread's connection.
class OkumaIslemi {
public:
    explicit OkumaIslemi(Magaza& m);
    ~OkumaIslemi();
    OkumaIslemi(const OkumaIslemi&) = delete;
    OkumaIslemi& operator=(const OkumaIslemi&) = delete;

private:
    Magaza& m_m;
    bool m_kendi;
};

// A statement for reading many rows without a QVariant per cell (SQLite's
// own handle; on PostgreSQL a forward-only query). Parameters are written
// ?1, ?2... Throws pel::Error on failure; finalized when it goes.
class HamSorgu {
public:
    HamSorgu(Magaza& m, const char* sql);
    ~HamSorgu();
    HamSorgu(const HamSorgu&) = delete;
    HamSorgu& operator=(const HamSorgu&) = delete;
    HamSorgu& bagla(int i, qint64 v);
    HamSorgu& bagla(int i, const QByteArray& utf8);
    bool sonraki();
    void sifirla();
    bool bos(int i) const { return m_pgc ? pgBos(i) : sqlite3_column_type(m_st, i) == SQLITE_NULL; }
    qint64 tamsayi(int i) const { return m_pgc ? pgTamsayi(i) : sqlite3_column_int64(m_st, i); }
    double sayi(int i) const { return m_pgc ? pgSayi(i) : sqlite3_column_double(m_st, i); }
    // The text of column i as UTF-16, valid until the next call.
    QStringView metin(int i) const
    {
        int n = 0;
        const char* p = utf8(i, n);
        if (n <= 0)
            return QStringView();
        if (m_tampon.size() < size_t(n))
            m_tampon.resize(size_t(n));
        // Codes and most names are ASCII: widened as they are.
        unsigned char hepsi = 0;
        for (int k = 0; k < n; ++k) {
            hepsi |= static_cast<unsigned char>(p[k]);
            m_tampon[size_t(k)] = QChar(char16_t(static_cast<unsigned char>(p[k])));
        }
        if (hepsi < 0x80)
            return QStringView(m_tampon.data(), n);
        m_cozucu.resetState();
        const QChar* son = m_cozucu.appendToBuffer(m_tampon.data(), QByteArrayView(p, n));
        return QStringView(m_tampon.data(), son - m_tampon.data());
    }
    const char* utf8(int i, int& boy) const
    {
        if (m_pgc)
            return pgUtf8(i, boy);
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        boy = sqlite3_column_bytes(m_st, i);
        return p ? p : "";
    }

private:
    // PostgreSQL: the statement through libpq on this thread's connection,
    // its whole answer read as text.
    bool pgBos(int i) const;
    qint64 pgTamsayi(int i) const;
    double pgSayi(int i) const;
    const char* pgUtf8(int i, int& boy) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    pg_conn* m_pgc = nullptr;
    pg_result* m_pgr = nullptr;
    QByteArray m_pgSql;
    std::vector<QByteArray> m_pgDegerler;
    int m_pgSatir = -1;
    int m_pgSatirlar = 0;
    mutable std::vector<QChar> m_tampon;
    mutable QStringDecoder m_cozucu{QStringDecoder::Utf8};
};

// Runs statements without parameters (';'-separated is not allowed: one each).
void calistir(QSqlDatabase db, const QString& sql);

} // namespace pelsrv
