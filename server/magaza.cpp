/*
 * Keeps one data store, either a SQLite file or, when the path is a PostgreSQL address, a
 * PostgreSQL database reached through pg:: helpers. Each thread holds its own connection to each
 * store in the thread_local t_baglantilar, keyed by the store's number, together with the
 * statements prepared on it; db() opens or reopens that connection lazily. The constructor brings
 * the schema up to the last entry of kGocler, one transaction per migration, and then hashes any
 * passwords still in clear. islem runs work in a write transaction and nests by savepoints;
 * OkumaIslemi holds a read transaction for its lifetime. Sorgu reuses Qt statements cached per
 * connection, and HamSorgu drives the sqlite3 C API or pg:: calls directly.
 */
#include "magaza.h"

#include "postgresql.h"
#include "sifre.h"
#include "stokarama.h"

#include "platform/error.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <map>
#include <mutex>
#include <unordered_map>

namespace pelsrv {

namespace {

// Each Magaza takes the next number; it keys every thread's connection map and appears in
// connection names.
std::atomic<quint64> g_magazaNo{1};

// This thread's open connections, one per store, with their prepared
// statements. Closed when the thread ends or the store goes.
struct IpBaglantilari {
    // One connection: its name in Qt's connection registry, whether our PostgreSQL transaction is
    // open on it, and the statements prepared on it, keyed by their SQL text.
    struct Baglanti {
        QString ad;
        bool islemde = false; // PostgreSQL: inside a transaction of ours
        std::unordered_map<QString, std::unique_ptr<QSqlQuery>> sorgular;
    };
    std::map<quint64, Baglanti> baglantilar;
    // Connections found broken, kept while statements of this thread may
    // still refer to them.
    std::vector<Baglanti> kopuklar;
    // The count of Sorgu objects alive on this thread. While it is nonzero, connections set aside
    // as broken are kept, since a live Sorgu refers to a statement in one of their caches.
    int canliSorgu = 0;

