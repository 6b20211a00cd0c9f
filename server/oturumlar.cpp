/*
 * Keeps login sessions, replayable answers to requests and failed-login counts in the store behind
 * Magaza, through its queries and transactions. Sessions get random 32-character hex ids, expire a
 * set time after last use, and the least recently used are evicted when the count limit is
 * reached. birKez claims a request id inside a transaction, runs the call under a savepoint and
 * stores its answer there, so repeats either replay that answer or wait for it. An atomic
 * timestamp shared by ac, bul, girisBasarisiz and the sweep lets at most one sweep per interval
 * delete expired sessions, answers and login attempts.
 */
#include "oturumlar.h"

#include "httpcekirdek.h"
#include "magaza.h"

#include "remote/wire/wire.h"

#include <QDateTime>

#include <sodium.h>

#include <algorithm>
#include <thread>

namespace pelsrv {

namespace {

// Expired rows are deleted at most this often by one process.
constexpr qint64 kSupurmeAraligiMs = 60000;

// Wall-clock milliseconds, used for every time kept in the store; birKez measures its own wait
// deadline on the steady clock instead.
qint64 simdiMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Returns twice as many hex characters as bytes, with the byte count capped at 32; the 16 bytes
// asked for by callers give the 32 characters that bul checks for.
QString rastgeleHex(size_t bayt)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium");
    unsigned char r[32];
    bayt = std::min(bayt, sizeof r);
    randombytes_buf(r, bayt);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(r), qsizetype(bayt)).toHex());
}

// The body comes from the wire error format and no headers are set.
Cevap hataCevabi(int durum, const QString& metin)
{
    Cevap c;
    c.durum = durum;
    c.govde = pel::wire::errorBody(metin);
    return c;
}

// A remembered answer as the store keeps it: headers one "name: value" a
// line, the body as its UTF-8 text (govdekodu 0) or, when it is not such a
// text, in base64 (govdekodu 1).
struct IstekSatiri {
    QString metot;
    QString sahip;     // the run that owns the row
    qint64 baslangic = 0;
    qint64 bitis = 0;  // 0: still running
    int durum = 0;
    QString basliklar;
    QString govde;
    int govdekodu = 0;

    // A body with a NUL or bytes that do not survive a UTF-8 round trip is kept in base64. For
    // example, a lone byte 0xFF decodes to a replacement character, re-encodes differently and so
    // switches govdekodu to 1.
    void sakla(const Cevap& c)
    {
        durum = c.durum;
        QByteArray b;
        for (const auto& [ad, deger] : c.basliklar)
            b += ad + ": " + deger + '\n';
        basliklar = QString::fromUtf8(b);
        govde = QString::fromUtf8(c.govde);
        govdekodu = 0;
        if (c.govde.contains('\0') || govde.toUtf8() != c.govde) {
            govde = QString::fromLatin1(c.govde.toBase64());
            govdekodu = 1;
        }
    }

    // Lines without ": " after a non-empty name are skipped, which also drops the empty piece
    // after the final newline.
    Cevap cevap() const
    {
        Cevap c;
        c.durum = durum;
        c.govde = govdekodu == 1 ? QByteArray::fromBase64(govde.toLatin1()) : govde.toUtf8();
        for (const QByteArray& satir : basliklar.toUtf8().split('\n')) {
            const qsizetype iki = satir.indexOf(": ");
            if (iki > 0)
                c.basliklar.emplace_back(satir.left(iki), satir.mid(iki + 2));
        }
        return c;
    }
};

} // namespace

Oturumlar::Oturumlar(Magaza& magaza, OturumSinirlari s) : m_m(magaza), m_s(s) {}

// The slack allowed between the stored and true last use. For example, a tazeleme of 60000 and an
// omur of 86400000 give min(60000, 864000) = 60000.
qint64 Oturumlar::toleransMs() const
{
    return std::min<qint64>(m_s.tazeleme.count(), m_s.omur.count() / 100);
}

