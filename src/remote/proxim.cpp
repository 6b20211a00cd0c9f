/*
 * Client side of the server methods. Each public method packs its inputs into a wire list, posts
 * it through the connection handle, and decodes the answer into a number, text, table, object or
 * stream. Commands are made on first use and cached by name; each records its input and output
 * counts and holds the last result it produced. Pointers returned by a call therefore stay valid
 * until the next call of the same method, or for the client's lifetime when it does not own
 * instances. Returned streams are read through TAkis, and AkisiOku copies one whole, checking it
 * against its announced length.
 */
#include "proxim.h"

#include "wire/wire.h"

#include <cstring>

using pel::wire::ListBuilder;
using pel::wire::ListReader;

// ------------------------------------------------------------ streams

qint64 TAkis::Read(char* hedef, qint64 adet)
{
    // Copies at most adet bytes from the current position. A negative adet, or a position at or
    // past the end, copies nothing. Example: Size 10, position 8, adet 5 copies 2 bytes and leaves
    // the position at 10.
    const qint64 n = std::clamp<qint64>(Size() - m_konum, 0, std::max<qint64>(adet, 0));
    if (n > 0)
        std::memcpy(hedef, m_veri.constData() + m_konum, size_t(n));
    m_konum += n;
    return n;
}

std::optional<QByteArray> AkisiOku(TAkis* akis, qint64 boy)
{
    // A null stream or a length of zero or less gives nullopt before anything is read.
    if (!akis || boy <= 0)
        return std::nullopt;
    QByteArray kopya;
    char blok[kAkisBlogu];
    for (;;) {
        // A short block marks the end, so a stream whose length is an exact multiple of the block
        // size ends with one more, empty read.
        const qint64 n = akis->Read(blok, kAkisBlogu);
        kopya.append(blok, qsizetype(n));
        if (n < kAkisBlogu)
            break;
        // Checked after each full block, so reading stops early once the copy is already longer
        // than announced.
        if (kopya.size() > boy)
            return std::nullopt; // longer than announced
    }
    // Only a non-empty copy of exactly the announced length is returned.
    if (kopya.size() == 0 || kopya.size() != boy)
        return std::nullopt;
    return kopya;
}

void TabloyaKopyala(const pel::TableData* satirlar, pel::LocalTable& tablo)
{
    // With no rows the table is emptied rather than left holding earlier content.
    if (!satirlar) {
        tablo.emptyTable();
        return;
    }
    tablo.replaceContent(*satirlar);
}

// ------------------------------------------------------------ commands

TDSServerMethodCommand::TDSServerMethodCommand(QString metot, int girdi, int cikti, bool sonuc)
    : m_metot(std::move(metot)), m_text(QStringLiteral("TServerMethods1.") + m_metot),
      m_girdi(girdi), m_cikti(cikti), m_sonuc(sonuc)
{
}

// Delegates with instance ownership on, so each command keeps only its latest result.
TServerMethods1Client::TServerMethods1Client(TDBXConnection baglanti)
    : TServerMethods1Client(std::move(baglanti), true)
{
}

TServerMethods1Client::TServerMethods1Client(TDBXConnection baglanti, bool instanceOwner)
    : m_baglanti(std::move(baglanti)), m_instanceOwner(instanceOwner)
{
    // A null handle is refused here, with the transport error kind, so later calls can use
    // m_baglanti without checking it.
    if (!m_baglanti)
        throw pel::Error(QStringLiteral("Sunucu bağlantısı açık değil"), kBaglantiHatasi);
}

TServerMethods1Client::~TServerMethods1Client() = default;

const TDSServerMethodCommand* TServerMethods1Client::Komut(QStringView metot) const
{
    // Finds only commands already made by a call; a method never called gives nullptr.
    const auto it = m_komutlar.find(metot.toString());
    return it == m_komutlar.end() ? nullptr : it->second.get();
}

TDSServerMethodCommand& TServerMethods1Client::komut(const char* metot, int girdi, int cikti,
                                                     bool sonuc)
{
    const QString ad = QString::fromLatin1(metot);
    // For a new name, operator[] inserts an empty slot that is filled at once. The counts and the
    // result flag come from the first call; later calls reuse the cached command as it is.
    auto& yer = m_komutlar[ad];
    if (!yer)
        yer = std::make_unique<TDSServerMethodCommand>(ad, girdi, cikti, sonuc);
    return *yer;
}