    // Statements go first. The QSqlDatabase copy lives in its own scope so that it is gone when
    // removeDatabase runs and the name is no longer in use.
    static void birak(Baglanti& b)
    {
        b.sorgular.clear();
        {
            QSqlDatabase db = QSqlDatabase::database(b.ad, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(b.ad);
    }
    void kapat(quint64 no)
    {
        auto it = baglantilar.find(no);
        if (it == baglantilar.end())
            return;
        // Moved out and erased before it is released, so the map never holds a half-released
        // entry.
        Baglanti b = std::move(it->second);
        baglantilar.erase(it);
        birak(b);
    }
    void kopukSakla(quint64 no)
    {
        auto it = baglantilar.find(no);
        if (it == baglantilar.end())
            return;
        // Moved with its statements intact, because a Sorgu alive on this thread may still hold a
        // reference to one of them.
        kopuklar.push_back(std::move(it->second));
        baglantilar.erase(it);
    }
    void kopuklariAt()
    {
        // Release waits until no Sorgu is alive on this thread.
        if (canliSorgu != 0)
            return;
        for (Baglanti& b : kopuklar)
            birak(b);
        kopuklar.clear();
    }
    ~IpBaglantilari()
    {
        // When the thread ends no Sorgu of it is running, so the count is forced to zero and the
        // broken connections can go.
        canliSorgu = 0;
        kopuklariAt();
        while (!baglantilar.empty())
            kapat(baglantilar.begin()->first);
    }
};

// One per thread, so a connection opened on a thread is only ever used on that thread.
thread_local IpBaglantilari t_baglantilar;

// Carries kDepoHatasi, unlike the plain pel::Error checks of input further down.
[[noreturn]] void hata(const QString& ne, const QSqlError& e)
{
    throw pel::Error(QStringLiteral("Veri deposu hatası (%1): %2").arg(ne, e.text()),
                     kDepoHatasi);
}

// The triggers that keep the trigram index and the search version current
// with stokara; dropped and made again around a rebuild of the demo data.
#define KSTOKARA_EKLE                                                                              \
    "CREATE TRIGGER stokara_ekle AFTER INSERT ON stokara BEGIN INSERT INTO stokara_dizin(rowid, "   \
    "katla) VALUES(new.stokno, new.katla); UPDATE stokara_surum SET n = n + 1; END;\n"
// An external-content fts5 index forgets a row through the 'delete' command, which takes the old
// row's values.
#define KSTOKARA_SIL                                                                               \
    "CREATE TRIGGER stokara_sil AFTER DELETE ON stokara BEGIN INSERT INTO stokara_dizin("          \
    "stokara_dizin, rowid, katla) VALUES('delete', old.stokno, old.katla); UPDATE stokara_surum "  \
    "SET n = n + 1; END;\n"
// An update is the old text's delete followed by the new text's insert; each trigger also raises
// stokara_surum by one.
#define KSTOKARA_DEGIS                                                                             \
    "CREATE TRIGGER stokara_degis AFTER UPDATE ON stokara BEGIN INSERT INTO stokara_dizin("        \
    "stokara_dizin, rowid, katla) VALUES('delete', old.stokno, old.katla); INSERT INTO "           \
    "stokara_dizin(rowid, katla) VALUES(new.stokno, new.katla); UPDATE stokara_surum SET n = n + " \
    "1; END;\n"
// Each trigger ends at ";\n", which both the migration runner and aramaDiziniKur use to split
// statements.
#define KSTOKARA_TETIKLEYICILERI KSTOKARA_EKLE KSTOKARA_SIL KSTOKARA_DEGIS

// Migrations, each bringing the schema one version further.
const char* const kGocler[] = {
    // 1: the whole first schema.
    R"SQL(
CREATE TABLE ayarlar (anahtar TEXT PRIMARY KEY, deger TEXT NOT NULL);
CREATE TABLE saticilar (
  saticino INTEGER PRIMARY KEY, adi TEXT NOT NULL, telefon TEXT NOT NULL DEFAULT '',
  mail TEXT NOT NULL DEFAULT '');
CREATE TABLE cariler (
  carino INTEGER PRIMARY KEY, carikod TEXT NOT NULL UNIQUE, cariadi TEXT NOT NULL,
  saticino INTEGER REFERENCES saticilar(saticino), yetkili TEXT NOT NULL DEFAULT '',
  ozelkod TEXT NOT NULL DEFAULT '', anagrup TEXT NOT NULL DEFAULT '', altgrup TEXT NOT NULL DEFAULT '',
  adres1 TEXT NOT NULL DEFAULT '', adres2 TEXT NOT NULL DEFAULT '', ilce TEXT NOT NULL DEFAULT '',
  il TEXT NOT NULL DEFAULT '', ulke TEXT NOT NULL DEFAULT 'TÜRKİYE',
  vergidairesi TEXT NOT NULL DEFAULT '', vergino TEXT NOT NULL DEFAULT '',
  tel1 TEXT NOT NULL DEFAULT '', tel2 TEXT NOT NULL DEFAULT '', fax1 TEXT NOT NULL DEFAULT '',
  fax2 TEXT NOT NULL DEFAULT '', gsm TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',
  vade INTEGER NOT NULL DEFAULT 30, ind1 REAL NOT NULL DEFAULT 0, ind2 REAL NOT NULL DEFAULT 0,
  ind3 REAL NOT NULL DEFAULT 0, ind4 REAL NOT NULL DEFAULT 0, katla TEXT NOT NULL DEFAULT '');
CREATE TABLE cihazlar (
  sirano INTEGER PRIMARY KEY, bilgisayarid TEXT NOT NULL UNIQUE, adi TEXT NOT NULL,
  sifre TEXT NOT NULL, mail TEXT NOT NULL DEFAULT '', aktif INTEGER NOT NULL DEFAULT 1,
  tip INTEGER NOT NULL DEFAULT 0, carino INTEGER REFERENCES cariler(carino),
  saticino INTEGER REFERENCES saticilar(saticino));
CREATE TABLE resimler (id INTEGER PRIMARY KEY, tip TEXT NOT NULL, veri BLOB NOT NULL);
CREATE TABLE stoklar (
  stokno INTEGER PRIMARY KEY, barkod TEXT NOT NULL, adi TEXT NOT NULL,
  oem1 TEXT NOT NULL DEFAULT '', oem2 TEXT NOT NULL DEFAULT '', oem3 TEXT NOT NULL DEFAULT '',
  oem4 TEXT NOT NULL DEFAULT '', oemno TEXT NOT NULL DEFAULT '', finishkod TEXT NOT NULL DEFAULT '',
  ureticikodu TEXT NOT NULL DEFAULT '', barkodno TEXT NOT NULL DEFAULT '',
  digeradi TEXT NOT NULL DEFAULT '', dpkod TEXT NOT NULL DEFAULT '', birim TEXT NOT NULL DEFAULT 'ADET',
  anagrup TEXT NOT NULL DEFAULT '', ozelkod TEXT NOT NULL DEFAULT '', marka TEXT NOT NULL DEFAULT '',
  model TEXT NOT NULL DEFAULT '', pkod TEXT NOT NULL DEFAULT '', departman TEXT NOT NULL DEFAULT '',
  kdv REAL NOT NULL DEFAULT 18, listefiyat REAL NOT NULL DEFAULT 0, kampfiyat REAL NOT NULL DEFAULT 0,
  kampanya INTEGER NOT NULL DEFAULT 0, yeni INTEGER NOT NULL DEFAULT 0, durum INTEGER NOT NULL DEFAULT 0,
  kalan REAL NOT NULL DEFAULT 0, alinansiparis REAL NOT NULL DEFAULT 0,
  verilensiparis REAL NOT NULL DEFAULT 0, resim INTEGER REFERENCES resimler(id),
  katla TEXT NOT NULL);
CREATE INDEX stoklar_barkod ON stoklar(barkod);
CREATE INDEX stoklar_yeni ON stoklar(yeni) WHERE yeni <> 0;
CREATE INDEX stoklar_kampanya ON stoklar(kampanya) WHERE kampanya <> 0;
CREATE TABLE sepet (
  sirano INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER NOT NULL REFERENCES cariler(carino),
  stokno INTEGER NOT NULL REFERENCES stoklar(stokno), barkod TEXT NOT NULL, stokadi TEXT NOT NULL,
  miktar REAL NOT NULL, birimfiyat REAL NOT NULL, ind1 REAL NOT NULL DEFAULT 0,
  ind2 REAL NOT NULL DEFAULT 0, ind3 REAL NOT NULL DEFAULT 0, ind4 REAL NOT NULL DEFAULT 0,
  kdv REAL NOT NULL, k INTEGER NOT NULL DEFAULT 0, sec INTEGER NOT NULL DEFAULT 0,
  verenid INTEGER NOT NULL DEFAULT 0, veren TEXT NOT NULL DEFAULT '', tarih REAL NOT NULL,
  aciklama TEXT NOT NULL DEFAULT '');
CREATE INDEX sepet_cari ON sepet(carino);
CREATE TABLE teslimler (id INTEGER PRIMARY KEY, adi TEXT NOT NULL);
CREATE TABLE kargoturleri (id INTEGER PRIMARY KEY, adi TEXT NOT NULL);
CREATE TABLE kargolar (
  sirano INTEGER PRIMARY KEY, tur INTEGER NOT NULL REFERENCES kargoturleri(id),
  adi TEXT NOT NULL, uyari TEXT NOT NULL DEFAULT '');
CREATE TABLE siparisler (
  idno INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER NOT NULL REFERENCES cariler(carino),
  tarih REAL NOT NULL, teslimid INTEGER NOT NULL, kargoid INTEGER NOT NULL,
  kargofirma INTEGER NOT NULL, verenid INTEGER NOT NULL DEFAULT 0, veren TEXT NOT NULL DEFAULT '',
  mesaj TEXT NOT NULL DEFAULT '', alannotu TEXT NOT NULL DEFAULT '',
  saticinotu TEXT NOT NULL DEFAULT '', durum INTEGER NOT NULL DEFAULT 2);
CREATE INDEX siparisler_cari ON siparisler(carino);
CREATE TABLE siparissatirlari (
  stokharno INTEGER PRIMARY KEY AUTOINCREMENT, idno INTEGER NOT NULL REFERENCES siparisler(idno),
  sepetsirano INTEGER NOT NULL DEFAULT 0, stokno INTEGER NOT NULL REFERENCES stoklar(stokno),
  barkod TEXT NOT NULL, stokadi TEXT NOT NULL, miktar REAL NOT NULL,
  teslimedilen REAL NOT NULL DEFAULT 0, kalan REAL NOT NULL, birimfiyat REAL NOT NULL,
  ilkfiyat REAL NOT NULL, ind1 REAL NOT NULL DEFAULT 0, ind2 REAL NOT NULL DEFAULT 0,
  ind3 REAL NOT NULL DEFAULT 0, ind4 REAL NOT NULL DEFAULT 0, kdv REAL NOT NULL,
  k INTEGER NOT NULL DEFAULT 0, tarih REAL NOT NULL, verenid INTEGER NOT NULL DEFAULT 0,
  veren TEXT NOT NULL DEFAULT '');
CREATE INDEX siparissatirlari_siparis ON siparissatirlari(idno);
CREATE INDEX siparissatirlari_stok ON siparissatirlari(stokno);
CREATE TABLE ekstre (
  idno INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES cariler(carino),
  tarih REAL NOT NULL, turadi TEXT NOT NULL, evrak TEXT NOT NULL, borc REAL NOT NULL DEFAULT 0,
  alacak REAL NOT NULL DEFAULT 0, kur TEXT NOT NULL DEFAULT 'TL', aciklama TEXT NOT NULL DEFAULT '',
  vade INTEGER NOT NULL DEFAULT 0, saticino INTEGER);
CREATE INDEX ekstre_cari ON ekstre(carino, tarih);
CREATE TABLE faturasatirlari (
  id INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES ekstre(idno),
  stokno INTEGER NOT NULL REFERENCES stoklar(stokno), miktar REAL NOT NULL,
  birimfiyat REAL NOT NULL, ind1 REAL NOT NULL DEFAULT 0, ind2 REAL NOT NULL DEFAULT 0,
  kdv REAL NOT NULL, masraf REAL NOT NULL DEFAULT 0, siparisidno INTEGER);
CREATE INDEX faturasatirlari_fatura ON faturasatirlari(idno);
CREATE INDEX faturasatirlari_stok ON faturasatirlari(stokno);
CREATE TABLE tahsilatlar (
  id INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES ekstre(idno), cins TEXT NOT NULL,
  vade REAL NOT NULL, tutar REAL NOT NULL, aciklama TEXT NOT NULL DEFAULT '',
  ref TEXT NOT NULL DEFAULT '', saat TEXT NOT NULL DEFAULT '');
CREATE INDEX tahsilatlar_evrak ON tahsilatlar(idno);
CREATE TABLE sanalpos (
  sirano INTEGER PRIMARY KEY, idno INTEGER NOT NULL UNIQUE REFERENCES ekstre(idno),
  pdf BLOB NOT NULL);
CREATE TABLE ekranlar (
  sirano INTEGER PRIMARY KEY, tur INTEGER NOT NULL, sira INTEGER NOT NULL, baslik TEXT NOT NULL,
  arama TEXT NOT NULL DEFAULT '', resim BLOB);
CREATE TABLE bannerlar (no INTEGER PRIMARY KEY, tip TEXT NOT NULL, veri BLOB NOT NULL);
CREATE TABLE istekler (
  id INTEGER PRIMARY KEY AUTOINCREMENT, zaman REAL NOT NULL, tur TEXT NOT NULL,
  bilgisayarid TEXT NOT NULL DEFAULT '', baslik TEXT NOT NULL DEFAULT '',
  icerik TEXT NOT NULL, adres TEXT NOT NULL DEFAULT '');
)SQL",
    // 2: the folded search text in a narrow table, so a search scans little.
    R"SQL(
CREATE TABLE stokara (stokno INTEGER PRIMARY KEY REFERENCES stoklar(stokno), katla TEXT NOT NULL);
INSERT INTO stokara(stokno, katla) SELECT stokno, katla FROM stoklar;
)SQL",
    // 3: a trigram index over the folded search texts, and the search texts
    // kept current by every write of the items. Statements end at ";\n".
    R"SQL(
CREATE VIRTUAL TABLE stokara_dizin USING fts5(katla, content='stokara', content_rowid='stokno', tokenize='trigram case_sensitive 1');
CREATE TABLE stokara_surum (n INTEGER NOT NULL);
INSERT INTO stokara_surum(n) VALUES(0);
INSERT INTO stokara_dizin(stokara_dizin) VALUES('rebuild');
)SQL" KSTOKARA_TETIKLEYICILERI R"SQL(
CREATE TRIGGER stoklar_ekle AFTER INSERT ON stoklar BEGIN INSERT INTO stokara(stokno, katla) VALUES(new.stokno, new.katla); END;
CREATE TRIGGER stoklar_sil BEFORE DELETE ON stoklar BEGIN DELETE FROM stokara WHERE stokno = old.stokno; END;
CREATE TRIGGER stoklar_degis AFTER UPDATE OF stokno, katla ON stoklar BEGIN DELETE FROM stokara WHERE stokno = old.stokno; INSERT INTO stokara(stokno, katla) VALUES(new.stokno, new.katla); END;
)SQL",
    // 4: sessions, remembered answers of request ids and failed sign-ins in
    // the store, shared by every server process on it. Times in milliseconds
    // since the epoch; a remembered answer with bitis 0 is still running.
    R"SQL(
CREATE TABLE oturumlar (
  oturumno TEXT PRIMARY KEY, cihaz TEXT NOT NULL, sonkullanim BIGINT NOT NULL);
CREATE INDEX oturumlar_sonkullanim ON oturumlar(sonkullanim);
CREATE TABLE istekcevaplari (
  oturumno TEXT NOT NULL, istekno TEXT NOT NULL, metot TEXT NOT NULL, sira BIGINT NOT NULL,
  sahip TEXT NOT NULL, baslangic BIGINT NOT NULL, bitis BIGINT NOT NULL DEFAULT 0,
  durum INTEGER NOT NULL DEFAULT 0, basliklar TEXT NOT NULL DEFAULT '',
  govde TEXT NOT NULL DEFAULT '', govdekodu INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (oturumno, istekno));
CREATE INDEX istekcevaplari_sira ON istekcevaplari(oturumno, sira);
CREATE INDEX istekcevaplari_bitis ON istekcevaplari(bitis);
CREATE TABLE girisdenemeleri (anahtar TEXT NOT NULL, zaman BIGINT NOT NULL);
CREATE INDEX girisdenemeleri_anahtar ON girisdenemeleri(anahtar, zaman);
)SQL",
};

} // namespace

