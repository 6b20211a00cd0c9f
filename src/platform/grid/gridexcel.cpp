/*
 * Writes the grid's visible columns to an .xlsx workbook through libxlsxwriter and turns the
 * program's number patterns into Excel number formats. excelNumberFormat splits a pattern into ';'
 * sections, ignoring any ';' inside quotes, and rebuilds each section as a quoted prefix, a digit
 * mask and a quoted suffix. exportExcel writes a bold header row, then the data rows in the
 * model's view order, with group header and group footer rows when the grid is grouped, then the
 * footer totals. saveExcelAs asks for a file name, forces the .xlsx extension, runs the export and
 * reports the result in a message box.
 */
#include "platform/grid/gridexcel.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"

#include "platform/datetime.h"
#include "platform/localtable.h"
#include "platform/seams.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QHash>

#include <xlsxwriter.h>


namespace pel {

namespace {

// Quotes are kept in the pieces, and a ';' inside them does not split. ",0.00 TL;-,0.00 TL" gives
// ",0.00 TL" and "-,0.00 TL". An empty pattern gives one empty section.
QStringList splitSections(const QString& pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar ch : pattern) {
        if (!quote.isNull()) {
            cur += ch;
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
            cur += ch;
        } else if (ch == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out << cur;
    return out;
}

// Embedded double quotes are escaped with a backslash. An empty literal returns nothing, so no
// stray "" appears in the format.
QString quoteLiteral(const QString& lit)
{
    if (lit.isEmpty())
        return {};
    QString s = lit;
    s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Text before the first placeholder (0 # , .) becomes the prefix, the run of placeholders becomes
// the digit mask, and the rest becomes the suffix. A quote also ends the run, and quoted text
// joins the prefix or suffix without its quotes. For example, ",0.00 TL" has prefix "", digits
// ",0.00" and suffix " TL", and gives #,##0.00" TL". "-,0.00 TL" gives "-"#,##0.00" TL".
QString convertSection(const QString& sec)
{
    QString prefix, suffix, digits;
    bool inDigits = false, afterDigits = false;
    QChar quote;
    for (QChar ch : sec) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            else
                (afterDigits || inDigits ? suffix : prefix) += ch;
            continue;
        }
        if (ch == u'\'' || ch == u'"') {
            quote = ch;
            if (inDigits) {
                inDigits = false;
                afterDigits = true;
            }
            continue;
        }
        const bool placeholder = ch == u'0' || ch == u'#' || ch == u',' || ch == u'.';
        if (placeholder && !afterDigits) {
            inDigits = true;
            digits += ch;
            continue;
        }
        if (inDigits) {
            inDigits = false;
            afterDigits = true;
        }
        (afterDigits ? suffix : prefix) += ch;
    }
    // Only the first '.' splits the mask. After it, only 0 and # are counted, so any other
    // characters there are dropped.
    const int dot = digits.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? digits : digits.left(dot);
    const QString decPart = dot < 0 ? QString() : digits.mid(dot + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int intZeros = int(intPart.count(QLatin1Char('0')));
    QString num;
    if (digits.isEmpty()) {
        num.clear();
    } else if (grouping) {
        // With grouping, the integer part is always rebuilt as #,### or #,##0, and zeros beyond
        // the first go in front. "#,###,##0.00" has one zero and gives #,##0.00; ",000" has three
        // and gives 00#,##0.
        num = intZeros == 0 ? QStringLiteral("#,###") : QStringLiteral("#,##0");
        if (intZeros > 1)
            num = QString(intZeros - 1, QLatin1Char('0')) + num;
    } else {
        // Without grouping, "000" stays 000 and any run of '#' becomes a single #.
        num = intZeros == 0 ? QStringLiteral("#") : QString(intZeros, QLatin1Char('0'));
    }
    const int decZeros = int(decPart.count(QLatin1Char('0')));
    const int decHashes = int(decPart.count(QLatin1Char('#')));
    // Decimal zeros come before hashes whatever the source order, so ".#0" becomes .0#.
    if (decZeros + decHashes > 0)
        num += QLatin1Char('.') + QString(decZeros, QLatin1Char('0')) +
               QString(decHashes, QLatin1Char('#'));
    return quoteLiteral(prefix) + num + quoteLiteral(suffix);
}

} // namespace

// An empty or blank pattern maps to Excel's General format. The converted sections are joined
// again with ';'.
QString excelNumberFormat(const QString& pattern)
{
    if (pattern.trimmed().isEmpty())
        return QStringLiteral("General");
    QStringList out;
    for (const QString& sec : splitSections(pattern))
        out << convertSection(sec);
    return out.join(QLatin1Char(';'));
}

// An empty name (a cancelled dialog) comes back unchanged. "a.xlsx" in any case is kept, "a.xls"
// or "a.xlsm" become "a.xlsx", "a." becomes "a.xlsx", and "a" or "a.txt" get ".xlsx" appended.
QString excelFileName(const QString& chosen)
{
    if (chosen.isEmpty())
        return chosen;
    const QFileInfo fi(chosen);
    const QString suffix = fi.suffix().toLower();
    if (suffix == u"xlsx")
        return chosen;
    if (suffix.startsWith(u"xls"))
        return chosen.left(chosen.size() - suffix.size()) + QStringLiteral("xlsx");
    if (chosen.endsWith(QLatin1Char('.')))
        return chosen + QStringLiteral("xlsx");
    return chosen + QStringLiteral(".xlsx");
}

// Returns false and stores a message in *error, when error is given, if the workbook cannot be
// created or if closing it fails. libxlsxwriter writes the file only at workbook_close.
bool GridView::exportExcel(const QString& path, QString* error) const
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        return fail(QStringLiteral("Excel dosyası oluşturulamadı."));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sayfa1");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Formats are cached by Excel format text plus a "|b" marker for bold. Each distinct
    // number/bold combination is therefore added to the workbook only once.
    QHash<QString, lxw_format*> formats;
    auto numFormat = [&](const QString& excel, bool isBold) -> lxw_format* {
        const QString key = excel + (isBold ? QStringLiteral("|b") : QString());
        if (auto it = formats.find(key); it != formats.end())
            return *it;
        lxw_format* f = workbook_add_format(wb);
        // General leaves the number format unset, so the library default applies.
        if (excel != u"General")
            format_set_num_format(f, excel.toUtf8().constData());
        if (isBold)
            format_set_bold(f);
        formats.insert(key, f);
        return f;
    };

    const GridModel* m = m_model;
    const LocalTable* t = m->table();
    // Sheet column i is the i-th visible grid column, not the grid column index, so every write
    // uses i for the sheet and cols[i] for the grid.
    const std::vector<int> cols = visibleColumns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const QByteArray h = column(cols[i]).headerText().toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(i), h.constData(), bold);
        // Pixel widths are divided by 7, with a minimum of 4: 90 px gives about 12.9, and 20 px
        // gives 4.
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i),
                             std::max(4.0, columnWidth(cols[i]) / 7.0), nullptr);
    }
    // Shared by the lambdas below. It starts under the header, and each data row, group header and
    // group summary row moves it down one.
    lxw_row_t row = 1;
    // Writes at the current row without moving it; the caller advances the row. An invalid value,
    // such as an average over only nulls, leaves the cell empty. Count with no format uses
    // General; other summaries fall back to the column's number pattern.
    auto writeSummary = [&](lxw_col_t x, int c, const SummaryDef& s, const QVariant& v) {
        if (!v.isValid())
            return;
        QString pattern = s.format;
        if (pattern.isEmpty() && s.kind != Summary::Count)
            pattern = m->numberPattern(c);
        worksheet_write_number(ws, row, x, v.toDouble(), numFormat(excelNumberFormat(pattern), true));
    };
    // Writes one table row. Picture columns, byte fields and null values stay empty. Columns with
    // a text handler or no bound field get the cell's display text.
    auto writeData = [&](int tr) {
        for (size_t i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            const GridColumn& col = column(c);
            const lxw_col_t x = lxw_col_t(i);
            const int f = m->fieldOf(c);
            if (col.type == ColumnKind::Picture)
                continue;
            if (col.textHandler || f < 0) {
                const QByteArray s = m->cellText(tr, c).toUtf8();
                if (!s.isEmpty())
                    worksheet_write_string(ws, row, x, s.constData(), nullptr);
                continue;
            }
            if (t->isNull(tr, f))
                continue;
            const FieldType type = t->field(f).type;
            // Numbers and booleans are written as numbers with the column's converted pattern, so
            // Excel can still calculate with them.
            if (isNumericType(type) || type == FieldType::Boolean) {
                worksheet_write_number(ws, row, x, t->data().numberAt(tr, f),
                                       numFormat(excelNumberFormat(m->numberPattern(c)), false));
            } else if (isDateTimeType(type)) {
                // Date and time fields are written as the number realAt returns, with a fixed
                // day.month.year and/or hour:minute:second format.
                const char* fmt = type == FieldType::Date   ? "dd.mm.yyyy"
                                  : type == FieldType::Time ? "hh:mm:ss"
                                                            : "dd.mm.yyyy hh:mm:ss";
                worksheet_write_number(ws, row, x, t->data().realAt(tr, f),
                                       numFormat(QString::fromLatin1(fmt), false));
            } else if (storageOf(type) == Storage::Bytes) {
                continue;
            } else {
                const QByteArray s = m->cellText(tr, c).toUtf8();
                worksheet_write_string(ws, row, x, s.constData(), nullptr);
            }
        }
        ++row;
    };
    // Without a table, or while the model is detached, only the header row is written.
    if (t && m->isAttached()) {
        // orderedRows is the filtered and sorted view order, so the sheet holds only the rows the
        // filters let through.
        const std::vector<int>& order = m->orderedRows();
        if (m->groupColumn() < 0) {
            for (int tr : order)
                writeData(tr);
        } else {
            // Every row of every group is written, whether or not the group is collapsed in the
            // grid, because the loop walks the group's range in the order rather than the view
            // items.
            for (int g = 0; g < m->groupCount(); ++g) {
                const GridModel::Group& grp = m->group(g);
                const QByteArray h = m->groupHeaderText(g).toUtf8();
                // The group header text goes in the first sheet column in bold, then the row
                // advances.
                worksheet_write_string(ws, row++, 0, h.constData(), bold);
                for (int i = grp.first; i < grp.first + grp.count; ++i)
                    writeData(order[size_t(i)]);
                // A group summary row is added only when some visible column has a group summary;
                // otherwise groups follow each other with no blank line.
                bool any = false;
                for (size_t i = 0; i < cols.size(); ++i) {
                    const SummaryDef& s = column(cols[i]).groupSummary;
                    if (s.kind == Summary::None)
                        continue;
                    any = true;
                    writeSummary(lxw_col_t(i), cols[i], s, m->groupFooterValue(g, cols[i]));
                }
                if (any)
                    ++row;
            }
        }
        // Footer totals go on the row after the last data or group row, and only when the grid
        // shows its footer.
        if (isFooterVisible()) {
            for (size_t i = 0; i < cols.size(); ++i) {
                const SummaryDef& s = column(cols[i]).footerSummary;
                if (s.kind != Summary::None)
                    writeSummary(lxw_col_t(i), cols[i], s, m->footerValue(cols[i]));
            }
        }
    }
    // Closing writes the file and frees the workbook. A close error is reported together with the
    // path.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        return fail(QStringLiteral("Excel dosyası yazılamadı: %1 (%2)")
                        .arg(path, QString::fromUtf8(lxw_strerror(err))));
    return true;
}

// Starts in the given folder, or in the Documents folder when none is given. Returns the saved
// path, or an empty string on cancel or failure.
QString GridView::saveExcelAs(QWidget* parent, const QString& folder)
{
    QString start = folder;
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = askSaveFileName(parent ? parent : this, QStringLiteral("Excel Kaydet"),
                                           QStringLiteral("Excel|*.xls*"), QStringLiteral("xlsx"),
                                           start);
    // A cancelled dialog returns quietly, with no message.
    if (chosen.isEmpty())
        return {};
    const QString path = excelFileName(chosen);
    QString error;
    if (!exportExcel(path, &error)) {
        // A failed export shows the text exportExcel stored and returns an empty path.
        plainMessage(error, this);
        return {};
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Bilgi"),
                    QStringLiteral("Excel dosyası kaydedildi:\n%1").arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Ok, parent ? parent : this);
    // The OK button is relabelled before the dialog runs.
    if (auto* ok = box.button(QMessageBox::Ok))
        ok->setText(QStringLiteral("Tamam"));
    execModal(box);
    return path;
}

} // namespace pel