TBaglantiTutamagi::Yanit TServerMethods1Client::gonder(TDSServerMethodCommand& k,
                                                      const ListBuilder& p)
{
    // A new call frees what the previous call of this method left.
    k.m_sahip.reset();
    // The counter goes up before sending, so a call that throws is counted too.
    ++k.m_calisma;
    // In debug builds, checks that the caller added as many inputs as the command declares.
    Q_ASSERT(p.count() == k.m_girdi);
    // Transport failures propagate from here as pel::Error; by then the command's previous result
    // has already been released.
    return m_baglanti->MetotCagir(k.m_metot, p.parametersBody());
}

ListReader TServerMethods1Client::calistir(TDSServerMethodCommand& k, const ListBuilder& p)
{
    const TBaglantiTutamagi::Yanit y = gonder(k, p);
    // The decoded count adds one for the return value. Example: a stream command has 1 output and
    // a result, so 2 values are expected.
    return pel::wire::decodeResult(y.Durum, y.Govde, k.m_cikti + (k.m_sonuc ? 1 : 0));
}

pel::TableData TServerMethods1Client::tabloCalistir(TDSServerMethodCommand& k,
                                                    const ListBuilder& p)
{
    // Reset first so that a call that throws leaves -1, not the previous call's count.
    m_sonTabloKesik = -1;
    const TBaglantiTutamagi::Yanit y = gonder(k, p);
    pel::TableData t = pel::wire::decodeTableResult(y.Durum, y.Govde, k.m_cikti + (k.m_sonuc ? 1 : 0));
    // Set only after decoding succeeds.
    m_sonTabloKesik = y.Kesik;
    return t;
}

template <class T>
const T* TServerMethods1Client::nesneSonucu(TDSServerMethodCommand& k, const ListReader& r,
                                            int konum)
{
    // When the value decodes to no object, nullptr is returned and the command keeps no result.
    std::unique_ptr<T> o = pel::wire::readObject<T>(r[konum]);
    if (!o)
        return nullptr;
    // Shared ownership lets the command, and the client when it does not own instances, hold the
    // object while the caller gets a plain pointer.
    std::shared_ptr<const T> p(std::move(o));
    sahiplen(k, p);
    return p.get();
}

void TServerMethods1Client::sahiplen(TDSServerMethodCommand& k, std::shared_ptr<const void> sonuc)
{
    // The type-erased pointer lets one slot hold any kind of result: table, object or stream.
    k.m_sahip = sonuc;
    // Without instance ownership results live as long as the client.
    if (!m_instanceOwner)
        m_birikim.push_back(std::move(sonuc));
}

TAkis* TServerMethods1Client::akisSonucu(TDSServerMethodCommand& k, const ListReader& r,
                                         int boyKonumu, int akisKonumu, qint64& boy)
{
    // The length is read before the null check, so boy is set even when no stream comes back.
    boy = r[boyKonumu].toInt64();
    const pel::wire::Value v = r[akisKonumu];
    // A null stream value gives nullptr and stores nothing.
    if (v.isNull())
        return nullptr;
    auto a = std::make_shared<TAkis>(pel::wire::readStream(v));
    sahiplen(k, a);
    return a.get();
}

const pel::TableData* TServerMethods1Client::satirCagrisi(const char* metot, const ListBuilder& p,
                                                          int girdi)
{
    // Row calls declare no outputs besides the result. The table stays owned by the command and is
    // replaced on that method's next call.
    auto& k = komut(metot, girdi, 0, true);
    auto t = std::make_shared<const pel::TableData>(tabloCalistir(k, p));
    sahiplen(k, t);
    return t.get();
}

pel::TableData TServerMethods1Client::paketCagrisi(const char* metot, const ListBuilder& p,
                                                   int girdi)
{
    auto& k = komut(metot, girdi, 0, true);
    // Packet calls return the table by value, so the command keeps nothing from this call.
    return tabloCalistir(k, p);
}

qint32 TServerMethods1Client::tamsayiCagrisi(const char* metot, const ListBuilder& p, int girdi)
{
    auto& k = komut(metot, girdi, 0, true);
    // With no outputs, position 0 is the return value.
    return calistir(k, p)[0].toInt32();
}

QString TServerMethods1Client::metinCagrisi(const char* metot, const ListBuilder& p, int girdi)
{
    auto& k = komut(metot, girdi, 0, true);
    return calistir(k, p)[0].toText();
}

