// The wire codec: marshalled objects, tables, streams and the envelopes.

#include "remote/baglantiu.h"
#include "remote/mobilstokunit.h"
#include "remote/wire/wire.h"

#include <QFile>
#include <QTest>

#include <cstring>

using namespace pel::wire;

namespace {
// The file is read from the directory given by the PELMORA_TEST_DATA macro. A missing file aborts
// the run through qFatal.
QByteArray readData(const char* name)
{
    QFile f(QStringLiteral(PELMORA_TEST_DATA "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", name);
    // Trimming drops the newline at the end of a data file, so the bytes can be compared exactly
    // with marshal output.
    return f.readAll().trimmed();
}

// The record mixes Turkish letters, numbers, a boolean and strings that need escaping. Its
// marshalled form is compared byte for byte with sonucbilgisi.json.
TSonucBilgisi sampleRecord()
{
    TSonucBilgisi k;
    k.SetBILGISAYARID(u"WD-WCC4N1234567"_qs);
    k.SetSaticiMail(u"satis@pelmora.com.tr"_qs);
    k.SetSirano(17);
    k.SetCariAdi(u"ÖZ GÜVEN OTO YEDEK PARÇA"_qs);
    // The password holds a double quote and a backslash, so the expected JSON must contain their
    // escapes.
    k.SetSIFRE(u"gizli\"1\\2"_qs);
    k.SetSaticiNo(3);
    k.SetCARINO(1042);
    k.SetAKTIF(1);
    k.SetADI(u"mehmet"_qs);
    k.SetSaticiTelefon(u"0212 555 10 20"_qs);
    k.Setcarikod(u"120.01.042"_qs);
    k.SetVarmi(true);
    k.SetSaticiAdi(u"Ayşe Şahin"_qs);
    k.SetBilgiSayarAdi(u"MAGAZA-PC"_qs);
    k.SetDisip(u"85.105.1.2"_qs);
    k.SetIcip(u"192.168.1.20"_qs);
    k.SetBilgisayarKullanici(u"kasa"_qs);
    // 0 differs from the default of 1 seen in identityRecordHasTwentyFieldsInOrder, which shows
    // that the value set here is what gets written.
    k.SetMusteriTipi(0);
    k.SetVersion(1);
    return k;
}

// The char16_t literals are converted with fromUtf16, and an empty literal gives an empty Resim.
TAcilisEkran screen(int no, const char16_t* resim, const char16_t* baslik, const char16_t* arama)
{
    TAcilisEkran e;
    e.SetSiraNo(no);
    e.SetResim(QString::fromUtf16(resim));
    e.SetBaslik(QString::fromUtf16(baslik));
    e.SetArama(QString::fromUtf16(arama));
    return e;
}

template <class T>
bool sameFields(const T& a, const T& b)
{
    // Records count as equal when they marshal to the same bytes, so every marshalled field must
    // match, in the same order.
    return marshal(a) == marshal(b);
}

// Runs f and returns the text of the pel::Error it throws (empty when none).
template <class F>
QString errorOf(F&& f)
{
    try {
        f();
    } catch (const pel::Error& e) {
        // A pel::Error with empty text is turned into a placeholder, so a caller's isEmpty() check
        // still sees the failure. Exceptions of any other type are not caught here.
        return e.text().isEmpty() ? QStringLiteral("(boş metin)") : e.text();
    }
    return {};
}

// A decoded table or the text of the error that ended the decoding.
struct Outcome {
    // This keeps its default when the decoder throws.
    pel::TableData table;
    // This is empty when the decoding succeeded.
    QString error;
};

template <class F>
Outcome outcomeOf(F&& f)
{
    Outcome o;
    try {
        o.table = f();
    } catch (const pel::Error& e) {
        o.error = e.text();
    }
    return o;
}

// Same columns, same nulls and the same values to the bit.
QString difference(const pel::TableData& a, const pel::TableData& b)
{
    // An empty string means the tables are identical. Otherwise the first mismatch is described,
    // here as "fields x rows" of both tables.
    if (a.fieldCount() != b.fieldCount() || a.rowCount() != b.rowCount())
        return QStringLiteral("shape %1x%2 / %3x%4")
            .arg(a.fieldCount()).arg(a.rowCount()).arg(b.fieldCount()).arg(b.rowCount());
    for (int c = 0; c < a.fieldCount(); ++c) {
        const pel::FieldDef& f = a.field(c);
        const pel::FieldDef& g = b.field(c);
        // Size, scale and precision are compared along with the name and type, so the readers must
        // agree on the whole definition.
        if (f.name != g.name || f.type != g.type || f.size != g.size || f.scale != g.scale ||
            f.precision != g.precision)
            return QStringLiteral("field %1").arg(c);
        for (int r = 0; r < a.rowCount(); ++r) {
            // A null and a non-null cell differ even when their stored values happen to be equal.
            bool same = a.isNull(r, c) == b.isNull(r, c);
            switch (pel::storageOf(f.type)) {
            case pel::Storage::Int:
                same = same && a.intAt(r, c) == b.intAt(r, c);
                break;
            case pel::Storage::Real: {
                const double x = a.realAt(r, c), y = b.realAt(r, c);
                // The bits are compared and not the values, so 0.0 and -0.0 count as different,
                // which == would not see.
                same = same && std::memcmp(&x, &y, sizeof x) == 0;
                break;
            }
            case pel::Storage::Text:
                same = same && a.textAt(r, c) == b.textAt(r, c);
                break;
            case pel::Storage::Bytes:
                same = same && a.bytesAt(r, c) == b.bytesAt(r, c);
                break;
            }
            if (!same)
                return QStringLiteral("cell %1,%2").arg(r).arg(c);
        }
    }
    return {};
}

// The one-pass reader against the general one, on a table and on an
// answer holding it: the same table or the same error text.
QString compareReaders(const QByteArray& table)
{
    // The general path parses a whole Document and then reads the table from its root. The other
    // path hands the raw bytes to decodeTable.
    const Outcome general = outcomeOf([&] { return readTable(Document::parse(table).root()); });
    const Outcome quick = outcomeOf([&] { return decodeTable(table); });
    // The same table is wrapped as the only value of a result envelope, so decodeResult plus
    // readTable can be compared with decodeTableResult.
    const QByteArray body = "{\"result\":[" + table + "]}";
    const Outcome generalAnswer =
        outcomeOf([&] { return readTable(decodeResult(200, body, 1)[0]); });
    const Outcome quickAnswer = outcomeOf([&] { return decodeTableResult(200, body, 1); });
    // The plain pair is checked first and the envelope pair second. The error texts must match
    // exactly, and a difference is reported at the first pair that fails.
    for (const auto& [g, q] : {std::pair{&general, &quick}, std::pair{&generalAnswer, &quickAnswer}}) {
        if (g->error != q->error)
            return QStringLiteral("error \"%1\" / \"%2\"").arg(g->error, q->error);
        // The texts already match, so an empty error here means both readers succeeded and their
        // tables can be compared.
        if (g->error.isEmpty()) {
            const QString d = difference(g->table, q->table);
            if (!d.isEmpty())
                return d;
        }
    }
    return {};
}
} // namespace

class TestWire : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void identityRecordMarshalsLikeTheSample()
    {
        // The marshalled record must match the file byte for byte. The file must then read back
        // into a record that marshals the same.
        const QByteArray golden = readData("sonucbilgisi.json");
        QCOMPARE(marshal(sampleRecord()), golden);
        const auto back = unmarshal<TSonucBilgisi>(golden);
        QVERIFY(back);
        QVERIFY(sameFields(*back, sampleRecord()));
        QCOMPARE(back->CariAdi(), u"ÖZ GÜVEN OTO YEDEK PARÇA"_qs);
        QCOMPARE(back->Varmi(), true);
    }

