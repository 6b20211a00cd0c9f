#pragma once
// The embedded SQLite store of the server: one connection per thread, the
// schema with its migrations, and the few settings kept in the store.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include "platform/error.h"
#include <sqlite3.h>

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

class Magaza {
public:
    // Opens (creating when missing) the store file and brings its schema to
    // the current version. Throws pel::Error when the file cannot be used.
    explicit Magaza(QString dosya);
    ~Magaza();
    Magaza(const Magaza&) = delete;
    Magaza& operator=(const Magaza&) = delete;

    const QString& dosya() const { return m_dosya; }

    // Largest number of rows one stock search answers.
    int aramaSiniri = 50000;
    quint64 no() const { return m_no; }

    // This thread's connection to the store (opened on first use).
    QSqlDatabase db();
    // Closes this thread's connection (other threads close theirs on exit).
    void baglantiKapat();
    // The SQLite handle under this thread's connection.
    sqlite3* ham();
    // The in-memory folded search texts of this store.
    AramaBellegi& aramaBellegi();
    // Inside one write transaction, for rewriting every item: the trigram
    // index stops following stokara, then is built anew from it in one pass.
    void aramaDiziniBirak();
    void aramaDiziniKur();

    // Schema version that this program writes.
    static int semaSurumu();
    int kayitliSemaSurumu();

    bool bosMu();

    // Runs `is` inside one write transaction (BEGIN IMMEDIATE); commits when
    // it returns normally, rolls back when it throws. Busy stores are waited
    // for by the connection's busy timeout.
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

    QString m_dosya;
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
    qint64 sonId() const { return m_q.lastInsertId().toLongLong(); }
    int etkilenen() const { return m_q.numRowsAffected(); }

private:
    QSqlQuery& m_q;
    int m_sira = 0;
};

// A statement on this thread's SQLite handle, for reading many rows without
// a QVariant per cell. Throws pel::Error on failure; finalized when it goes.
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
    bool bos(int i) const { return sqlite3_column_type(m_st, i) == SQLITE_NULL; }
    qint64 tamsayi(int i) const { return sqlite3_column_int64(m_st, i); }
    double sayi(int i) const { return sqlite3_column_double(m_st, i); }
    // The text of column i as UTF-16, valid until the next call.
    QStringView metin(int i) const
    {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        const int n = sqlite3_column_bytes(m_st, i);
        if (!p || n <= 0)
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
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        boy = sqlite3_column_bytes(m_st, i);
        return p ? p : "";
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    mutable std::vector<QChar> m_tampon;
    mutable QStringDecoder m_cozucu{QStringDecoder::Utf8};
};

// Runs statements without parameters (';'-separated is not allowed: one each).
void calistir(QSqlDatabase db, const QString& sql);

} // namespace pelsrv