// Inside a transaction: the session and its remembered answers go.
void Oturumlar::oturumuSil(const QString& no)
{
    // Answers are deleted before their session row so no answer is left pointing at a missing
    // session.
    Sorgu c(m_m, QStringLiteral("DELETE FROM istekcevaplari WHERE oturumno = ?"));
    c.bagla(no).calistir();
    Sorgu o(m_m, QStringLiteral("DELETE FROM oturumlar WHERE oturumno = ?"));
    o.bagla(no).calistir();
}

// Inside a transaction: sessions unused since `sinir` go with their answers.
void Oturumlar::suresiDolanlariSil(qint64 sinir)
{
    Sorgu c(m_m, QStringLiteral("DELETE FROM istekcevaplari WHERE oturumno IN "
                                "(SELECT oturumno FROM oturumlar WHERE sonkullanim < ?)"));
    c.bagla(sinir).calistir();
    Sorgu o(m_m, QStringLiteral("DELETE FROM oturumlar WHERE sonkullanim < ?"));
    o.bagla(sinir).calistir();
}

// compare_exchange lets only one thread claim each interval, and a thread that loses the race
// returns without sweeping. The timestamp moves before the sweep runs, so a failed sweep is not
// retried until the next interval. Store errors are logged, not thrown, so callers carry on.
void Oturumlar::gerekirseSupur(qint64 simdi)
{
    qint64 son = m_sonSupurme.load();
    if (simdi - son < kSupurmeAraligiMs || !m_sonSupurme.compare_exchange_strong(son, simdi))
        return;
    try {
        m_m.islem([&] {
            // The cutoff adds the tolerance because a stored last use may lag the true one by up
            // to that much.
            suresiDolanlariSil(simdi - m_s.omur.count() - toleransMs());
            Sorgu c(m_m, QStringLiteral("DELETE FROM istekcevaplari WHERE (bitis > 0 AND bitis < ?) OR "
                                        "(bitis = 0 AND baslangic < ?)"));
            // Finished answers go istekOmru after they finish. Unfinished ones get istekBeklemesi
            // more, so a call that is still waiting is not swept under a live runner.
            c.bagla(simdi - m_s.istekOmru.count())
                .bagla(simdi - m_s.istekOmru.count() - m_s.istekBeklemesi.count())
                .calistir();
            Sorgu g(m_m, QStringLiteral("DELETE FROM girisdenemeleri WHERE zaman < ?"));
            g.bagla(simdi - m_s.denemePenceresi.count()).calistir();
        });
    } catch (const pel::Error& e) {
        gunlugeYaz(QStringLiteral("Eski oturumlar silinemedi: %1").arg(e.text()));
    }
}

QByteArray Oturumlar::ac(const QString& cihaz)
{
    // The id is made before the transaction, and it is returned only if the transaction commits.
    const QString no = rastgeleHex(16);
    const qint64 simdi = simdiMs();
    gerekirseSupur(simdi);
    m_m.islem([&] {
        auto say = [&] {
            Sorgu s(m_m, QStringLiteral("SELECT COUNT(*) FROM oturumlar"));
            s.calistir();
            return s.sonraki() ? s.tamsayi(0) : 0;
        };
        qint64 n = say();
        // Expired sessions are dropped first, so live ones are evicted only when that is not
        // enough.
        if (n >= qint64(m_s.enCokOturum)) {
            suresiDolanlariSil(simdi - m_s.omur.count() - toleransMs());
            n = say();
        }
        if (n >= qint64(m_s.enCokOturum)) {
            // The sessions used longest ago make room.
            QStringList eskiler;
            {
                Sorgu s(m_m, QStringLiteral("SELECT oturumno FROM oturumlar ORDER BY sonkullanim, oturumno LIMIT ?"));
                // With an enCokOturum of 100 and n at 102, three rows go and the insert brings the
                // count back to 100. oturumno breaks ties so the choice is deterministic.
                s.bagla(n - qint64(m_s.enCokOturum) + 1).calistir();
                while (s.sonraki())
                    eskiler << s.metin(0);
            }
            for (const QString& e : eskiler)
                oturumuSil(e);
        }
        Sorgu e(m_m, QStringLiteral("INSERT INTO oturumlar(oturumno, cihaz, sonkullanim) VALUES(?, ?, ?)"));
        e.bagla(no).bagla(cihaz).bagla(simdi).calistir();
    });
    return no.toLatin1();
}