    void identityRecordHasTwentyFieldsInOrder()
    {
        // This uses a default-constructed record, so the values checked below are the defaults.
        const Document d = Document::parse(marshal(TSonucBilgisi()));
        const Value root = d.root();
        // Member order is fixed: "type" comes first and the id is 1.
        QCOMPARE(root.first().key(), u"type");
        QCOMPARE(root.member(u"id").toInt64(), 1);
        const Value fields = root.member(u"fields");
        QCOMPARE(fields.size(), 20);
        QCOMPARE(fields.first().key(), u"FBILGISAYARID");
        QCOMPARE(fields.member(u"FVarmi").toBool(), false);
        // The defaults are not all zero: MusteriTipi and Version both start at 1.
        QCOMPARE(fields.member(u"FMusteriTipi").toInt32(), 1);
        QCOMPARE(fields.member(u"FVersion").toInt32(), 1);
    }

    void announcementListMarshalsLikeTheSample()
    {
        TAcilisEkranlariki liste;
        // The second entry has an empty Resim, so the expected file also shows how an empty string
        // is written.
        liste.SetEkranlar({screen(1, u"FFD8", u"Yeni Kampanya", u"#KAMPANYA#"),
                           screen(2, u"", u"Yeni Gelenler", u"#YENİ#"),
                           screen(3, u"89504E47", u"Fren Balatası", u"BALATA")});
        const QByteArray golden = readData("acilisekranlariki.json");
        QCOMPARE(marshal(liste), golden);

        const auto back = unmarshal<TAcilisEkranlariki>(golden);
        QVERIFY(back);
        QCOMPARE(back->Ekranlar().size(), 3);
        QCOMPARE(back->Ekranlar()[1].Arama(), u"#YENİ#"_qs);
        QCOMPARE(back->Ekranlar()[2].SiraNo(), 3);
        QVERIFY(back->Ekranlar()[1].Resim().isEmpty());
    }

    void emptyAnnouncementListIsEmptyArray()
    {
        // An empty list is written as [] and not as null.
        QCOMPARE(marshal(TAcilisEkranlariki()),
                 QByteArray("{\"type\":\"mobilstokunit.TAcilisEkranlariki\",\"id\":1,"
                            "\"fields\":{\"FEkranlar\":[]}}"));
        const auto fromNull = unmarshal<TAcilisEkranlariki>(
            "{\"type\":\"mobilstokunit.TAcilisEkranlariki\",\"id\":1,\"fields\":{\"FEkranlar\":null}}");
        QVERIFY(fromNull && fromNull->Ekranlar().isEmpty());
    }