TAkis* TServerMethods1Client::akisCagrisi(const char* metot, const ListBuilder& p, int girdi,
                                          qint64& boy)
{
    // One output (the length, at position 0) plus the result (the stream, at position 1).
    auto& k = komut(metot, girdi, 1, true);
    return akisSonucu(k, calistir(k, p), 0, 1, boy);
}

namespace {
// The identity record is marshalled and freed at once.
void kayitEkle(ListBuilder& p, TServerMethods1Client::Kayit k)
{
    // The record is taken by value and reset right after it is added, so it does not outlive the
    // building of the list.
    p.addObject(k.get());
    k.reset();
}
} // namespace

// ------------------------------------------------------------ methods

const TSonucBilgisi* TServerMethods1Client::BuyukGetir(const QString& idsi)
{
    ListBuilder p;
    p.add(idsi);
    auto& k = komut("BuyukGetir", 1, 0, true);
    // One input, the id. The answer is an object held by the BuyukGetir command.
    return nesneSonucu<TSonucBilgisi>(k, calistir(k, p), 0);
}

pel::TableData TServerMethods1Client::StokAraGetir(const QString& kod, Kayit bilgi)
{
    ListBuilder p;
    p.add(kod);
    // The record follows the code, so it is the second of the two inputs.
    kayitEkle(p, std::move(bilgi));
    return paketCagrisi("StokAraGetir", p, 2);
}

TAkis* TServerMethods1Client::ResimVer5(qint32 stokno, qint64& boy)
{
    ListBuilder p;
    p.add(stokno);
    // The stream stays valid until the next ResimVer5 on this client. boy receives the announced
    // length that AkisiOku checks.
    return akisCagrisi("ResimVer5", p, 1, boy);
}

pel::TableData TServerMethods1Client::StokHareketVer(qint32 carino, qint32 stokno)
{
    ListBuilder p;
    p.add(carino).add(stokno);
    return paketCagrisi("StokHareketVer", p, 2);
}

pel::TableData TServerMethods1Client::SepetVer2(qint32 carino)
{
    ListBuilder p;
    p.add(carino);
    return paketCagrisi("SepetVer2", p, 1);
}

qint32 TServerMethods1Client::SepetEkle2(Kayit bilgim, qint32 carino, qint32 stokno,
                                         const QString& barkod, const QString& stokadi,
                                         double miktar, double kdv, double fiyat, double ind1,
                                         qint32 verenid, qint32 k, double ind2, double ind3,
                                         double ind4)
{
    ListBuilder p;
    kayitEkle(p, std::move(bilgim));
    // The record comes first, then thirteen values; together they must match the 14 inputs passed
    // below.
    p.add(carino).add(stokno).add(barkod).add(stokadi).add(miktar).add(kdv).add(fiyat).add(ind1);
    p.add(verenid).add(k).add(ind2).add(ind3).add(ind4);
    return tamsayiCagrisi("SepetEkle2", p, 14);
}

qint32 TServerMethods1Client::SepetGuncelle2(Kayit bilgim, qint32 carino, qint32 stokno,
                                             const QString& barkod, const QString& stokadi,
                                             double miktar, double kdv, double fiyat, double ind1,
                                             qint32 verenid, qint32 _sepetsirano, double ind2,
                                             double ind3, double ind4)
{
    ListBuilder p;
    kayitEkle(p, std::move(bilgim));
    p.add(carino).add(stokno).add(barkod).add(stokadi).add(miktar).add(kdv).add(fiyat).add(ind1);
    // Same layout as SepetEkle2, with _sepetsirano where SepetEkle2 passes k.
    p.add(verenid).add(_sepetsirano).add(ind2).add(ind3).add(ind4);
    return tamsayiCagrisi("SepetGuncelle2", p, 14);
}

qint32 TServerMethods1Client::SepetSatirSil(Kayit bilgi, qint32 satirno, const QString& aciklamam)
{
    ListBuilder p;
    kayitEkle(p, std::move(bilgi));
    // Three inputs in all: the record, the row number and the text.
    p.add(satirno).add(aciklamam);
    return tamsayiCagrisi("SepetSatirSil", p, 3);
}

qint32 TServerMethods1Client::SepetHepsiniSil(Kayit bilgi)
{
    ListBuilder p;
    kayitEkle(p, std::move(bilgi));
    // Only the record is sent.
    return tamsayiCagrisi("SepetHepsiniSil", p, 1);
}

