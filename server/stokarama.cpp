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

void ucluleriSay(AramaBellegi::Metinler& m);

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
    ucluleriSay(*m);
    return m;
}

qint64 surumOku(Magaza& mg)
{
    HamSorgu s(mg, "SELECT n FROM stokara_surum");
    return s.sonraki() ? s.tamsayi(0) : -1;
}

// The text of item i in the block, without its separator.
std::string_view satirMetni(const AramaBellegi::Metinler& m, size_t i)
{
    return std::string_view(m.metin).substr(m.bas[i], m.bas[i + 1] - m.bas[i] - 1);
}

// Whether the text holds every word from the `ilk`th on.
bool hepsiVar(std::string_view satir, const std::vector<std::string>& k, size_t ilk = 0)
{
    for (size_t i = ilk; i < k.size(); ++i)
        if (satir.find(k[i]) == std::string_view::npos)
            return false;
    return true;
}

// Every text holding all the words, in item order, by scanning the block.
std::vector<qint64> bellektenAra(const AramaBellegi::Metinler& m, std::vector<std::string> k, int sinir)
{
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
        if (hepsiVar(satirMetni(m, i), k, 1))
            sonuc.push_back(m.no[i]);
        p = m.bas[i + 1];
    }
    return sonuc;
}

uint64_t ucluAnahtari(std::string_view u)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : u) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Starts of the code points of a UTF-8 text, and its end.
void harfBaslari(std::string_view s, std::vector<uint32_t>& b)
{
    b.clear();
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            b.push_back(uint32_t(i));
    b.push_back(uint32_t(s.size()));
}

// Counts the trigrams (runs of three code points, as the index holds them)
// of about two million bytes of the texts, spread over all of them.
void ucluleriSay(AramaBellegi::Metinler& m)
{
    const size_t n = m.no.size();
    if (n == 0)
        return;
    const size_t adim = std::max<size_t>(1, m.metin.size() / 2000000);
    std::vector<uint32_t> b;
    size_t ornek = 0;
    m.ucluSayisi.reserve(8192);
    for (size_t i = 0; i < n; ++i) {
        // A spread sample: item numbers (and the barcodes made of them) run
        // in steps that an even stride would follow.
        if (adim > 1 && ((uint64_t(i) * 0x9E3779B97F4A7C15ull) >> 40) % adim != 0)
            continue;
        ++ornek;
        const std::string_view t = satirMetni(m, i);
        harfBaslari(t, b);
        for (size_t j = 0; j + 3 < b.size(); ++j)
            ++m.ucluSayisi[ucluAnahtari(t.substr(b[j], b[j + 3] - b[j]))];
    }
    m.ornekCarpani = ornek ? double(n) / double(ornek) : 1.0;
}

// The trigrams to ask the index for: the rarest one, then the next rarest
// (sharing at most one letter with one already taken from the same word)
// while reading its
// items costs less than checking the items it is expected to rule out.
// Empty when the words are all short or even the rarest trigram is in a
// good part of the items: the texts are then scanned.
std::vector<std::string> ucluSec(const AramaBellegi::Metinler& m, const std::vector<std::string>& k)
{
    struct Aday {
        std::string_view uclu;
        double tahmin;
        size_t kelime;
        size_t bas;
    };
    const double n = double(m.no.size());
    std::vector<Aday> adaylar;
    std::vector<uint32_t> b;
    for (size_t w = 0; w < k.size(); ++w) {
        const std::string_view s(k[w]);
        harfBaslari(s, b);
        for (size_t j = 0; j + 3 < b.size(); ++j) {
            const std::string_view u = s.substr(b[j], b[j + 3] - b[j]);
            const auto it = m.ucluSayisi.find(ucluAnahtari(u));
            const double t = it == m.ucluSayisi.end() ? 0.0 : std::min(n, it->second * m.ornekCarpani);
            adaylar.push_back({u, t, w, j});
        }
    }
    std::vector<std::string> secilen;
    if (adaylar.empty())
        return secilen;
    std::stable_sort(adaylar.begin(), adaylar.end(), [](const Aday& a, const Aday& c) { return a.tahmin < c.tahmin; });
    if (adaylar.front().tahmin > n / 3)
        return secilen;
    // Reading one item of a trigram against checking one item's text.
    constexpr double kDenetimOrani = 15;
    constexpr size_t kEnCok = 4;
    std::vector<const Aday*> alinan;
    double kalan = n;
    for (const Aday& a : adaylar) {
        if (alinan.size() >= kEnCok)
            break;
        bool gec = false;
        for (const Aday* x : alinan)
            gec = gec || x->uclu == a.uclu || (x->kelime == a.kelime && a.bas < x->bas + 2 && x->bas < a.bas + 2);
        if (gec)
            continue;
        const double oran = n > 0 ? a.tahmin / n : 0;
        if (!alinan.empty() && a.tahmin >= kDenetimOrani * kalan * (1 - oran))
            break;
        alinan.push_back(&a);
        kalan = alinan.size() == 1 ? a.tahmin : kalan * oran;
    }
    for (const Aday* a : alinan)
        secilen.emplace_back(a->uclu);
    return secilen;
}