// A blank path is refused. A PostgreSQL address switches the dialect, and any other text is taken
// as a SQLite file. semaHazirla then works on the constructing thread's connection, so a store
// that is built has the current schema.
Magaza::Magaza(QString dosya)
    : m_dosya(std::move(dosya)), m_no(g_magazaNo++), m_arama(std::make_unique<AramaBellegi>())
{
    if (m_dosya.trimmed().isEmpty())
        throw pel::Error(QStringLiteral("Veri dosyası belirtilmedi."));
    if (pgAdresiMi(m_dosya)) {
        m_lehce = Lehce::PostgreSQL;
        m_pgAdres = pgAdresiOku(m_dosya);
    }
    semaHazirla();
}

Magaza::~Magaza()
{
    // Closes only the calling thread's connection. Connections that other threads opened stay in
    // their maps until those threads end.
    baglantiKapat();
}

// Returns this thread's connection to the store, opening one when there is none.
QSqlDatabase Magaza::db()
{
    auto it = t_baglantilar.baglantilar.find(m_no);
    if (it != t_baglantilar.baglantilar.end()) {
        QSqlDatabase d = QSqlDatabase::database(it->second.ad, false);
        // A database server restarted or a connection cut: a new one,
        // outside a transaction (inside, the transaction fails first).
        if (!pg() || it->second.islemde || !pg::koptu(d))
            return d;
        // A PostgreSQL connection found cut outside a transaction is set aside rather than closed,
        // because live statements may still refer to it; a new one is opened below.
        t_baglantilar.kopukSakla(m_no);
    }
    // Connections set aside earlier are released here once no Sorgu is alive.
    t_baglantilar.kopuklariAt();

    // The counter keeps each name unique, also for a reopened connection of the same store: store
    // 3 may first get "pelsrv-3-1" and later, after a cut, "pelsrv-3-7".
    static std::atomic<quint64> sayac{0};
    const QString ad = QStringLiteral("pelsrv-%1-%2").arg(m_no).arg(++sayac);
    if (pg()) {
        QSqlDatabase db = pgBaglantisi(ad);
        // Recorded only after pgBaglantisi returned; if it throws, nothing is kept.
        t_baglantilar.baglantilar[m_no].ad = ad;
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
    db.setDatabaseName(m_dosya);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    // On failure the handle is dropped before removeDatabase so the name is free, and nothing
    // enters the thread's map.
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(ad);
        throw pel::Error(QStringLiteral("Veri dosyası açılamadı: %1 (%2)").arg(m_dosya, e.text()),
                         kDepoHatasi);
    }
    t_baglantilar.baglantilar[m_no].ad = ad;
    calistir(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    calistir(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
    calistir(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    // The item table is scanned by every search: keep it in memory.
    calistir(db, QStringLiteral("PRAGMA cache_size=-65536"));
    // A negative cache_size is in KiB (-65536 is 64 MiB); mmap_size is in bytes (268435456 is 256
    // MiB).
    calistir(db, QStringLiteral("PRAGMA mmap_size=268435456"));
    return db;
}

void Magaza::baglantiKapat()
{
    t_baglantilar.kapat(m_no);
}

// Takes the sqlite3 handle from Qt's driver. It throws if the driver is not SQLite or the handle
// is null.
sqlite3* Magaza::ham()
{
    const QVariant h = db().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0 || !h.data())
        throw pel::Error(QStringLiteral("Veri deposu bağlantısı SQLite değil."), QStringLiteral("EDatabaseError"));
    sqlite3* d = *static_cast<sqlite3* const*>(h.constData());
    if (!d)
        throw pel::Error(QStringLiteral("Veri deposu bağlantısı açık değil."), QStringLiteral("EDatabaseError"));
    return d;
}

// SQLite reports its own autocommit state, so it also sees a transaction begun outside islem.
// PostgreSQL relies on the flag kept by islem and OkumaIslemi; db() runs first so the entry
// exists, and a freshly opened one reads false.
bool Magaza::islemde()
{
    if (!pg())
        return sqlite3_get_autocommit(ham()) == 0;
    db();
    return t_baglantilar.baglantilar[m_no].islemde;
}

AramaBellegi& Magaza::aramaBellegi()
{
    return *m_arama;
}

// Without the triggers, writes to stokara no longer touch the index or the search version.
// aramaDiziniKur must follow to bring both back.
void Magaza::aramaDiziniBirak()
{
    if (pg())
        return pg::aramaDiziniBirak(*this);
    QSqlDatabase d = db();
    for (const char* t : {"stokara_ekle", "stokara_sil", "stokara_degis"})
        calistir(d, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t)));
}