void TServerMethods1Client::SepetSecimGuncelle(qint32 sirano, qint32 secim)
{
    ListBuilder p;
    p.add(sirano).add(secim);
    // Declared with no result, so the answer is decoded expecting zero values and nothing is
    // returned.
    auto& k = komut("SepetSecimGuncelle", 2, 0, false);
    calistir(k, p);
}

bool TServerMethods1Client::SiparisKaydet(Kayit BB, qint32 _carino, qint32 _teslim, qint32 _kargo,
                                          const QString& _aciklama, qint32 _verenid,
                                          qint32 _kargoyeni)
{
    ListBuilder p;
    kayitEkle(p, std::move(BB));
    p.add(_carino).add(_teslim).add(_kargo).add(_aciklama).add(_verenid).add(_kargoyeni);
    // Seven inputs, the record and six values. The first decoded value is read as a bool.
    auto& k = komut("SiparisKaydet", 7, 0, true);
    return calistir(k, p)[0].toBool();
}

const pel::TableData* TServerMethods1Client::TeslimVer()
{
    // No inputs. The table is owned by the TeslimVer command until its next call.
    return satirCagrisi("TeslimVer", ListBuilder(), 0);
}

const pel::TableData* TServerMethods1Client::KargoVer()
{
    return satirCagrisi("KargoVer", ListBuilder(), 0);
}

const pel::TableData* TServerMethods1Client::KargolarVer(qint32 gn)
{
    ListBuilder p;
    p.add(gn);
    // Each row call like this one returns a pointer that the next call of the same method
    // invalidates when the client owns instances.
    return satirCagrisi("KargolarVer", p, 1);
}

const pel::TableData* TServerMethods1Client::OncekiSiparisler(qint32 carino)
{
    ListBuilder p;
    p.add(carino);
    return satirCagrisi("OncekiSiparisler", p, 1);
}

const pel::TableData* TServerMethods1Client::SiparisAyrintisi2(qint32 carino, qint32 idnosu)
{
    ListBuilder p;
    p.add(carino).add(idnosu);
    return satirCagrisi("SiparisAyrintisi2", p, 2);
}

const TSiparisDipAyrinti* TServerMethods1Client::SiparisAytintisiDip(qint32 carino,
                                                                    qint32 siranosu)
{
    ListBuilder p;
    p.add(carino).add(siranosu);
    auto& k = komut("SiparisAytintisiDip", 2, 0, true);
    // nullptr when the answer carries no object.
    return nesneSonucu<TSiparisDipAyrinti>(k, calistir(k, p), 0);
}

const pel::TableData* TServerMethods1Client::CariEkstreVer(qint32 carino)
{
    ListBuilder p;
    p.add(carino);
    return satirCagrisi("CariEkstreVer", p, 1);
}

const pel::TableData* TServerMethods1Client::FaturaGetir(qint32 carino, qint32 idnosu)
{
    ListBuilder p;
    p.add(carino).add(idnosu);
    return satirCagrisi("FaturaGetir", p, 2);
}

const pel::TableData* TServerMethods1Client::FaturaAltGetir(qint32 idnosu)
{
    ListBuilder p;
    p.add(idnosu);
    return satirCagrisi("FaturaAltGetir", p, 1);
}

const pel::TableData* TServerMethods1Client::Tahsilat(qint32 idnosu)
{
    ListBuilder p;
    p.add(idnosu);
    return satirCagrisi("Tahsilat", p, 1);
}

qint32 TServerMethods1Client::SanalposSiranoVer(qint32 idnosu)
{
    ListBuilder p;
    p.add(idnosu);
    return tamsayiCagrisi("SanalposSiranoVer", p, 1);
}

TAkis* TServerMethods1Client::SAnalPosPdfVer(qint32 sirano, qint64& boy)
{
    ListBuilder p;
    p.add(sirano);
    return akisCagrisi("SAnalPosPdfVer", p, 1, boy);
}

const pel::TableData* TServerMethods1Client::BakiyelerVer2(qint32 carino)
{
    ListBuilder p;
    p.add(carino);
    return satirCagrisi("BakiyelerVer2", p, 1);
}

namespace {
void bakiyeGirdileri(ListBuilder& p, TServerMethods1Client::Kayit k, qint32 stokno,
                     qint32 sepetsirano, qint32 siparissirano, double Adet, double Bakiye,
                     const QString& barkod)
{
    // The first seven inputs shared by the three balance calls: the record, then six values.
    kayitEkle(p, std::move(k));
    p.add(stokno).add(sepetsirano).add(siparissirano).add(Adet).add(Bakiye).add(barkod);
}
} // namespace

