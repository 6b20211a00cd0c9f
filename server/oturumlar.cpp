#include "oturumlar.h"

#include "remote/wire/wire.h"

#include <sodium.h>

#include <algorithm>

namespace pelsrv {

QByteArray Oturumlar::ac(const QString& cihaz)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium");
    unsigned char r[16];
    randombytes_buf(r, sizeof r);
    auto o = std::make_shared<Oturum>();
    o->no = QByteArray(reinterpret_cast<const char*>(r), sizeof r).toHex();
    o->cihaz = cihaz;
    o->sonKullanim = Saat::now();

    std::lock_guard k(m_kilit);
    if (m_oturumlar.size() >= m_s.enCokOturum) {
        const auto simdi = Saat::now();
        std::erase_if(m_oturumlar, [&](const auto& p) { return simdi - p.second->sonKullanim > m_s.omur; });
    }
    if (m_oturumlar.size() >= m_s.enCokOturum) {
        auto eski = std::min_element(m_oturumlar.begin(), m_oturumlar.end(), [](const auto& a, const auto& b) {
            return a.second->sonKullanim < b.second->sonKullanim;
        });
        m_oturumlar.erase(eski);
    }
    m_oturumlar[o->no] = o;
    return o->no;
}

std::shared_ptr<Oturumlar::Oturum> Oturumlar::bul(const QByteArray& no)
{
    std::lock_guard k(m_kilit);
    auto it = m_oturumlar.find(no);
    if (it == m_oturumlar.end())
        return nullptr;
    const auto simdi = Saat::now();
    if (simdi - it->second->sonKullanim > m_s.omur) {
        m_oturumlar.erase(it);
        return nullptr;
    }
    it->second->sonKullanim = simdi;
    return it->second;
}

Cevap Oturumlar::birKez(Oturum& o, const QByteArray& istekNo, const QString& metot,
                        const std::function<Cevap()>& calis)
{
    std::shared_ptr<Oturum::Kayit> kayit;
    {
        std::unique_lock k(o.kilit);
        auto it = o.kayitlar.find(istekNo);
        if (it != o.kayitlar.end()) {
            std::shared_ptr<Oturum::Kayit> ilk = it->second;
            if (ilk->metot != metot) {
                Cevap c;
                c.durum = 409;
                c.govde = pel::wire::errorBody(QStringLiteral("Bu istek kimliği başka bir çağrıda kullanıldı."));
                return c;
            }
            o.bitti.wait(k, [&] { return ilk->bitti; });
            return ilk->cevap;
        }
        // Forget the oldest finished answers past the count or the age limit.
        const auto simdi = Saat::now();
        while (!o.sira.empty()) {
            auto eski = o.kayitlar.find(o.sira.front());
            const bool at = eski == o.kayitlar.end() ||
                            (eski->second->bitti && (o.sira.size() >= m_s.enCokIstek ||
                                                     simdi - eski->second->zaman > m_s.istekOmru));
            if (!at)
                break;
            if (eski != o.kayitlar.end())
                o.kayitlar.erase(eski);
            o.sira.pop_front();
        }
        kayit = std::make_shared<Oturum::Kayit>();
        kayit->metot = metot;
        kayit->zaman = simdi;
        o.kayitlar.emplace(istekNo, kayit);
        o.sira.push_back(istekNo);
    }
    Cevap c;
    try {
        c = calis();
    } catch (...) {
        c.durum = 500;
        c.govde = pel::wire::errorBody(QStringLiteral("Sunucu hatası."));
    }
    {
        std::lock_guard k(o.kilit);
        kayit->cevap = c;
        kayit->bitti = true;
        kayit->zaman = Saat::now();
    }
    o.bitti.notify_all();
    return c;
}

void Oturumlar::denemeleriTemizle(std::deque<Saat::time_point>& d, Saat::time_point simdi) const
{
    while (!d.empty() && simdi - d.front() > m_s.denemePenceresi)
        d.pop_front();
}

QString Oturumlar::girisEngeli(const QString& cihaz, const QString& adres)
{
    std::lock_guard k(m_denemeKilit);
    const auto simdi = Saat::now();
    auto bak = [&](const QString& anahtar, int sinir) -> qint64 {
        auto it = m_denemeler.find(anahtar);
        if (it == m_denemeler.end())
            return 0;
        denemeleriTemizle(it->second, simdi);
        if (int(it->second.size()) < sinir)
            return 0;
        const auto kalan = m_s.denemePenceresi - (simdi - it->second.front());
        return std::max<qint64>(1, std::chrono::ceil<std::chrono::minutes>(kalan).count());
    };
    const qint64 dakika = std::max(bak(QStringLiteral("c:") + cihaz, m_s.cihazDenemesi),
                                   bak(QStringLiteral("a:") + adres, m_s.adresDenemesi));
    if (dakika == 0)
        return {};
    return QStringLiteral("Çok fazla hatalı giriş denemesi yapıldı. Lütfen %1 dakika sonra tekrar deneyiniz.")
        .arg(dakika);
}

void Oturumlar::girisBasarisiz(const QString& cihaz, const QString& adres)
{
    std::lock_guard k(m_denemeKilit);
    const auto simdi = Saat::now();
    if (m_denemeler.size() > 100000) {
        for (auto& [_, d] : m_denemeler)
            denemeleriTemizle(d, simdi);
        std::erase_if(m_denemeler, [](const auto& p) { return p.second.empty(); });
    }
    for (const QString& anahtar : {QStringLiteral("c:") + cihaz, QStringLiteral("a:") + adres}) {
        auto& d = m_denemeler[anahtar];
        denemeleriTemizle(d, simdi);
        d.push_back(simdi);
        if (d.size() > 1000)
            d.pop_front();
    }
}

void Oturumlar::girisBasarili(const QString& cihaz)
{
    std::lock_guard k(m_denemeKilit);
    m_denemeler.erase(QStringLiteral("c:") + cihaz);
}

} // namespace pelsrv