void Magaza::aramaDiziniKur()
{
    if (pg())
        return pg::aramaDiziniKur(*this);
    QSqlDatabase d = db();
    // Rebuilds the whole index from stokara and bumps the search version. It then recreates the
    // three triggers from the same text migration 3 used.
    calistir(d, QStringLiteral("INSERT INTO stokara_dizin(stokara_dizin) VALUES('rebuild')"));
    calistir(d, QStringLiteral("UPDATE stokara_surum SET n = n + 1"));
    const QStringList komutlar = QString::fromUtf8(KSTOKARA_TETIKLEYICILERI).split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    for (const QString& k : komutlar)
        calistir(d, k);
}

// With sqlite_sequence empty, SQLite gives each AUTOINCREMENT table the next key above its largest
// existing key.
void Magaza::anahtarlariIlerlet()
{
    if (pg())
        pg::anahtarlariIlerlet(*this);
    else
        calistir(db(), QStringLiteral("DELETE FROM sqlite_sequence"));
}

QString Magaza::ayIfadesi(const QString& sutun) const
{
    if (pg())
        return pg::ayIfadesi(sutun);
    // The stored REAL plus 2415018.5 is read by strftime as a Julian day number, giving 'YYYY-MM'
    // text that groups by month.
    return QStringLiteral("strftime('%Y-%m', %1 + 2415018.5)").arg(sutun);
}