// The way through the index alone: each long word as a phrase, short words
// checked with instr. Used when the texts in memory miss an item the index
// holds.
std::vector<qint64> dizindenAra(Magaza& m, const QStringList& kelimeler, int sinir)
{
    std::vector<qint64> sonuc;
    QStringList uzun, kisa;
    for (const QString& k : kelimeler)
        (harfSayisi(k) >= 3 ? uzun : kisa) << k;
    QStringList ifadeler;
    for (const QString& k : uzun)
        ifadeler << ifade(k);
    QByteArray sql = "SELECT a.stokno FROM stokara_dizin d JOIN stokara a ON a.stokno = d.rowid "
                     "WHERE stokara_dizin MATCH ?1";
    for (int i = 0; i < kisa.size(); ++i)
        sql += " AND instr(a.katla, ?" + QByteArray::number(i + 3) + ") > 0";
    sql += " ORDER BY d.rowid LIMIT ?2";
    HamSorgu s(m, sql.constData());
    s.bagla(1, ifadeler.join(u' ').toUtf8()).bagla(2, sinir);
    for (int i = 0; i < kisa.size(); ++i)
        s.bagla(i + 3, kisa[i].toUtf8());
    while (s.sonraki())
        sonuc.push_back(s.tamsayi(0));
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
    std::vector<std::string> k;
    for (const QString& w : kelimeler)
        k.push_back(w.toStdString());
    const OkumaIslemi okuma(m);
    if (m.pg()) {
        // The trigram index answers every word of three letters or more;
        // only short words alone need the texts in memory.
        QStringList uzun, kisa;
        for (const QString& w : kelimeler)
            (harfSayisi(w) >= 3 ? uzun : kisa) << w;
        if (!uzun.isEmpty())
            return pg::stokAra(m, uzun, kisa, sinir);
        return bellektenAra(*m.aramaBellegi().metinler(m), std::move(k), sinir);
    }
    const std::shared_ptr<const AramaBellegi::Metinler> bellek = m.aramaBellegi().metinler(m);
    const std::vector<std::string> uclular = ucluSec(*bellek, k);
    if (uclular.empty())
        return bellektenAra(*bellek, std::move(k), sinir);

    QStringList ifadeler;
    for (const std::string& u : uclular)
        ifadeler << ifade(QString::fromStdString(u));
    HamSorgu s(m, "SELECT rowid FROM stokara_dizin WHERE stokara_dizin MATCH ?1 ORDER BY rowid");
    s.bagla(1, ifadeler.join(u' ').toUtf8());
    // The longest words rule out the most: they are looked up first.
    std::stable_sort(k.begin(), k.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const std::vector<qint64>& no = bellek->no;
    size_t bas = 0;
    while (int(sonuc.size()) < sinir && s.sonraki()) {
        const qint64 r = s.tamsayi(0);
        // Item numbers mostly run without gaps: the number's own place is
        // tried first, then the places after the last hit.
        size_t i = no.empty() ? 0 : size_t(r - no.front());
        if (r < (no.empty() ? 0 : no.front()) || i >= no.size() || no[i] != r || i < bas) {
            size_t adim = 1, son = bas;
            while (son < no.size() && no[son] < r) {
                bas = son + 1;
                son += adim;
                adim *= 2;
            }
            i = size_t(std::lower_bound(no.begin() + qsizetype(bas), no.begin() + qsizetype(std::min(son + 1, no.size())), r) -
                       no.begin());
        }
        if (i >= no.size() || no[i] != r)
            return dizindenAra(m, kelimeler, sinir);
        bas = i + 1;
        if (hepsiVar(satirMetni(*bellek, i), k))
            sonuc.push_back(r);
    }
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