std::optional<Oturumlar::Oturum> Oturumlar::bul(const QByteArray& no)
{
    // Anything not shaped like an id from ac is refused without a query.
    if (no.size() != 32)
        return std::nullopt;
    const qint64 simdi = simdiMs();
    gerekirseSupur(simdi);
    const QString anahtar = QString::fromLatin1(no);
    Oturum o;
    qint64 son = 0;
    {
        Sorgu s(m_m, QStringLiteral("SELECT cihaz, sonkullanim FROM oturumlar WHERE oturumno = ?"));
        s.bagla(anahtar).calistir();
        if (!s.sonraki())
            return std::nullopt;
        o.no = no;
        o.cihaz = s.metin(0);
        son = s.tamsayi(1);
    }
    // The stored last use may lag the true one by the tolerance.
    const qint64 tolerans = toleransMs();
    // Expiry uses the same omur plus tolerance as the sweep, so a row the sweep would keep is not
    // refused here.
    if (simdi - son > m_s.omur.count() + tolerans) {
        m_m.islem([&] { oturumuSil(anahtar); });
        return std::nullopt;
    }
    // The row is written only once the lag passes the tolerance, which limits writes. The
    // `sonkullanim < ?` condition stops an older time from overwriting a newer one written by a
    // parallel request.
    if (simdi - son > tolerans) {
        Sorgu u(m_m, QStringLiteral("UPDATE oturumlar SET sonkullanim = ? WHERE oturumno = ? AND sonkullanim < ?"));
        u.bagla(simdi).bagla(anahtar).bagla(simdi).calistir();
    }
    return o;
}

