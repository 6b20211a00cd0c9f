#!/usr/bin/env python3
"""A part list workbook written by openpyxl (another producer than ours).

Text cells in shared strings (one in rich-text runs) and in inline strings.
Usage: xlsx_openpyxl.py OUT.xlsx
"""
import html
import re
import sys
import zipfile

from openpyxl import Workbook

out = sys.argv[1]
wb = Workbook()
ws = wb.active
ws.title = "Liste"
ws.append(["Parça Kodu", "Miktar", "Not"])
ws.append(["ŞAFT-İ 100", 3, "acil"])
ws.append([8690000000017, 2, None])
ws.append(["1K0 615 301 A", 1.0, "ön"])
ws.append([])
ws.append(["YAĞ FİLTRESİ", "4", None])
ws["A7"] = "INLINE-1"
ws["B7"] = 5
ws["A8"] = "PAYLAŞILAN"
ws["B8"] = 6
ws["A9"] = "paylaşılan"
ws["B9"] = 1
wb.save(out)

# This openpyxl writes every text as an inline string; the header and the
# first codes are moved into shared strings (one of them in two rich-text
# runs), as spreadsheet programs keep them.
with zipfile.ZipFile(out) as z:
    parts = {n: z.read(n) for n in z.namelist()}
sheet = parts["xl/worksheets/sheet1.xml"].decode("utf-8")
shared = []
for ref in ("A1", "B1", "C1", "A2", "A4"):
    m = re.search(r'<c r="%s"([^>]*) t="inlineStr"><is><t>([^<]*)</t></is></c>' % ref, sheet)
    assert m, ref
    shared.append(html.unescape(m.group(2)))
    sheet = sheet[:m.start()] + '<c r="%s"%s t="s"><v>%d</v></c>' % (ref, m.group(1), len(shared) - 1) + sheet[m.end():]
assert '<c r="A7"' in sheet and 't="inlineStr"' in sheet
parts["xl/worksheets/sheet1.xml"] = sheet.encode("utf-8")
items = []
for text in shared:
    if text.startswith("ŞAFT"):
        items.append('<si><r><rPr><b/></rPr><t>ŞAFT-</t></r><r><t xml:space="preserve">İ 100</t></r>'
                     '<rPh sb="0" eb="1"><t>X</t></rPh></si>')
    else:
        items.append("<si><t>%s</t></si>" % html.escape(text, quote=False))
parts["xl/sharedStrings.xml"] = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
    % (len(items), len(items), "".join(items))).encode("utf-8")
types = parts["[Content_Types].xml"].decode("utf-8")
types = types.replace("</Types>", '<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
                      'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
parts["[Content_Types].xml"] = types.encode("utf-8")
rels = parts["xl/_rels/workbook.xml.rels"].decode("utf-8")
rels = rels.replace("</Relationships>", '<Relationship Id="rIdPaylasilan" Type="http://schemas.openxmlformats.org/'
                    'officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
parts["xl/_rels/workbook.xml.rels"] = rels.encode("utf-8")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for n, b in parts.items():
        z.writestr(n, b)