int Magaza::semaSurumu()
{
    // The current schema version is the number of migrations, four here; migration v brings
    // version v to v + 1.
    return int(std::size(kGocler));
}

int Magaza::kayitliSemaSurumu()
{
    if (pg())
        return pg::kayitliSemaSurumu(*this);
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        hata(QStringLiteral("user_version"), q.lastError());
    return q.value(0).toInt();
}

void Magaza::semaHazirla()
{
    if (pg()) {
        pg::semaHazirla(*this, kGocler, semaSurumu());
        sifreleriOzetle();
        return;
    }
    // A new SQLite file has user_version 0, so every migration runs. A file newer than this code
    // is refused.
    const int mevcut = kayitliSemaSurumu();
    if (mevcut > semaSurumu())
        throw pel::Error(QStringLiteral("Veri dosyası bu sunucudan yeni bir sürüme ait (şema %1).")
                             .arg(mevcut),
                         kDepoHatasi);
    // Each migration commits together with its version number. A failure leaves the file at the
    // last whole version, and the next start resumes from there. The text splits at ";\n", so
    // trigger bodies whose inner semicolons are followed by a space stay whole.
    for (int v = mevcut; v < semaSurumu(); ++v) {
        islem([&] {
            QSqlDatabase d = db();
            const QStringList komutlar =
                QString::fromUtf8(kGocler[v]).split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
            for (const QString& k : komutlar)
                if (!k.trimmed().isEmpty())
                    calistir(d, k);
            calistir(d, QStringLiteral("PRAGMA user_version=%1").arg(v + 1));
        });
    }
    sifreleriOzetle();
}