qint32 TServerMethods1Client::BakiyeDuzenle(Kayit k, qint32 stokno, qint32 sepetsirano,
                                            qint32 siparissirano, double Adet, double Bakiye,
                                            const QString& barkod)
{
    ListBuilder p;
    bakiyeGirdileri(p, std::move(k), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod);
    // BakiyeDuzenle and BakiyeDegistir send the same seven inputs and differ only in the method
    // name.
    return tamsayiCagrisi("BakiyeDuzenle", p, 7);
}

qint32 TServerMethods1Client::BakiyeDegistir(Kayit k, qint32 stokno, qint32 sepetsirano,
                                             qint32 siparissirano, double Adet, double Bakiye,
                                             const QString& barkod)
{
    ListBuilder p;
    bakiyeGirdileri(p, std::move(k), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod);
    return tamsayiCagrisi("BakiyeDegistir", p, 7);
}

qint32 TServerMethods1Client::BakiyeFiyatDegistir(Kayit k, qint32 stokno, qint32 sepetsirano,
                                                  qint32 siparissirano, double Adet,
                                                  double Bakiye, const QString& barkod,
                                                  double fiyat, double ind)
{
    ListBuilder p;
    bakiyeGirdileri(p, std::move(k), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod);
    // Two values after the shared seven give nine inputs.
    p.add(fiyat).add(ind);
    return tamsayiCagrisi("BakiyeFiyatDegistir", p, 9);
}

pel::TableData TServerMethods1Client::YenilerVer2(qint32 carino)
{
    ListBuilder p;
    p.add(carino);
    return paketCagrisi("YenilerVer2", p, 1);
}

pel::TableData TServerMethods1Client::KampanyaliVer2(qint32 cario, qint32 satici)
{
    ListBuilder p;
    p.add(cario).add(satici);
    return paketCagrisi("KampanyaliVer2", p, 2);
}

const pel::TableData* TServerMethods1Client::BalonGetir(Kayit bil)
{
    ListBuilder p;
    kayitEkle(p, std::move(bil));
    return satirCagrisi("BalonGetir", p, 1);
}

const TAcilisEkranlariki* TServerMethods1Client::AcilisEkranlarVer2()
{
    auto& k = komut("AcilisEkranlarVer2", 0, 0, true);
    // The empty list matches the zero inputs the command declares.
    return nesneSonucu<TAcilisEkranlariki>(k, calistir(k, ListBuilder()), 0);
}

QString TServerMethods1Client::KayanYaziGetir()
{
    return metinCagrisi("KayanYaziGetir", ListBuilder(), 0);
}

TAkis* TServerMethods1Client::BannerResimVer(qint64& size)
{
    // No inputs; size receives the announced length of the returned stream.
    return akisCagrisi("BannerResimVer", ListBuilder(), 0, size);
}

TAkis* TServerMethods1Client::BannerResimVer2(qint64& size)
{
    return akisCagrisi("BannerResimVer2", ListBuilder(), 0, size);
}

TAkis* TServerMethods1Client::BannerResimVer3(qint64& size)
{
    return akisCagrisi("BannerResimVer3", ListBuilder(), 0, size);
}

qint32 TServerMethods1Client::AcilisReklamAdet()
{
    return tamsayiCagrisi("AcilisReklamAdet", ListBuilder(), 0);
}

const TAcilisEkran* TServerMethods1Client::AcilisREklamVer(qint32 sira)
{
    ListBuilder p;
    p.add(sira);
    auto& k = komut("AcilisREklamVer", 1, 0, true);
    // The position in the sequence is the only input; the object is held by this command until its
    // next call.
    return nesneSonucu<TAcilisEkran>(k, calistir(k, p), 0);
}

QString TServerMethods1Client::CariVadeGunGecmismiBul(qint32 carino)
{
    ListBuilder p;
    p.add(carino);
    return metinCagrisi("CariVadeGunGecmismiBul", p, 1);
}

QString TServerMethods1Client::CariDurumVer(qint32 carino)
{
    ListBuilder p;
    p.add(carino);
    return metinCagrisi("CariDurumVer", p, 1);
}

const pel::TableData* TServerMethods1Client::CariAra(Kayit bil, const QString& aranan)
{
    ListBuilder p;
    kayitEkle(p, std::move(bil));
    // The record comes first, then the search text, giving two inputs.
    p.add(aranan);
    return satirCagrisi("CariAra", p, 2);
}

