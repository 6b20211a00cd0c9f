#include "pencereacicilari.h"

#include "anaform.h"
#include "documents/raporform.h"
#include "platform/error.h"
#include "platform/seams.h"
#include "remote/utils.h"
#include "salesrep/seccari.h"
#include "signin/girisform.h"

#include <memory>

void PencereAcicilariniKaydet()
{
    // The customer selection: the login's step for kinds 1 and 2 and "Başka Cari Seç".
    Tgirisform::SetCariSecimAcici([](QWidget* sahip, TBaglanti& bag, TSonucBilgisi& bilgi) {
        auto f = std::make_unique<Tseccari>(sahip);
        f->bag = &bag;
        f->bilgim = &bilgi;
        // counters the server cannot give: the user is told, the window opens without them
        try {
            f->SepetSayisiYaz();
            f->TusSonuclari();
        } catch (const pel::Error& e) {
            MesajGoster(e.text(), mtError, mbOKSeti, mbOK);
        }
        return pel::execModal(*f);
    });
    // "Raporlar" of the general menu.
    TForm1::SetRaporAcici([](TForm1& ana) {
        auto f = std::make_unique<Traporform>(&ana);
        f->bag = ana.bagc.CloneConnection();
        f->sbilgi = &ana.sbilgi;
        f->setWindowState(Qt::WindowMaximized);
        pel::execModal(*f);
    });
}