// Runs on every start after the schema check; hashed passwords are recognised by their
// "$argon2id$" prefix.
void Magaza::sifreleriOzetle()
{
    // Passwords that an older store kept in clear become hashes.
    QList<QPair<qint64, QString>> acik;
    {
        // The select lives in its own scope, so its Sorgu is finished before the updates start.
        Sorgu s(*this, QStringLiteral("SELECT sirano, sifre FROM cihazlar WHERE sifre NOT LIKE '$argon2id$%'"));
        s.calistir();
        while (s.sonraki())
            acik.append({s.tamsayi(0), s.metin(1)});
    }
    if (acik.isEmpty())
        return;
    // All rehashes commit together, or none does.
    islem([&] {
        for (const auto& [no, sifre] : acik) {
            Sorgu u(*this, QStringLiteral("UPDATE cihazlar SET sifre = ? WHERE sirano = ?"));
            u.bagla(sifreOzeti(sifre)).bagla(no).calistir();
        }
    });
}

bool Magaza::bosMu()
{
    Sorgu s(*this, QStringLiteral("SELECT COUNT(*) FROM stoklar"));
    s.calistir();
    // No row at all also counts as empty.
    return !s.sonraki() || s.tamsayi(0) == 0;
}

void Magaza::tekBasina(const std::function<void()>& is)
{
    if (pg())
        pg::tekBasina(*this, is);
    else
        is();
}

// Runs `is` and commits it, or rolls it back and rethrows its exception.
void Magaza::islem(const std::function<void()>& is)
{
    QSqlDatabase d = db();
    if (islemde()) {
        // Inside another: a savepoint of its own, undone alone on failure.
        static thread_local int derinlik = 0;
        const QString ad = QStringLiteral("ic%1").arg(++derinlik);
        const auto cik = qScopeGuard([] { --derinlik; });
        calistir(d, QStringLiteral("SAVEPOINT ") + ad);
        try {
            is();
            calistir(d, QStringLiteral("RELEASE SAVEPOINT ") + ad);
        } catch (...) {
            // Rolls back to the savepoint and then releases it, so the outer transaction stays
            // usable. Failures of these two are ignored so the original exception goes on.
            QSqlQuery q(d);
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + ad);
            q.exec(QStringLiteral("RELEASE SAVEPOINT ") + ad);
            throw;
        }
        return;
    }
    if (!pg()) {
        // BEGIN IMMEDIATE takes SQLite's write lock at the start, so waiting for another writer
        // (up to the 30000 ms busy timeout) happens before any work, not at the first write.
        calistir(d, QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        calistir(d, QStringLiteral("BEGIN"));
        // The flag is set before the work so that a nested islem or OkumaIslemi sees the
        // transaction.
        t_baglantilar.baglantilar[m_no].islemde = true;
    }
    // Looks the entry up again instead of keeping a reference, and does nothing when the entry is
    // gone.
    auto bitti = [this] {
        auto it = t_baglantilar.baglantilar.find(m_no);
        if (it != t_baglantilar.baglantilar.end())
            it->second.islemde = false;
    };
    try {
        if (pg())
            pg::yaziSirasiAl(*this);
        is();
        calistir(d, QStringLiteral("COMMIT"));
        bitti();
    } catch (...) {
        QSqlQuery q(d);
        q.exec(QStringLiteral("ROLLBACK"));
        bitti();
        throw;
    }
}

