#pragma once
// "Evrak Ayrıntısı": one invoice of the account statement: its lines, its
// header (date, kind, representative, number, payment term) and the totals
// the server computed; Excel export. The opener fills `fatura` and `alt`,
// calls EnIyile and shows the window.

#include "platform/localtable.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace pel {
class GridView;
}

class Tayrinti_fatura : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_fatura(QWidget* owner);
    ~Tayrinti_fatura() override;

    pel::LocalTable fatura; // the lines (FaturaGetir)
    pel::LocalTable alt;    // the totals, one row (FaturaAltGetir)

    pel::GridView* cxGrid2; // columns cxGridDBTableView1<FIELD>
    QGroupBox* sGroupBox1;  // "Evrak Bilgileri"
    QLabel *_tarih, *_evrakcinsi, *_saticiadi, *_evrakno, *_vadegun;
    QWidget* Panel6;
    QLabel *aratoplaml, *indiriml, *nettutarl, *vergil, *geneltoplaml;
    QPushButton* Kapat;     // "Kapat"
    QPushButton* Button2;   // "Excel Kaydet"

    // Amount pattern on the lines, widths to the content, header and
    // totals, and the window's size.
    void EnIyile();
    void KapatClick();
    void Button2Click();
};
