#pragma once
// "Stok Hareketleri": the movements of one stock item, as StokHareketVer
// delivered them. The window calls no server method.
//
//   std::unique_ptr<Thareket_stok> f(Thareket_stok::Ac(this, istemci.StokHareketVer(carino, stokno)));
//   pel::execModal(*f);

#include "platform/localtable.h"

#include <QDialog>

class QPushButton;

namespace pel {
class GridView;
}

class Thareket_stok : public QDialog {
    Q_OBJECT
public:
    // Centred on `owner`; `har` holds exactly `tablo`. The caller owns the window.
    static Thareket_stok* Ac(QWidget* owner, const pel::TableData& tablo);
    ~Thareket_stok() override;

    pel::LocalTable har;
    pel::GridView* cxGrid1; // columns cxGrid1DBTableView1<FIELD>
    QWidget* Panel1;
    QPushButton* Button1;   // "Kapat"

    void Button1Click();

private:
    explicit Thareket_stok(QWidget* owner);
};