    void doublesCarryDecimalPoint()
    {
        TMobilCariBilgisi c;
        c.SetTLBORC(1250.5);
        c.SetCARINO(7);
        const QByteArray j = marshal(c);
        // Double fields always get a decimal point, so 0 is written as 0.0. An integer field such
        // as FCARINO is written without one.
        QVERIFY(j.contains("\"FTLBORC\":1250.5,\"FTLALACAK\":0.0,"));
        QVERIFY(j.contains("\"FCARINO\":7,\"FTLBAKIYE\":0.0,"));
        const auto back = unmarshal<TMobilCariBilgisi>(j);
        QVERIFY(back && sameFields(*back, c));

        Writer w;
        // With the three calls below, 1e21 is written as "1.0e+21", -0.125 stays as it is and 3
        // becomes "3.0". raw adds the separating byte as it is.
        w.real(1e21);
        w.raw(' ');
        w.real(-0.125);
        w.raw(' ');
        w.real(3);
        QCOMPARE(w.take(), QByteArray("1.0e+21 -0.125 3.0"));
    }

    void transferObjectDefaultsAndCopy()
    {
        // A fresh object starts with all six counters at 0.
        TTusSonuclari t;
        QCOMPARE(t.Alindi() + t.Onaylandi() + t.ParcaliHazirlandi() + t.SevkEdildi() +
                     t.Hazirlandi() + t.Goruldu(),
                 0);
        TTusSonuclari src;
        // The comma operator chains the six setter calls in one statement.
        src.SetAlindi(1), src.SetOnaylandi(2), src.SetParcaliHazirlandi(3), src.SetSevkEdildi(4),
            src.SetHazirlandi(5), src.SetGoruldu(6);
        // Kopyala must copy all six fields. The check that Goruldu is still 6 shows the source is
        // left as it was.
        t.Kopyala(src);
        QVERIFY(sameFields(t, src));
        QCOMPARE(src.Goruldu(), 6);

        TSiparisDipAyrinti d, ds;
        ds.SetSizinMesaj(u"acele"_qs);
        ds.SetSaticiNotu(u"not"_qs);
        d.Kopyala(ds);
        QCOMPARE(d.SizinMesaj(), u"acele"_qs);
        QCOMPARE(d.SaticiNotu(), u"not"_qs);
        // A default TSiparisDipAyrinti marshals with eight occurrences of "", one for each of its
        // empty strings.
        QCOMPARE(marshal(TSiparisDipAyrinti()).count("\"\""), 8);

        TMobilCariBilgisi m;
        QCOMPARE(m.CARINO(), 0);
        QCOMPARE(m.TLBAKIYE(), 0.0);
        TAcilisEkran e;
        QCOMPARE(e.SiraNo(), 0);
        QVERIFY(e.Resim().isEmpty());
    }

