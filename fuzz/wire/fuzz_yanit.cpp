// The decoder of server answers: envelope, marshalled objects, tables and
// streams. Every input must end as values or as a pel::Error.

#include "remote/baglantiu.h"
#include "remote/mobilstokunit.h"
#include "remote/wire/wire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace pel::wire;

// Runs f and swallows only pel::Error, so any other exception, or a crash inside f, escapes to the
// fuzzer and counts as a finding; an input may fail, but only in this one way.
template <class F>
void dene(F&& f)
{
    try {
        f();
    } catch (const pel::Error&) {
    }
}

// Tries every reader on the same value, each in its own dene, so one reader's refusal does not
// keep the next from running. v is taken by value and shared by all the lambdas.
void degerOku(Value v)
{
    dene([&] { readTable(v); });
    dene([&] { readStream(v); });
    dene([&] { readObject<TSonucBilgisi>(v); });
    dene([&] { readObject<TAcilisEkranlariki>(v); });
    dene([&] { readObject<TMobilCariBilgisi>(v); });
    dene([&] { readObject<TTusSonuclari>(v); });
    dene([&] { readObject<TSiparisDipAyrinti>(v); });
    dene([&] { v.toText(); });
    dene([&] { v.toInt32(); });
    dene([&] { v.toInt64(); });
    dene([&] { v.toDouble(); });
    dene([&] { v.toBool(); });
}

// A table or the text of the error that ended the reading.
struct Sonuc {
    // True when the reading threw; then metin holds the error text and tablo stays default-built.
    bool hata = false;
    QString metin;
    pel::TableData tablo;
};

template <class F>
Sonuc sonucu(F&& f)
{
    Sonuc s;
    try {
        s.tablo = f();
    } catch (const pel::Error& e) {
        s.hata = true;
        s.metin = e.text();
    }
    return s;
}

// Compares field definitions and then every cell by its storage kind. Null flags must match before
// values are compared.
bool ayni(const pel::TableData& a, const pel::TableData& b)
{
    if (a.fieldCount() != b.fieldCount() || a.rowCount() != b.rowCount())
        return false;
    for (int c = 0; c < a.fieldCount(); ++c) {
        const pel::FieldDef& f = a.field(c);
        const pel::FieldDef& g = b.field(c);
        if (f.name != g.name || f.type != g.type || f.size != g.size || f.scale != g.scale ||
            f.precision != g.precision)
            return false;
        for (int r = 0; r < a.rowCount(); ++r) {
            if (a.isNull(r, c) != b.isNull(r, c))
                return false;
            switch (pel::storageOf(f.type)) {
            case pel::Storage::Int:
                if (a.intAt(r, c) != b.intAt(r, c))
                    return false;
                break;
            case pel::Storage::Real: {
                // Reals are compared bit for bit, not with ==. For example, 0.0 and -0.0 compare
                // equal with == but differ here, and a NaN matches only a NaN with the same bits.
                const double x = a.realAt(r, c), y = b.realAt(r, c);
                if (std::memcmp(&x, &y, sizeof x) != 0)
                    return false;
                break;
            }
            case pel::Storage::Text:
                if (a.textAt(r, c) != b.textAt(r, c))
                    return false;
                break;
            case pel::Storage::Bytes:
                if (a.bytesAt(r, c) != b.bytesAt(r, c))
                    return false;
                break;
            }
        }
    }
    return true;
}

// The one-pass table reader must give what the general reader gives.
void karsilastir(const Sonuc& genel, const Sonuc& tekGecis)
{
    // Aborts when only one reader failed, or when both failed with different texts, or when both
    // succeeded with different tables. If both failed, the tables are not looked at.
    if (genel.hata != tekGecis.hata || genel.metin != tekGecis.metin ||
        (!genel.hata && !ayni(genel.tablo, tekGecis.tablo)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A view over the fuzzer's bytes, used by every step below.
    const QByteArrayView b(reinterpret_cast<const char*>(data), qsizetype(size));
    dene([&] {
        // Only the first 16 values are read, which bounds the work for a list with many entries.
        const ListReader r = decodeResult(200, b, 0);
        for (int i = 0; i < r.size() && i < 16; ++i) {
            degerOku(r[i]);
            // What is read back must encode again.
            dene([&] { encodeTable(readTable(r[i])); });
            dene([&] {
                if (auto o = readObject<TAcilisEkranlariki>(r[i]))
                    unmarshal<TAcilisEkranlariki>(marshal(*o));
            });
        }
    });
    // The same bytes go through the general path and the one-pass path, at both the envelope level
    // and the bare document level.
    karsilastir(sonucu([&] { return readTable(decodeResult(200, b, 1)[0]); }),
                sonucu([&] { return decodeTableResult(200, b, 1); }));
    karsilastir(sonucu([&] { return readTable(Document::parse(b).root()); }),
                sonucu([&] { return decodeTable(b); }));
    // The same bytes are also decoded as a 500 answer, as a parameter list and as a plain
    // document.
    dene([&] { decodeResult(500, b, 1); });
    dene([&] { decodeParameters(b); });
    dene([&] {
        const Document d = Document::parse(b);
        degerOku(d.root());
    });
    return 0;
}
