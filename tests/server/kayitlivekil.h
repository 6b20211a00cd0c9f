#pragma once
// Test support: a proxy in front of the reference server that keeps every
// request it forwards (session and request id passed on as sent).

#include "remote/sahtesunucu.h"
#include "server/oturumlar.h"
#include "server/sunucu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace test {

// Sends a request on to the server on loopback `hedefPort` with its session
// and request id; answers the server's answer.
inline SahteCevap ilet(int hedefPort, const SahteIstek& i)
{
    pelsrv::HttpIstemci c(QStringLiteral("127.0.0.1"), hedefPort);
    c.oturumAyarla(pelsrv::pragmaOturumu(i.baslik("Pragma")));
    c.istekKimligi(i.baslik("X-Request-ID"));
    const pelsrv::Cevap r =
        i.yontem == "POST" ? c.post(QString::fromLatin1(i.yol), i.govde) : c.get(QString::fromLatin1(i.yol));
    return SahteCevap{r.durum, r.govde};
}

struct KayitliVekil {
    SahteSunucu sahte;
    explicit KayitliVekil(int hedefPort)
    {
        sahte.setIsleyici([hedefPort](const SahteIstek& i) { return ilet(hedefPort, i); });
        sahte.baslat();
    }
    // The requests of one method, in the order sent.
    QList<SahteIstek> istekler(const char* metot) const
    {
        QList<SahteIstek> l;
        for (const SahteIstek& i : sahte.metotIstekleri())
            if (i.metot() == metot)
                l << i;
        return l;
    }
    // The "_parameters" of every call of one method, as sent.
    QList<QJsonArray> parametreler(const char* metot) const
    {
        QList<QJsonArray> l;
        for (const SahteIstek& i : istekler(metot))
            l << QJsonDocument::fromJson(i.govde).object().value(QStringLiteral("_parameters")).toArray();
        return l;
    }
};

} // namespace test