    void readingObjects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("carino");
        QTest::addColumn<int>("musteriTipi");
        // h is everything up to the "fields" value, so each row needs only its fields object and
        // the closing brace.
        const QByteArray h = "{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,\"fields\":";
        // An unknown field is skipped whatever its value, here an array, while known fields beside
        // it are still read.
        QTest::newRow("unknown field ignored") << h + "{\"FYeni\":[1,2],\"FCARINO\":5}}" << false << 5 << 1;
        QTest::newRow("missing fields keep defaults") << h + "{}}" << false << 0 << 1;
        // 5.0 is taken as the integer 5, but 5.5 is refused. 4294967296 is 2^32, which is too
        // large for the field.
        QTest::newRow("integral double accepted") << h + "{\"FCARINO\":5.0}}" << false << 5 << 1;
        QTest::newRow("string for integer") << h + "{\"FCARINO\":\"5\"}}" << true << 0 << 0;
        QTest::newRow("fraction for integer") << h + "{\"FCARINO\":5.5}}" << true << 0 << 0;
        QTest::newRow("too big for integer") << h + "{\"FCARINO\":4294967296}}" << true << 0 << 0;
        QTest::newRow("number for string") << h + "{\"FADI\":12}}" << true << 0 << 0;
        // A string field does not accept null. An empty string must be sent instead.
        QTest::newRow("null for string") << h + "{\"FADI\":null}}" << true << 0 << 0;
        QTest::newRow("integer for boolean") << h + "{\"FVarmi\":1}}" << true << 0 << 0;
        // The type name must be the record's own. A different type in the same unit is refused.
        QTest::newRow("unknown type")
            << QByteArray("{\"type\":\"baglantiu.TBaska\",\"id\":1,\"fields\":{}}") << true << 0 << 0;
        QTest::newRow("no type") << QByteArray("{\"id\":1,\"fields\":{}}") << true << 0 << 0;
        QTest::newRow("no fields")
            << QByteArray("{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1}") << true << 0 << 0;
        QTest::newRow("array instead of object") << QByteArray("[1]") << true << 0 << 0;
        QTest::newRow("not json") << QByteArray("{\"type\":") << true << 0 << 0;
        // Anything after the closing brace makes the whole document fail.
        QTest::newRow("trailing garbage") << h + "{}}x" << true << 0 << 0;
    }
    void readingObjects()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        std::unique_ptr<TSonucBilgisi> k;
        // The pointer is assigned inside the lambda, so it stays null when unmarshal throws.
        const QString err = errorOf([&] { k = unmarshal<TSonucBilgisi>(json); });
        // A row must fail exactly when "fails" is set. The expected numbers are read only on
        // success.
        QCOMPARE(!err.isEmpty(), fails);
        if (!fails) {
            QVERIFY(k);
            QTEST(k->CARINO(), "carino");
            QTEST(k->MusteriTipi(), "musteriTipi");
        }
    }

    void nullObjectIsNoObject()
    {
        // A top-level null gives no object and no error.
        QVERIFY(!unmarshal<TSiparisDipAyrinti>("null"));
        // A null inside a list of objects is an error, unlike a null at the top level.
        const QString e = errorOf([] {
            unmarshal<TAcilisEkranlariki>(
                "{\"type\":\"mobilstokunit.TAcilisEkranlariki\",\"id\":1,\"fields\":{\"FEkranlar\":[null]}}");
        });
        QVERIFY(!e.isEmpty());
    }

    void handWrittenTableLoads()
    {
        // The hand-written file has one column for each of the twelve types listed below, in that
        // order.
        const pel::TableData t = decodeTable(readData("stok_tablosu.json"));
        QCOMPARE(t.fieldCount(), 12);
        QCOMPARE(t.rowCount(), 2);
        using FT = pel::FieldType;
        const FT kinds[] = {FT::Int32, FT::WideString, FT::Double,   FT::Boolean,
                            FT::Currency, FT::BCD,     FT::Int64,    FT::DateTime,
                            FT::Date,   FT::Time,      FT::BinaryBlob, FT::Int16};
        for (int c = 0; c < 12; ++c)
            QCOMPARE(t.field(c).type, kinds[c]);
        // The WideString column keeps its declared size of 100, and the BCD column keeps scale 2
        // and precision 12.
        QCOMPARE(t.field(1).size, 100);
        QCOMPARE(t.field(5).scale, 2);
        QCOMPARE(t.field(5).precision, 12);

        QCOMPARE(t.value(1, 0).toInt(), 102);
        QCOMPARE(t.value(1, 1).toString(), u"YAĞ FİLTRESİ"_qs);
        QCOMPARE(t.value(0, 2).toDouble(), 450.5);
        QVERIFY(t.isNull(1, 2));
        QCOMPARE(t.value(0, 3).toBool(), true);
        QCOMPARE(t.value(1, 3).toBool(), false);
        QCOMPARE(t.value(0, 4).toDouble(), 18.0);
        QCOMPARE(t.value(0, 5).toDouble(), 12.5);
        // 9007199254740993 is 2^53+1, which a double cannot hold, so Int64 cells must be read as
        // integers and never through a double.
        QCOMPARE(t.value(0, 6).toLongLong(), Q_INT64_C(9007199254740993));
        QCOMPARE(t.value(1, 6).toLongLong(), -4);
        QCOMPARE(t.value(0, 7).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(14, 30)));
        QVERIFY(t.isNull(1, 7));
        // Date and Time cells are stored as reals. The date 1899-12-30 is day 0.0, and a time is a
        // fraction of a day, 0.5 or 0.25 here.
        QCOMPARE(t.realAt(0, 8), 0.0);
        QCOMPARE(t.value(1, 8).toDate(), QDate(2024, 2, 29));
        QCOMPARE(t.realAt(0, 9), 0.5);
        QCOMPARE(t.realAt(1, 9), 0.25);
        // Blob cells hold the decoded bytes, and a blob cell in the second row is not null.
        QCOMPARE(t.bytesAt(0, 10), QByteArray("\xff\xd8", 2));
        QVERIFY(!t.isNull(1, 10));
        QCOMPARE(t.value(0, 11).toInt(), -32768);
    }

    void tableRoundTrip()
    {
        const pel::TableData t = decodeTable(readData("stok_tablosu.json"));
        // The table is encoded and decoded again. Names, types, nulls and values must survive the
        // second pass unchanged.
        const QByteArray again = encodeTable(t);
        const pel::TableData u = decodeTable(again);
        QCOMPARE(u.fieldCount(), t.fieldCount());
        QCOMPARE(u.rowCount(), t.rowCount());
        for (int c = 0; c < t.fieldCount(); ++c) {
            QCOMPARE(u.field(c).name, t.field(c).name);
            QCOMPARE(u.field(c).type, t.field(c).type);
            for (int r = 0; r < t.rowCount(); ++r) {
                QCOMPARE(u.isNull(r, c), t.isNull(r, c));
                QCOMPARE(u.value(r, c), t.value(r, c));
            }
        }
        // The definitions come first, one array per column, and the Int32 column of the file is
        // written with type code 6. The values then follow as one array per column name.
        QVERIFY(again.startsWith("{\"table\":[[\"STOK_STOKNO\",6,0,0,0,4,0,0,true,false,0,false,false],"));
        QVERIFY(again.contains("\"FIYAT\":[450.5,null]"));
        // A null Date cell, stored as 0.0, is written as "1899-12-30", while a real null stays
        // null, as in FIYAT.
        QVERIFY(again.contains("\"GUN\":[\"1899-12-30\",\"2024-02-29\"]"));
        // A table with no columns has an empty definition list and no value members.
        QCOMPARE(encodeTable(pel::TableData()), QByteArray("{\"table\":[]}"));
    }

    void datesBeforeTheEpochAndLoneSurrogates()
    {
        pel::TableData t({pel::FieldDef{u"T"_qs, pel::FieldType::DateTime},
                          pel::FieldDef{u"S"_qs, pel::FieldType::WideString}});
        t.appendRows(1);
        // -1.25 traces to one day before 1899-12-30 plus a quarter of a day:
        // "1899-12-29T06:00:00.000". Decoding gives -1.25 back.
        t.setReal(0, 0, -1.25);
        const QString yalniz(QChar(char16_t(0xD800)));
        t.setText(0, 1, yalniz);
        const QByteArray j = encodeTable(t);
        QVERIFY2(j.contains("\"1899-12-29T06:00:00.000\""), j.constData());
        QVERIFY(j.contains("\"\\ud800\""));
        const pel::TableData u = decodeTable(j);
        QCOMPARE(u.realAt(0, 0), -1.25);
        QCOMPARE(u.textAt(0, 1), QStringView(yalniz));
    }

    void badTables_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray a = "[\"A\",6,0,0,0,4,0,0,true,false,0,false,false]";
        // A has two values and B has one, so the column lengths differ.
        QTest::newRow("columns differ in length")
            << QByteArray("{\"table\":[[\"A\",6],[\"B\",1]],\"A\":[1,2],\"B\":[\"x\"]}");
        QTest::newRow("unknown data type") << QByteArray("{\"table\":[[\"A\",99]],\"A\":[1]}");
        QTest::newRow("type is not a number") << QByteArray("{\"table\":[[\"A\",\"6\"]],\"A\":[1]}");
        QTest::newRow("definition too short") << QByteArray("{\"table\":[[\"A\"]],\"A\":[1]}");
        QTest::newRow("no values for a column") << QByteArray("{\"table\":[" + a + "]}");
        QTest::newRow("values not an array") << QByteArray("{\"table\":[" + a + "],\"A\":5}");
        QTest::newRow("no table member") << QByteArray("{\"A\":[1]}");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        // "A" and "a" count as the same column name, so the table is refused.
        QTest::newRow("duplicate column")
            << QByteArray("{\"table\":[[\"A\",6],[\"a\",6]],\"A\":[1],\"a\":[1]}");
        QTest::newRow("string in integer column") << QByteArray("{\"table\":[[\"A\",6]],\"A\":[\"1\"]}");
        // 2147483648 is 2^31, one more than the largest Int32.
        QTest::newRow("int32 overflow") << QByteArray("{\"table\":[[\"A\",6]],\"A\":[2147483648]}");
        QTest::newRow("fraction in integer column") << QByteArray("{\"table\":[[\"A\",18]],\"A\":[1.5]}");
        QTest::newRow("number in string column") << QByteArray("{\"table\":[[\"A\",1]],\"A\":[1]}");
        // February 30 does not exist, so the date is refused.
        QTest::newRow("bad date") << QByteArray("{\"table\":[[\"A\",2]],\"A\":[\"2024-02-30\"]}");
        QTest::newRow("bad time") << QByteArray("{\"table\":[[\"A\",10]],\"A\":[\"25:00:00\"]}");
        QTest::newRow("bad base64") << QByteArray("{\"table\":[[\"A\",3]],\"A\":[\"@@@\"]}");
        QTest::newRow("bad decimal") << QByteArray("{\"table\":[[\"A\",8]],\"A\":[\"1,2x\"]}");
        // The input ends inside the value array.
        QTest::newRow("cut short") << QByteArray("{\"table\":[[\"A\",6]],\"A\":[1,2");
    }
    void badTables()
    {
        QFETCH(QByteArray, json);
        // Every row must end in a pel::Error. The text is not checked.
        QVERIFY(!errorOf([&] { decodeTable(json); }).isEmpty());
    }


    // Tables the one-pass reader takes itself, and what they must give.
    void onePassTables_data()
    {
        // onePass tells whether the one-pass reader takes the input itself (true) or declines and
        // leaves it to the general reader (false). Either way both readers must give the same
        // result.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("onePass");
        // Five columns, one each of the types used below, so every row of the first case below
        // holds one null per kind.
        const QByteArray d = "[[\"S\",26],[\"I\",6],[\"R\",7],[\"B\",4],[\"T\",11]]";
        QTest::newRow("nulls of every kind")
            << "{\"table\":" + d + ",\"S\":[null,\"a\"],\"I\":[null,1],\"R\":[null,2.5],"
               "\"B\":[null,true],\"T\":[null,\"2024-01-02T03:04:05.006\"]}" << true;
        QTest::newRow("escapes")
            << QByteArray("{\"table\":[[\"S\",1]],\"S\":[\"a\\\"b\\\\c\\/\\n\\t\\u0041\\u011f\","
                          "\"\\ud83d\\ude00\",\"\\ud800\",\"\"]}") << true;
        QTest::newRow("turkish and beyond the BMP")
            << QByteArray("{\"table\":[[\"AD\",26]],\"AD\":[\"ŞİĞÜÖÇ ığüşöç\",\"😀𝄞\",\"a\xff b\xc3\"]}")
            << true;
        QTest::newRow("spaces everywhere")
            << QByteArray(" { \"table\" : [ [ \"A\" , 6 ] ] , \"A\" : [ 1 , null , -3 ] } ") << true;
        // The value members may come in any order. Unknown members, even nested ones, are skipped.
        QTest::newRow("columns in another order, unknown members")
            << QByteArray("{\"table\":[[\"A\",6],[\"B\",1]],\"X\":{\"y\":[1,{}]},\"B\":[\"b\"],\"A\":[1]}")
            << true;
        // When a value member appears twice, the first array is used and the later one is ignored,
        // though it holds a string in an integer column.
        QTest::newRow("a column twice: the first counts")
            << QByteArray("{\"table\":[[\"A\",6]],\"A\":[1,2],\"A\":[\"x\"]}") << true;
        QTest::newRow("numbers")
            << QByteArray("{\"table\":[[\"R\",7],[\"I\",18]],\"R\":[-0,-0.0,1e2,0.1,123456789012345678,"
                          "1.7976931348623157e308],\"I\":[9223372036854775807,-9223372036854775808,0,-0,7,1]}")
            << true;
        QTest::newRow("no rows") << QByteArray("{\"table\":[[\"A\",6]],\"A\":[]}") << true;
        QTest::newRow("no columns") << QByteArray("{\"table\":[]}") << true;
        QTest::newRow("dates escaped")
            << QByteArray("{\"table\":[[\"D\",2],[\"T\",10]],\"D\":[\"\\u0032024-02-29\"],\"T\":[\"23:59:59.9999\"]}")
            << true;
        QTest::newRow("long definitions")
            << QByteArray("{\"table\":[[\"B\",8,0,0,2,12,12,0,true,false,0,false,false,[1]]],\"B\":[\" 1.5 \",2]}")
            << true;
        // The general reader decides these.
        QTest::newRow("cut short in a cell") << QByteArray("{\"table\":[[\"A\",1]],\"A\":[\"ab") << false;
        QTest::newRow("cut short after a column")
            << QByteArray("{\"table\":[[\"A\",6],[\"B\",6]],\"A\":[1],\"B\":[2]") << false;
        // B comes first with two values and A then has one, so the lengths differ after B has been
        // read.
        QTest::newRow("columns differ in length")
            << QByteArray("{\"table\":[[\"A\",6],[\"B\",6]],\"B\":[1,2],\"A\":[1]}") << false;
        QTest::newRow("a column missing")
            << QByteArray("{\"table\":[[\"A\",6],[\"B\",6]],\"A\":[1]}") << false;
        QTest::newRow("more values in a later column")
            << QByteArray("{\"table\":[[\"A\",6],[\"B\",6]],\"A\":[1],\"B\":[1,2]}") << false;
        // The first error met must be the same in both readers, whether it is a bad cell or the
        // broken syntax after it.
        QTest::newRow("bad cell then bad syntax")
            << QByteArray("{\"table\":[[\"A\",6]],\"A\":[\"x\"],\"B\":[1,}") << false;
        QTest::newRow("bad cell in the second column first")
            << QByteArray("{\"table\":[[\"A\",6],[\"B\",6]],\"B\":[\"x\"],\"A\":[1.5]}") << false;
        // The one-pass reader takes a table only when the "table" member comes first.
        QTest::newRow("table not first") << QByteArray("{\"A\":[1],\"table\":[[\"A\",6]]}") << false;
        QTest::newRow("a column named table")
            << QByteArray("{\"table\":[[\"table\",6]],\"x\":1}") << false;
        QTest::newRow("control character") << QByteArray("{\"table\":[[\"A\",1]],\"A\":[\"a\x01\"]}") << false;
        // A number with a leading zero is invalid JSON.
        QTest::newRow("leading zero") << QByteArray("{\"table\":[[\"A\",6]],\"A\":[01]}") << false;
        QTest::newRow("number out of range") << QByteArray("{\"table\":[[\"A\",7]],\"A\":[1e999]}") << false;
        // Year 0000 is refused as a date.
        QTest::newRow("year zero") << QByteArray("{\"table\":[[\"A\",2]],\"A\":[\"0000-01-01\"]}") << false;
        QTest::newRow("trailing garbage") << QByteArray("{\"table\":[]}x") << false;
        // 300 nested arrays in a member that is never used still lead to a decline, so the general
        // reader decides what happens.
        QTest::newRow("deep skipped member")
            << "{\"table\":[],\"x\":" + QByteArray(300, '[') + QByteArray(300, ']') + "}" << false;
    }
    void onePassTables()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, onePass);
        pel::TableData t;
        // The boolean tells whether the one-pass reader took the input. On false, the general
        // reader decides the result.
        QCOMPARE(detail::onePassTable(json, t), onePass);
        // Wrapped in a result envelope with one expected value, the table must get the same
        // take-or-decline answer.
        QCOMPARE(detail::onePassTableResult("{\"result\":[" + json + "]}", 1, t), onePass);
        const QString d = compareReaders(json);
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }

    void onePassTextsAndValues()
    {
        const pel::TableData t = decodeTable(
            "{\"table\":[[\"AD\",26],[\"N\",7]],\"AD\":[\"ŞİĞÜÖÇ\\u0131\",\"\\ud83d\\ude00 \xf0\x9d\x84\x9e\",null,\"a\\\"\\\\\"],"
            "\"N\":[null,-0.5,12.75,1e-3]}");
        QCOMPARE(t.rowCount(), 4);
        QCOMPARE(t.textAt(0, 0), u"ŞİĞÜÖÇı");
        QCOMPARE(t.textAt(1, 0), u"😀 𝄞");
        QVERIFY(t.isNull(2, 0));
        QCOMPARE(t.textAt(3, 0), u"a\"\\");
        QVERIFY(t.isNull(0, 1));
        QCOMPARE(t.realAt(1, 1), -0.5);
        QCOMPARE(t.realAt(2, 1), 12.75);
        QCOMPARE(t.realAt(3, 1), 0.001);
    }

    // Every cut of a real table, in both readers.
    void tablesCutAnywhere()
    {
        const QByteArray full = readData("stok_tablosu.json");
        // Every prefix, from empty to one byte short, must give the same error text, or the same
        // table, from both readers.
        for (qsizetype n = 0; n < full.size(); ++n) {
            const QString d = compareReaders(full.left(n));
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(n).arg(d)));
        }
        QVERIFY(compareReaders(full).isEmpty());
        pel::TableData t;
        // The full file must be taken by the one-pass reader and not just decoded.
        QVERIFY(detail::onePassTable(full, t));
    }

    void answersAroundTheTable_data()
    {
        QTest::addColumn<QByteArray>("body");
        // expected is the number of values the caller asks for in the result array.
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("onePass");
        const QByteArray t = "{\"table\":[[\"A\",6]],\"A\":[1]}";
        // More values than expected are accepted, and the table is still read from the first.
        QTest::newRow("more values") << "{\"result\":[" + t + ",2,\"x\",[1]]}" << 2 << true;
        QTest::newRow("other members") << "{\"result\":[" + t + "],\"x\":{}}" << 1 << true;
        // Fewer values than expected make the one-pass reader decline, and the general reader
        // reports the error.
        QTest::newRow("too few values") << "{\"result\":[" + t + "]}" << 2 << false;
        // An error member after the result makes the one-pass reader decline.
        QTest::newRow("error after the result") << "{\"result\":[" + t + "],\"error\":\"Yetki yok\"}" << 1 << false;
        QTest::newRow("result not first") << "{\"x\":1,\"result\":[" + t + "]}" << 1 << false;
        QTest::newRow("not a table first") << QByteArray("{\"result\":[1]}") << 1 << false;
        QTest::newRow("empty result") << QByteArray("{\"result\":[]}") << 1 << false;
        QTest::newRow("cut short") << "{\"result\":[" + t << 1 << false;
    }
    void answersAroundTheTable()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        QFETCH(bool, onePass);
        pel::TableData t;
        // The table must be the first value and "result" the first member before the one-pass
        // reader takes the answer.
        QCOMPARE(detail::onePassTableResult(body, expected, t), onePass);
        const Outcome g = outcomeOf([&] { return readTable(decodeResult(200, body, expected)[0]); });
        const Outcome q = outcomeOf([&] { return decodeTableResult(200, body, expected); });
        // Whatever the one-pass answer, decodeTableResult and the general path must raise the same
        // error or give the same table.
        QCOMPARE(q.error, g.error);
        QCOMPARE(difference(q.table, g.table), QString());
    }

    void streams()
    {
        QByteArray bytes;
        // All 256 byte values, 0 to 255, are included, so each one must be written as its own
        // number.
        for (int k = 0; k < 256; ++k)
            bytes += char(k);
        const QByteArray j = encodeStream(bytes);
        QVERIFY(j.startsWith("[0,1,2,"));
        QVERIFY(j.endsWith(",254,255]"));
        QCOMPARE(decodeStream(j), bytes);
        QCOMPARE(encodeStream(QByteArray()), QByteArray("[]"));
        QCOMPARE(decodeStream("[]"), QByteArray());
        // Each entry must be a whole number from 0 to 255. Fractions, strings, nulls, a non-array
        // and a cut-off array are all refused.
        for (const char* bad : {"[256]", "[-1]", "[1.5]", "[\"1\"]", "[null]", "{}", "[1,"})
            QVERIFY2(!errorOf([&] { decodeStream(bad); }).isEmpty(), bad);
    }

    void parametersBody()
    {
        TSonucBilgisi k;
        ListBuilder p;
        // add returns the builder, so the calls chain. An object is marshalled in place and
        // addNull writes null.
        p.add(u"BOSCH").add(qint32(-3)).add(2.5).add(true).add(k).addNull();
        const QByteArray body = p.parametersBody();
        QVERIFY(body.startsWith("{\"_parameters\":[\"BOSCH\",-3,2.5,true,{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,"));
        QVERIFY(body.endsWith("}},null]}"));
        // decodeParameters reads the "_parameters" array back in the same order it was built.
        const ListReader r = decodeParameters(body);
        QCOMPARE(r.size(), 6);
        QCOMPARE(r[0].toText(), u"BOSCH"_qs);
        QCOMPARE(r[1].toInt32(), -3);
        QCOMPARE(r[2].toDouble(), 2.5);
        QCOMPARE(r[3].toBool(), true);
        QVERIFY(readObject<TSonucBilgisi>(r[4]));
        // A null entry reads as no object, not as an error.
        QVERIFY(!readObject<TSonucBilgisi>(r[5]));
        // Reading past the last entry throws.
        QVERIFY(!errorOf([&] { r[6]; }).isEmpty());
        QCOMPARE(ListBuilder().parametersBody(), QByteArray("{\"_parameters\":[]}"));
        // Only an object with a "_parameters" member is accepted, so another member name or a bare
        // array is refused.
        QVERIFY(!errorOf([] { decodeParameters("{\"params\":[]}"); }).isEmpty());
        QVERIFY(!errorOf([] { decodeParameters("[]"); }).isEmpty());
    }

    void eachObjectOfAListCountsIdsFromOne()
    {
        ListBuilder p;
        p.add(TAcilisEkran()).add(TAcilisEkran());
        // Each object in a list is numbered from id 1 again, so two objects give two occurrences
        // of "id":1.
        QCOMPARE(p.resultBody().count("\"id\":1"), 2);
    }

    void resultEnvelope()
    {
        ListBuilder r;
        r.add(qint64(2)).addStream(QByteArray("\xff\xd8", 2));
        const QByteArray body = r.resultBody();
        // The stream is written as an array of byte numbers, so FF D8 becomes [255,216].
        QCOMPARE(body, QByteArray("{\"result\":[2,[255,216]]}"));
        const ListReader res = decodeResult(200, body, 2);
        QCOMPARE(res[0].toInt64(), 2);
        QCOMPARE(readStream(res[1]), QByteArray("\xff\xd8", 2));
        // errorBody escapes the quotes and writes ı as the UTF-8 bytes C4 B1.
        QCOMPARE(errorBody(u"Stok \"bulunamadı\""),
                 QByteArray("{\"error\":\"Stok \\\"bulunamad\xc4\xb1\\\"\"}"));
    }

    void failedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // An empty text means only that some error is expected. Its wording is not checked.
        QTest::addColumn<QString>("text");
        QTest::newRow("server error text")
            << 500 << QByteArray("{\"error\":\"Stok bulunamadı\"}") << u"Stok bulunamadı"_qs;
        QTest::newRow("status without json")
            << 404 << QByteArray("<html>") << u"Sunucu HTTP 404 durumuyla yanıt verdi"_qs;
        QTest::newRow("error with status 200")
            << 200 << QByteArray("{\"error\":\"Yetki yok\"}") << u"Yetki yok"_qs;
        QTest::newRow("not json") << 200 << QByteArray("garbage") << QString();
        QTest::newRow("cut short") << 200 << QByteArray("{\"result\":[1,") << QString();
        QTest::newRow("no result array") << 200 << QByteArray("{\"result\":5}") << QString();
        QTest::newRow("too few values")
            << 200 << QByteArray("{\"result\":[1]}")
            << u"Sunucunun yanıtında 2 değer bekleniyordu, 1 değer geldi"_qs;
        QTest::newRow("empty body") << 200 << QByteArray() << QString();
        // Input nested 5000 levels deep must end in an error.
        QTest::newRow("deep nesting") << 200 << QByteArray(5000, '[') << QString();
    }
    void failedAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // Every row asks for two values, which is why the "too few values" message expects 2.
        const QString err = errorOf([&] { decodeResult(status, body, 2); });
        QVERIFY(!err.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(err, text);
    }

    void wrongKindInResult()
    {
        // The result is read without error. The wrong kinds show up only when a value is read as a
        // given type.
        const ListReader res = decodeResult(200, "{\"result\":[\"x\",1.5,null]}", 3);
        QVERIFY(!errorOf([&] { res[0].toInt32(); }).isEmpty());
        // 1.5 is neither an Int32 nor text.
        QVERIFY(!errorOf([&] { res[1].toInt32(); }).isEmpty());
        QVERIFY(!errorOf([&] { res[1].toText(); }).isEmpty());
        QVERIFY(!errorOf([&] { readTable(res[2]); }).isEmpty());
        QVERIFY(!errorOf([&] { readStream(res[0]); }).isEmpty());
    }

    void stringEscapes()
    {
        // The string holds a quote, a backslash, a newline, a tab, the control character 0x01, a
        // slash, a Turkish letter and a character beyond the BMP.
        const QString s = u"a\"b\\c\n\t\x01/ğ😀"_qs;
        ListBuilder p;
        p.add(s);
        const QByteArray body = p.resultBody();
        QVERIFY(body.contains("a\\\"b\\\\c\\n\\t\\u0001/"));
        QCOMPARE(decodeResult(200, body, 1)[0].toText(), s);
        // When reading, \/ is accepted as '/' and a surrogate pair joins into one character.
        QCOMPARE(Document::parse("\"\\u011f\\ud83d\\ude00\\/\"").root().toText(), u"ğ😀/"_qs);
        // A raw control character inside a string, an unknown escape such as \x and a leading zero
        // are all refused.
        QVERIFY(!errorOf([] { Document::parse("\"a\x01\""); }).isEmpty());
        QVERIFY(!errorOf([] { Document::parse("\"\\x\""); }).isEmpty());
        QVERIFY(!errorOf([] { Document::parse("01"); }).isEmpty());
        // Broken UTF-8 becomes the replacement character, nothing else is lost.
        QCOMPARE(Document::parse("\"a\xff b\xc3\"").root().toText(), u"a\uFFFD b\uFFFD"_qs);
        // Each invalid byte is replaced on its own: the encoded surrogate ED A0 80 and the
        // overlong C0 AF give five replacement characters for five bytes.
        QCOMPARE(Document::parse("\"\xed\xa0\x80\xc0\xaf\"").root().toText(),
                 u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_qs);
        // An exponent beyond the double range is refused, not turned into infinity.
        QVERIFY(!errorOf([] { Document::parse("1e999"); }).isEmpty());
    }
};

// A QCoreApplication-based main is generated, so the tests need no display.
QTEST_GUILESS_MAIN(TestWire)
#include "test_wire.moc"
