/*
 * Keeps an INI-style settings file in memory. The constructor reads it once into ordered sections
 * of key/value lines, the Read methods look entries up by case-insensitive section and key names,
 * and the Write methods change only that in-memory copy. Nothing reaches disk until Kaydet
 * rewrites the whole file from the copy, as UTF-16 little-endian with a byte-order mark and CRLF
 * line ends.
 */
#include "ayardosyasi.h"

#include "platform/turkishtext.h"

#include <QFile>

namespace {

// Letter case is ignored, so "[Kullanici]" and "[kullanici]" name the same section, and the same
// holds for keys.
bool esit(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

TAyarDosyasi::TAyarDosyasi(QString yol) : m_yol(std::move(yol))
{
    // The file is read only here, so later changes on disk are not seen by this object.
    yukle();
}

bool TAyarDosyasi::Varmi() const
{
    return QFile::exists(m_yol);
}

QString TAyarDosyasi::Coz(const QByteArray& b)
{
    return pel::decodeText(b);
}

QByteArray TAyarDosyasi::Cp1254(const QString& metin)
{
    return pel::toCp1254(metin);
}

void TAyarDosyasi::yukle()
{
    m_bolumler.clear();
    QFile f(m_yol);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // At most 1 << 20 bytes (1 MiB) are read. A longer file is cut at that point, and a line split
    // there is parsed as it stands.
    const QString metin = Coz(f.read(1 << 20));
    Bolum* gecerli = nullptr;
    // Lines are split on \n only, and trimming removes the \r left by CRLF files.
    for (QString satir : metin.split(u'\n')) {
        satir = satir.trimmed();
        // Blank lines and ';' comment lines are skipped, so Kaydet does not write them back.
        if (satir.isEmpty() || satir.startsWith(u';'))
            continue;
        if (satir.startsWith(u'[')) {
            const qsizetype son = satir.indexOf(u']');
            // Without a closing bracket, the rest of the line is the name. For example, "[ a ] x"
            // gives son = 4, and mid(1, 3) trimmed gives "a".
            const QString ad = satir.mid(1, son < 0 ? -1 : son - 1).trimmed();
            // A repeated header continues the earlier section instead of making a second one. The
            // pointer is taken only after append, because appending can move the list's elements.
            gecerli = nullptr;
            for (Bolum& b : m_bolumler)
                if (esit(b.ad, ad))
                    gecerli = &b;
            if (!gecerli) {
                m_bolumler.append({ad, {}});
                gecerli = &m_bolumler.last();
            }
            continue;
        }
        const qsizetype esittir = satir.indexOf(u'=');
        // Keys before any header and lines without '=' are dropped, and a later Kaydet loses them.
        if (!gecerli || esittir < 0)
            continue;
        const QString anahtar = satir.left(esittir).trimmed();
        QString deger = satir.mid(esittir + 1).trimmed();
        // One matching pair of quotes is removed, so "\"abc\"" gives abc. A single quote character
        // on its own (size 1) is kept.
        if (deger.size() >= 2 && ((deger.startsWith(u'"') && deger.endsWith(u'"')) ||
                                  (deger.startsWith(u'\'') && deger.endsWith(u'\''))))
            deger = deger.mid(1, deger.size() - 2);
        bool vardi = false;
        for (const Satir& s : gecerli->satirlar)
            vardi = vardi || esit(s.anahtar, anahtar);
        // Because later duplicates are dropped here, each section holds each key once, which bul
        // and WriteString rely on.
        if (!vardi) // the first occurrence wins, as on Windows
            gecerli->satirlar.append({anahtar, deger});
    }
}

// The pointer refers into m_bolumler and stays valid only until the next write.
const TAyarDosyasi::Satir* TAyarDosyasi::bul(const QString& bolum, const QString& anahtar) const
{
    for (const Bolum& b : m_bolumler) {
        if (!esit(b.ad, bolum))
            continue;
        for (const Satir& s : b.satirlar)
            if (esit(s.anahtar, anahtar))
                return &s;
    }
    return nullptr;
}

QString TAyarDosyasi::ReadString(const QString& bolum, const QString& anahtar,
                                 const QString& varsayilan) const
{
    const Satir* s = bul(bolum, anahtar);
    return s ? s->deger : varsayilan;
}

bool TAyarDosyasi::ReadBool(const QString& bolum, const QString& anahtar, bool varsayilan) const
{
    const Satir* s = bul(bolum, anahtar);
    if (!s)
        return varsayilan;
    bool ok = false;
    const qlonglong n = s->deger.toLongLong(&ok);
    // Only a whole integer counts. "1" and "-3" give true and "0" gives false, while "yes" or
    // "1.0" fall back to varsayilan.
    return ok ? n != 0 : varsayilan;
}

void TAyarDosyasi::WriteString(const QString& bolum, const QString& anahtar, const QString& deger)
{
    // Line breaks would split the entry; the profile API cannot store them either.
    QString tek = deger;
    tek.replace(u'\r', u' ').replace(u'\n', u' ');
    // An existing key is overwritten in place. A new key goes at the end of its section, and a new
    // section goes at the end of the file.
    for (Bolum& b : m_bolumler) {
        if (!esit(b.ad, bolum))
            continue;
        for (Satir& s : b.satirlar)
            if (esit(s.anahtar, anahtar)) {
                s.deger = tek;
                return;
            }
        b.satirlar.append({anahtar, tek});
        return;
    }
    m_bolumler.append({bolum, {{anahtar, tek}}});
}

void TAyarDosyasi::WriteBool(const QString& bolum, const QString& anahtar, bool deger)
{
    WriteString(bolum, anahtar, deger ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TAyarDosyasi::Kaydet()
{
    QString metin;
    for (const Bolum& b : m_bolumler) {
        metin += u'[' + b.ad + QStringLiteral("]\r\n");
        for (const Satir& s : b.satirlar)
            metin += s.anahtar + u'=' + s.deger + QStringLiteral("\r\n");
    }
    // FF FE is the UTF-16LE byte-order mark, and each UTF-16 code unit is then written low byte
    // first.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : metin) {
        const char16_t u = c.unicode();
        bytes += char(u & 0xFF);
        bytes += char(u >> 8);
    }
    QFile f(m_yol);
    const bool yeni = !f.exists();
    if (yeni) {
        // Owner-only from the first byte: the file holds a password.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return false;
    } else if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
#ifndef Q_OS_WIN
    // Existing files are narrowed to owner-only too, after closing. The result reports only
    // whether every byte was written.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
#endif
    return ok;
}
