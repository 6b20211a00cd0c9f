#include "stokarama.h"

#include "magaza.h"
#include "postgresql.h"

#include "platform/error.h"

#include <QScopeGuard>

#include <algorithm>
#include <string_view>

namespace pelsrv {

namespace {

// Letters (code points) of a word: the index holds runs of three.
int harfSayisi(const QString& k)
{
    int n = 0;
    for (QChar c : k)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

// A word as one FTS5 phrase: the whole text in double quotes.
QString ifade(const QString& k)
{
    QString s = k;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// Reads this store's search version and folded texts in one read.
std::shared_ptr<const AramaBellegi::Metinler> yukle(Magaza& mg)
{
    auto m = std::make_shared<AramaBellegi::Metinler>();
    OkumaIslemi okuma(mg);
    {
        HamSorgu s(mg, "SELECT n FROM stokara_surum");
        m->surum = s.sonraki() ? s.tamsayi(0) : 0;
    }
    {
        HamSorgu s(mg, "SELECT count(*), coalesce(sum(length(katla)), 0) FROM stokara");
        if (s.sonraki()) {
            m->no.reserve(size_t(s.tamsayi(0)));
            m->bas.reserve(size_t(s.tamsayi(0)) + 1);
            // Letters, not bytes: room grows past this for non-ASCII texts.
            m->metin.reserve(size_t(s.tamsayi(1) + s.tamsayi(0)));
        }
    }
    HamSorgu s(mg, "SELECT stokno, katla FROM stokara ORDER BY stokno");
    while (s.sonraki()) {
        m->no.push_back(s.tamsayi(0));
        m->bas.push_back(uint32_t(m->metin.size()));
        int n = 0;
        const char* p = s.utf8(1, n);
        m->metin.append(p, size_t(n));
        // A separator no folded word holds: a match never spans two texts.
        m->metin += '\n';
        if (m->metin.size() > UINT32_MAX - 1024)
            throw pel::Error(QStringLiteral("Arama metinleri belleğe sığmıyor."), QStringLiteral("EDatabaseError"));
    }
    m->bas.push_back(uint32_t(m->metin.size()));
    return m;
}

qint64 surumOku(Magaza& mg)
{
    HamSorgu s(mg, "SELECT n FROM stokara_surum");
    return s.sonraki() ? s.tamsayi(0) : -1;
}

// Short words only: every text holding all of them, in item order.
std::vector<qint64> bellektenAra(const AramaBellegi::Metinler& m, const QStringList& kelimeler, int sinir)
{
    std::vector<std::string> k;
    for (const QString& w : kelimeler)
        k.push_back(w.toStdString());
    // The longest word leads the scan; the others are checked in its texts.
    std::sort(k.begin(), k.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<qint64> sonuc;
    const std::string_view metin(m.metin);
    const std::string_view ilk(k.front());
    size_t p = 0;
    while (int(sonuc.size()) < sinir) {
        p = metin.find(ilk, p);
        if (p == std::string_view::npos)
            break;
        // The text holding p.
        const size_t i = size_t(std::upper_bound(m.bas.begin(), m.bas.end(), uint32_t(p)) - m.bas.begin()) - 1;
        const std::string_view satir = metin.substr(m.bas[i], m.bas[i + 1] - m.bas[i]);
        bool hepsi = true;
        for (size_t j = 1; j < k.size() && hepsi; ++j)
            hepsi = satir.find(k[j]) != std::string_view::npos;
        if (hepsi)
            sonuc.push_back(m.no[i]);
        p = m.bas[i + 1];
    }
    return sonuc;
}

} // namespace

std::shared_ptr<const AramaBellegi::Metinler> AramaBellegi::metinler(Magaza& m)
{
    const qint64 surum = surumOku(m);
    std::lock_guard<std::mutex> k(m_kilit);
    if (!m_metinler || m_metinler->surum != surum)
        m_metinler = yukle(m);
    return m_metinler;
}

std::vector<qint64> stokAra(Magaza& m, const QStringList& kelimeler, int sinir)
{
    std::vector<qint64> sonuc;
    if (kelimeler.isEmpty() || sinir <= 0)
        return sonuc;
    QStringList uzun, kisa;
    for (const QString& k : kelimeler)
        (harfSayisi(k) >= 3 ? uzun : kisa) << k;
    if (uzun.isEmpty())
        return bellektenAra(*m.aramaBellegi().metinler(m), kisa, sinir);
    if (m.pg())
        return pg::stokAra(m, uzun, kisa, sinir);

    QStringList ifadeler;
    for (const QString& k : uzun)
        ifadeler << ifade(k);
    QByteArray sql;
    if (kisa.isEmpty()) {
        sql = "SELECT rowid FROM stokara_dizin WHERE stokara_dizin MATCH ?1 ORDER BY rowid LIMIT ?2";
    } else {
        sql = "SELECT a.stokno FROM stokara_dizin d JOIN stokara a ON a.stokno = d.rowid "
              "WHERE stokara_dizin MATCH ?1";
        for (int i = 0; i < kisa.size(); ++i)
            sql += " AND instr(a.katla, ?" + QByteArray::number(i + 3) + ") > 0";
        sql += " ORDER BY d.rowid LIMIT ?2";
    }
    HamSorgu s(m, sql.constData());
    s.bagla(1, ifadeler.join(u' ').toUtf8()).bagla(2, sinir);
    for (int i = 0; i < kisa.size(); ++i)
        s.bagla(i + 3, kisa[i].toUtf8());
    while (s.sonraki())
        sonuc.push_back(s.tamsayi(0));
    return sonuc;
}

std::vector<qint64> stokAraTarayarak(Magaza& m, const QStringList& kelimeler, int sinir)
{
    std::vector<qint64> sonuc;
    if (kelimeler.isEmpty())
        return sonuc;
    QByteArray sql = "SELECT stokno FROM stoklar WHERE stokno IN (SELECT stokno FROM stokara WHERE ";
    for (int i = 0; i < kelimeler.size(); ++i)
        sql += (i ? " AND " : "") + QByteArray("instr(katla, ?") + QByteArray::number(i + 2) + ") > 0";
    sql += ") ORDER BY stokno LIMIT ?1";
    HamSorgu s(m, sql.constData());
    s.bagla(1, sinir);
    for (int i = 0; i < kelimeler.size(); ++i)
        s.bagla(i + 2, kelimeler[i].toUtf8());
    while (s.sonraki())
        sonuc.push_back(s.tamsayi(0));
    return sonuc;
}

} // namespace pelsrv