// Only when no transaction is open does it begin one and end it later; inside another it adds
// nothing.
OkumaIslemi::OkumaIslemi(Magaza& m) : m_m(m), m_kendi(!m.islemde())
{
    if (!m_kendi)
        return;
    if (m.pg()) {
        // Repeatable read means every read during its lifetime sees one snapshot.
        calistir(m.db(), QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        t_baglantilar.baglantilar[m.no()].islemde = true;
    } else {
        calistir(m.db(), QStringLiteral("BEGIN"));
    }
}

OkumaIslemi::~OkumaIslemi()
{
    if (!m_kendi)
        return;
    QSqlQuery q(m_m.db());
    // A failed commit is followed by a rollback, so the connection is not left inside a
    // transaction.
    if (!q.exec(QStringLiteral("COMMIT")))
        q.exec(QStringLiteral("ROLLBACK"));
    auto it = t_baglantilar.baglantilar.find(m_m.no());
    if (it != t_baglantilar.baglantilar.end())
        it->second.islemde = false;
}

QString Magaza::ayar(const QString& anahtar, const QString& varsayilan)
{
    Sorgu s(*this, QStringLiteral("SELECT deger FROM ayarlar WHERE anahtar = ?"));
    s.bagla(anahtar).calistir();
    return s.sonraki() ? s.metin(0) : varsayilan;
}

void Magaza::ayarYaz(const QString& anahtar, const QString& deger)
{
    Sorgu s(*this, QStringLiteral("INSERT INTO ayarlar(anahtar, deger) VALUES(?, ?) "
                                  "ON CONFLICT(anahtar) DO UPDATE SET deger = excluded.deger"));
    s.bagla(anahtar).bagla(deger).calistir();
}

int Magaza::yayinSurumu()
{
    bool ok = false;
    const int v = ayar(QStringLiteral("surum"), QStringLiteral("1")).toInt(&ok);
    // A missing or non-numeric setting counts as 1.
    return ok ? v : 1;
}

void Magaza::yayinSurumuYaz(int surum)
{
    ayarYaz(QStringLiteral("surum"), QString::number(surum));
}

void Magaza::cihazKaydet(const CihazKaydi& k)
{
    // Blank id, blank user or a type outside 0..4 throws before the store is touched.
    const QString id = k.bilgisayarId.trimmed();
    if (id.isEmpty())
        throw pel::Error(QStringLiteral("Bilgisayar ID boş olamaz."));
    if (k.kullanici.trimmed().isEmpty())
        throw pel::Error(QStringLiteral("Kullanıcı adı boş olamaz."));
    if (k.tip < 0 || k.tip > 4)
        throw pel::Error(QStringLiteral("Kullanıcı tipi 0 ile 4 arasında olmalı."));
    islem([&] {
        QVariant carino;
        QVariant saticino;
        // A customer code brings that customer's carino and its saticino. Without a code, only
        // types 1 and 2 are allowed.
        if (!k.cariKod.trimmed().isEmpty()) {
            Sorgu c(*this, QStringLiteral("SELECT carino, saticino FROM cariler WHERE carikod = ?"));
            c.bagla(k.cariKod.trimmed()).calistir();
            if (!c.sonraki())
                throw pel::Error(QStringLiteral("Cari kodu bulunamadı: %1").arg(k.cariKod));
            carino = c.deger(0);
            saticino = c.deger(1);
        } else if (k.tip != 1 && k.tip != 2) {
            throw pel::Error(QStringLiteral("Müşteri kullanıcısı için cari kodu gerekli."));
        }
        // For types 1 and 2 a given seller number replaces the customer's seller; for other types
        // the customer's seller stays.
        if ((k.tip == 1 || k.tip == 2) && k.saticiNo > 0) {
            Sorgu s(*this, QStringLiteral("SELECT saticino FROM saticilar WHERE saticino = ?"));
            s.bagla(k.saticiNo).calistir();
            if (!s.sonraki())
                throw pel::Error(QStringLiteral("Satıcı bulunamadı: %1").arg(k.saticiNo));
            saticino = k.saticiNo;
        } else if (k.tip == 1 || k.tip == 2) {
            // A representative without a record becomes one under his own name.
            Sorgu s(*this, QStringLiteral("SELECT saticino FROM saticilar WHERE adi = ?"));
            s.bagla(k.kullanici).calistir();
            if (s.sonraki()) {
                saticino = s.deger(0);
            } else {
                Sorgu e(*this, QStringLiteral("INSERT INTO saticilar(adi, mail) VALUES(?, ?)"));
                e.bagla(k.kullanici).bagla(k.mail).calistir();
                // The new seller's key becomes the device's saticino.
                saticino = e.sonId();
            }
        }
        // An upsert keyed by bilgisayarid: a known device is overwritten in full, including a
        // newly hashed password.
        Sorgu s(*this, QStringLiteral(
                           "INSERT INTO cihazlar(bilgisayarid, adi, sifre, mail, aktif, tip, carino, "
                           "saticino) VALUES(?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(bilgisayarid) DO "
                           "UPDATE SET adi = excluded.adi, sifre = excluded.sifre, mail = "
                           "excluded.mail, aktif = excluded.aktif, tip = excluded.tip, carino = "
                           "excluded.carino, saticino = excluded.saticino"));
        s.bagla(id).bagla(k.kullanici).bagla(sifreOzeti(k.sifre)).bagla(k.mail).bagla(k.aktif ? 1 : 0);
        s.bagla(k.tip).bagla(carino).bagla(saticino).calistir();
    });
}

namespace {

QSqlQuery& hazirSorgu(Magaza& m, const QString& sql)
{
    // db() runs first, so a broken connection is replaced before the cache is searched. Statements
    // are cached by exact SQL text, so every Sorgu with the same text on this thread uses the same
    // QSqlQuery.
    QSqlDatabase d = m.db();
    auto& b = t_baglantilar.baglantilar[m.no()];
    auto it = b.sorgular.find(sql);
    if (it != b.sorgular.end())
        return *it->second;
    auto q = std::make_unique<QSqlQuery>(d);
    if (!q->prepare(sql))
        hata(sql.left(60), q->lastError());
    return *b.sorgular.emplace(sql, std::move(q)).first->second;
}

} // namespace

Sorgu::Sorgu(Magaza& m, const QString& sql) : m_m(m), m_q(hazirSorgu(m, sql))
{
    // While this Sorgu lives, the connection its statement belongs to is not released, even if it
    // is set aside as broken.
    ++t_baglantilar.canliSorgu;
}

qint64 Sorgu::sonId() const
{
    // SQLite reads Qt's last insert id. PostgreSQL asks lastval(), the last sequence value of this
    // connection.
    if (!m_m.pg())
        return m_q.lastInsertId().toLongLong();
    QSqlQuery q(m_m.db());
    if (!q.exec(QStringLiteral("SELECT lastval()")) || !q.next())
        hata(QStringLiteral("lastval"), q.lastError());
    return q.value(0).toLongLong();
}

Sorgu::~Sorgu()
{
    --t_baglantilar.canliSorgu;
    // finish ends the active result so the cached statement can run again.
    m_q.finish();
}

Sorgu& Sorgu::bagla(const QVariant& v)
{
    // A null text is stored as an empty one; only an invalid QVariant is NULL.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        m_q.bindValue(m_sira++, QStringLiteral(""));
    else
        m_q.bindValue(m_sira++, v);
    return *this;
}

Sorgu& Sorgu::calistir()
{
    // Resetting the position before exec lets the next use of this cached statement bind from the
    // first place.
    m_sira = 0;
    if (!m_q.exec())
        hata(m_q.lastQuery().left(60), m_q.lastError());
    return *this;
}

// Works without Qt's statements. SQLite compiles on the raw handle; for PostgreSQL only the
// connection and the converted text are kept, and the query runs at the first sonraki.
HamSorgu::HamSorgu(Magaza& m, const char* sql)
{
    if (m.pg()) {
        m_pgc = pg::baglanti(m.db());
        // ?N becomes PostgreSQL's own $N.
        static const QRegularExpression yer(QStringLiteral("\\?(\\d+)"));
        // "a = ?1 AND b = ?2" becomes "a = $1 AND b = $2"; a bare "?" is left unchanged.
        m_pgSql = QString::fromUtf8(sql).replace(yer, QStringLiteral("$\\1")).toUtf8();
        return;
    }
    m_db = m.ham();
    if (sqlite3_prepare_v2(m_db, sql, -1, &m_st, nullptr) != SQLITE_OK) {
        const QString e = QString::fromUtf8(sqlite3_errmsg(m_db));
        // SQLite accepts a null statement here, which prepare leaves when it fails.
        sqlite3_finalize(m_st);
        throw pel::Error(QStringLiteral("Veri deposu hatası (%1): %2").arg(QString::fromUtf8(sql).left(60), e),
                         QStringLiteral("EDatabaseError"));
    }
}

HamSorgu::~HamSorgu()
{
    if (m_pgr)
        pg::sonucBirak(m_pgr);
    sqlite3_finalize(m_st);
}

HamSorgu& HamSorgu::bagla(int i, qint64 v)
{
    // PostgreSQL parameters are sent as text, the number as its decimal digits.
    if (m_pgc)
        return bagla(i, QByteArray::number(v));
    sqlite3_bind_int64(m_st, i, v);
    return *this;
}

HamSorgu& HamSorgu::bagla(int i, const QByteArray& utf8)
{
    if (m_pgc) {
        // Parameter i, counted from 1, goes at index i - 1, and the list grows to fit; i below 1
        // is ignored, and a null value becomes empty text.
        if (i >= 1) {
            if (m_pgDegerler.size() < size_t(i))
                m_pgDegerler.resize(size_t(i));
            m_pgDegerler[size_t(i - 1)] = utf8.isNull() ? QByteArray("") : utf8;
        }
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so utf8 may go away after the call.
    sqlite3_bind_text(m_st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

bool HamSorgu::sonraki()
{
    if (m_pgc) {
        if (!m_pgr) {
            // The query runs once, at the first call, and later calls step through the rows it
            // returned.
            m_pgr = pg::calistir(m_pgc, m_pgSql, m_pgDegerler);
            m_pgSatirlar = pg::satirSayisi(m_pgr);
            m_pgSatir = -1;
        }
        return ++m_pgSatir < m_pgSatirlar;
    }
    const int r = sqlite3_step(m_st);
    if (r == SQLITE_ROW)
        return true;
    if (r == SQLITE_DONE)
        return false;
    // Any result other than a row or done throws with SQLite's message.
    throw pel::Error(QStringLiteral("Veri deposu hatası: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))),
                     QStringLiteral("EDatabaseError"));
}

void HamSorgu::sifirla()
{
    // Freeing the result makes the next sonraki run the query again with the values bound by then.
    // SQLite's reset keeps its bindings.
    if (m_pgc) {
        if (m_pgr)
            pg::sonucBirak(m_pgr);
        m_pgr = nullptr;
        return;
    }
    sqlite3_reset(m_st);
}

bool HamSorgu::pgBos(int i) const
{
    // These getters read the current row, which exists only after sonraki returned true.
    return pg::bosMu(m_pgr, m_pgSatir, i);
}

qint64 HamSorgu::pgTamsayi(int i) const
{
    return pg::tamsayi(m_pgr, m_pgSatir, i);
}

double HamSorgu::pgSayi(int i) const
{
    return pg::sayi(m_pgr, m_pgSatir, i);
}

const char* HamSorgu::pgUtf8(int i, int& boy) const
{
    return pg::metin(m_pgr, m_pgSatir, i, boy);
}

// Runs one statement without the cache; a failure throws a store error naming at most 60
// characters of the SQL.
void calistir(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        hata(sql.trimmed().left(60), q.lastError());
}

} // namespace pelsrv