// Runs calis at most once for each session and request id while the answer is remembered, and
// returns the same answer to repeats.
Cevap Oturumlar::birKez(const Oturum& o, const QByteArray& istekNo, const QString& metot,
                        const std::function<Cevap()>& calis)
{
    const QString oturum = QString::fromLatin1(o.no);
    const QString istek = QString::fromLatin1(istekNo);
    // Marks this caller's claim. Every later update matches on it, so a caller whose claim was
    // taken over writes nothing.
    const QString sahip = rastgeleHex(16);
    const auto sonSinir = std::chrono::steady_clock::now() + m_s.istekBeklemesi;

    auto oku = [&]() -> std::optional<IstekSatiri> {
        Sorgu s(m_m, QStringLiteral("SELECT metot, sahip, baslangic, bitis, durum, basliklar, govde, govdekodu "
                                    "FROM istekcevaplari WHERE oturumno = ? AND istekno = ?"));
        s.bagla(oturum).bagla(istek).calistir();
        if (!s.sonraki())
            return std::nullopt;
        IstekSatiri r;
        r.metot = s.metin(0);
        r.sahip = s.metin(1);
        r.baslangic = s.tamsayi(2);
        r.bitis = s.tamsayi(3);
        r.durum = int(s.tamsayi(4));
        r.basliklar = s.metin(5);
        r.govde = s.metin(6);
        r.govdekodu = int(s.tamsayi(7));
        return r;
    };
    enum class Hal { Yok, Yeniden, Catisma, Hazir, Suruyor };
    // Yeniden: a forgotten answer, or a first call whose runner is gone.
    auto hali = [&](const std::optional<IstekSatiri>& r, qint64 simdi) {
        if (!r)
            return Hal::Yok;
        if (r->bitis > 0 && simdi - r->bitis > m_s.istekOmru.count())
            return Hal::Yeniden;
        if (r->metot != metot)
            return Hal::Catisma;
        if (r->bitis > 0)
            return Hal::Hazir;
        // An unfinished row older than istekBeklemesi is treated as abandoned and may be taken
        // over.
        return simdi - r->baslangic > m_s.istekBeklemesi.count() ? Hal::Yeniden : Hal::Suruyor;
    };

    // The call and its answer go into the store in the transaction that
    // claimed the id: a repeat waits for both or sees neither, even when
    // this process ends in between.
    Cevap c;
    auto calistirVeSakla = [&] {
        QSqlDatabase d = m_m.db();
        // The savepoint needs the claiming transaction that is already open, so this lambda must
        // only run inside m_m.islem.
        calistir(d, QStringLiteral("SAVEPOINT cagri"));
        try {
            c = calis();
        } catch (...) {
            c = hataCevabi(500, QStringLiteral("Sunucu hatası."));
        }
        // A failed call leaves nothing of its own behind.
        if (c.durum >= 500)
            calistir(d, QStringLiteral("ROLLBACK TO SAVEPOINT cagri"));
        calistir(d, QStringLiteral("RELEASE SAVEPOINT cagri"));
        IstekSatiri k;
        k.sakla(c);
        Sorgu u(m_m, QStringLiteral("UPDATE istekcevaplari SET bitis = ?, durum = ?, basliklar = ?, govde = ?, "
                                    "govdekodu = ? WHERE oturumno = ? AND istekno = ? AND sahip = ?"));
        // The stored time is kept at least 1 because a bitis of 0 means the call is still running.
        u.bagla(std::max<qint64>(simdiMs(), 1)).bagla(k.durum).bagla(k.basliklar).bagla(k.govde).bagla(k.govdekodu);
        u.bagla(oturum).bagla(istek).bagla(sahip).calistir();
    };

    auto bekleme = std::chrono::milliseconds(5);
    for (;;) {
        bool calistir = false;
        std::optional<IstekSatiri> r;
        Hal h = Hal::Yok;
        m_m.islem([&] {
            const qint64 simdi = simdiMs();
            // A per-session counter that increases with each claim and is used to cap how many
            // answers are remembered.
            qint64 sira = 1;
            {
                Sorgu s(m_m, QStringLiteral("SELECT COALESCE(MAX(sira), 0) + 1 FROM istekcevaplari "
                                            "WHERE oturumno = ?"));
                s.bagla(oturum).calistir();
                if (s.sonraki())
                    sira = s.tamsayi(0);
            }
            {
                Sorgu e(m_m, QStringLiteral("INSERT INTO istekcevaplari(oturumno, istekno, metot, sira, sahip, "
                                            "baslangic) VALUES(?, ?, ?, ?, ?, ?) "
                                            "ON CONFLICT (oturumno, istekno) DO NOTHING"));
                e.bagla(oturum).bagla(istek).bagla(metot).bagla(sira).bagla(sahip).bagla(simdi).calistir();
                // One affected row means this caller created the claim. Zero means a row for this
                // id already existed.
                calistir = e.etkilenen() == 1;
            }
            if (calistir) {
                // The oldest finished answers past the count are forgotten.
                Sorgu a(m_m, QStringLiteral("DELETE FROM istekcevaplari WHERE oturumno = ? AND sira <= ? "
                                            "AND bitis > 0"));
                // With an enCokIstek of 50 and a sira of 120, finished rows with sira up to 70 go.
                // Unfinished rows stay whatever their number.
                a.bagla(oturum).bagla(sira - qint64(m_s.enCokIstek)).calistir();
                calistirVeSakla();
                return;
            }
            r = oku();
            h = hali(r, simdi);
            // The takeover matches the old owner, so when two callers race only one update
            // succeeds. The loser sees Yeniden again and loops back to try to claim.
            if (h == Hal::Yeniden) {
                Sorgu u(m_m, QStringLiteral("UPDATE istekcevaplari SET metot = ?, sira = ?, sahip = ?, baslangic = ?, "
                                            "bitis = 0, durum = 0, basliklar = '', govde = '', govdekodu = 0 "
                                            "WHERE oturumno = ? AND istekno = ? AND sahip = ?"));
                u.bagla(metot).bagla(sira).bagla(sahip).bagla(simdi).bagla(oturum).bagla(istek).bagla(r->sahip);
                u.calistir();
                calistir = u.etkilenen() == 1;
                if (calistir)
                    calistirVeSakla();
            }
        });
        if (calistir)
            return c;
        // The first call's answer, or waiting for it.
        for (;;) {
            if (h == Hal::Catisma)
                return hataCevabi(409, QStringLiteral("Bu istek kimliği başka bir çağrıda kullanıldı."));
            if (h == Hal::Hazir)
                return r->cevap();
            // Yok (the row was swept in between) and Yeniden leave this loop and try to claim
            // again in a new transaction.
            if (h != Hal::Suruyor)
                break;
            // The deadline was fixed on entry, so the total wait, including retries, stays within
            // istekBeklemesi.
            if (std::chrono::steady_clock::now() >= sonSinir)
                return hataCevabi(503, QStringLiteral("Aynı istek kimliğiyle gelen önceki çağrı hâlâ sürüyor. "
                                                      "Lütfen biraz sonra tekrar deneyiniz."));
            // The back-off goes 5, 10, 20, 40, 80 and then 100 ms from there on. Rows are re-read
            // outside any transaction.
            std::this_thread::sleep_for(bekleme);
            bekleme = std::min(bekleme * 2, std::chrono::milliseconds(100));
            r = oku();
            h = hali(r, simdiMs());
        }
    }

}