qint32 TServerMethods1Client::SepetSayisi(Kayit bil)
{
    ListBuilder p;
    kayitEkle(p, std::move(bil));
    return tamsayiCagrisi("SepetSayisi", p, 1);
}

const TTusSonuclari* TServerMethods1Client::TusSonuclariVer(Kayit bil)
{
    ListBuilder p;
    kayitEkle(p, std::move(bil));
    auto& k = komut("TusSonuclariVer", 1, 0, true);
    return nesneSonucu<TTusSonuclari>(k, calistir(k, p), 0);
}

const pel::TableData* TServerMethods1Client::CariSepetVer(Kayit bil, qint32 n)
{
    ListBuilder p;
    kayitEkle(p, std::move(bil));
    p.add(n);
    return satirCagrisi("CariSepetVer", p, 2);
}

TAkis* TServerMethods1Client::RaporGetir(qint32 raporno, qint32 bolum, qint32 idno, qint32 carino,
                                         const QString& saticiadi, double tarih1, double tarih2,
                                         qint64& size)
{
    ListBuilder p;
    p.add(raporno).add(bolum).add(idno).add(carino).add(saticiadi).add(tarih1).add(tarih2);
    // Seven plain values and no record; the dates are passed as doubles.
    return akisCagrisi("RaporGetir", p, 7, size);
}

const pel::TableData* TServerMethods1Client::TumSiparislerVer(qint32 carino, qint32 stokno)
{
    ListBuilder p;
    p.add(carino).add(stokno);
    return satirCagrisi("TumSiparislerVer", p, 2);
}

const pel::TableData* TServerMethods1Client::RaporAlinanSiparisler(Kayit bilgi, double tarih1,
                                                                   double tarih2)
{
    ListBuilder p;
    kayitEkle(p, std::move(bilgi));
    p.add(tarih1).add(tarih2);
    return satirCagrisi("RaporAlinanSiparisler", p, 3);
}

const pel::TableData* TServerMethods1Client::RaporEnCokSatilanStoklar(Kayit bilgi, double tarih1,
                                                                      double tarih2)
{
    ListBuilder p;
    kayitEkle(p, std::move(bilgi));
    p.add(tarih1).add(tarih2);
    return satirCagrisi("RaporEnCokSatilanStoklar", p, 3);
}

const TMobilCariBilgisi* TServerMethods1Client::MobilCariBilgisiGetir(qint32 sirano,
                                                                      const QString& _idsi)
{
    ListBuilder p;
    p.add(sirano).add(_idsi);
    auto& k = komut("MobilCariBilgisiGetir", 2, 0, true);
    return nesneSonucu<TMobilCariBilgisi>(k, calistir(k, p), 0);
}

qint32 TServerMethods1Client::MailGonserCari(
    const QString& idsi, const QString& baslik, const QString& firmaadi, const QString& adres1,
    const QString& adres2, const QString& ilce, const QString& sehir, const QString& telefon,
    const QString& fax, const QString& vd, const QString& vn, const QString& yetkili,
    const QString& kullaniciadi, const QString& sifre, const QString& mail,
    const QString& kargoambar)
{
    ListBuilder p;
    // Sent in this fixed order; the 16 strings match the count below.
    for (const QString* s : {&idsi, &baslik, &firmaadi, &adres1, &adres2, &ilce, &sehir, &telefon,
                             &fax, &vd, &vn, &yetkili, &kullaniciadi, &sifre, &mail, &kargoambar})
        p.add(*s);
    return tamsayiCagrisi("MailGonserCari", p, 16);
}

qint32 TServerMethods1Client::MailGonserCariNormal(
    const QString& idsi, const QString& baslik, const QString& firmaadi, const QString& adres1,
    const QString& adres2, const QString& ilce, const QString& sehir, const QString& telefon,
    const QString& fax, const QString& vd, const QString& vn, const QString& yetkili,
    const QString& kullaniciadi, const QString& sifre, const QString& mail,
    const QString& kargoambar, const QString& konu)
{
    ListBuilder p;
    // Same order as MailGonserCari with konu appended, which gives 17 inputs.
    for (const QString* s :
         {&idsi, &baslik, &firmaadi, &adres1, &adres2, &ilce, &sehir, &telefon, &fax, &vd, &vn,
          &yetkili, &kullaniciadi, &sifre, &mail, &kargoambar, &konu})
        p.add(*s);
    return tamsayiCagrisi("MailGonserCariNormal", p, 17);
}