// Returns an empty string when login is allowed. Otherwise it returns a message giving the minutes
// until the oldest counted attempt leaves the window.
QString Oturumlar::girisEngeli(const QString& cihaz, const QString& adres)
{
    const qint64 simdi = simdiMs();
    const qint64 pencere = m_s.denemePenceresi.count();
    auto bak = [&](const QString& anahtar, int sinir) -> qint64 {
        Sorgu s(m_m, QStringLiteral("SELECT COUNT(*), MIN(zaman) FROM girisdenemeleri "
                                    "WHERE anahtar = ? AND zaman >= ?"));
        s.bagla(anahtar).bagla(simdi - pencere).calistir();
        if (!s.sonraki() || s.tamsayi(0) < sinir)
            return 0;
        // With a window of 900000 and the oldest attempt 300000 ago, kalan is 600000 and the wait
        // is 10 minutes. It rounds up, so 1 ms left still shows 1 minute.
        const qint64 kalan = pencere - (simdi - s.tamsayi(1));
        return std::max<qint64>(1, (kalan + 59999) / 60000);
    };
    // The "c:" and "a:" prefixes keep device and address counts apart, and the longer of the two
    // waits is shown.
    const qint64 dakika = std::max(bak(QStringLiteral("c:") + cihaz, m_s.cihazDenemesi),
                                   bak(QStringLiteral("a:") + adres, m_s.adresDenemesi));
    if (dakika == 0)
        return {};
    return QStringLiteral("Çok fazla hatalı giriş denemesi yapıldı. Lütfen %1 dakika sonra tekrar deneyiniz.")
        .arg(dakika);
}

void Oturumlar::girisBasarisiz(const QString& cihaz, const QString& adres)
{
    const qint64 simdi = simdiMs();
    gerekirseSupur(simdi);
    m_m.islem([&] {
        // Each failure is counted once against the device and once against the address, in one
        // transaction.
        for (const QString& anahtar : {QStringLiteral("c:") + cihaz, QStringLiteral("a:") + adres}) {
            Sorgu e(m_m, QStringLiteral("INSERT INTO girisdenemeleri(anahtar, zaman) VALUES(?, ?)"));
            e.bagla(anahtar).bagla(simdi).calistir();
        }
    });
}

// Only the device's count is cleared. Attempts counted against the address stay until they age out
// of the window.
void Oturumlar::girisBasarili(const QString& cihaz)
{
    Sorgu s(m_m, QStringLiteral("DELETE FROM girisdenemeleri WHERE anahtar = ?"));
    s.bagla(QStringLiteral("c:") + cihaz).calistir();
}

} // namespace pelsrv
