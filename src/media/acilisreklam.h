#pragma once
// The opening advertisements: one picture at a time with its title and its
// position ("2 / 5"), paged with the arrow buttons or the arrow keys. A
// click on a picture that carries a search text closes with OK; the opener
// then reads `arama`. Any other key, "Kapat" or the close box: Cancel.
// Pictures arrive as hexadecimal text and load in the background.

#include "remote/baglanti.h"
#include "remote/baglantiu.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace pel {
class BusyIndicator;
class ZoomPictureViewer;
} // namespace pel

class Tacilisreklam : public QDialog {
    Q_OBJECT
public:
    // Clones `bag`, copies `bilgi` and starts loading advertisement 1. The
    // caller owns the window (unique_ptr), runs it with pel::execModal and
    // frees it.
    static Tacilisreklam* Ac(QWidget* owner, const TBaglanti& bag, const TSonucBilgisi& bilgi);
    ~Tacilisreklam() override;

    int adet = 0;                       // number of advertisements, from the server
    std::shared_ptr<TBaglanti> con;     // the window's own clone of the opener's connection
    std::unique_ptr<TSonucBilgisi> Bilgim;
    int sirasi = 1;                     // 1-based number of the advertisement shown
    QString arama;                      // search text of the last loaded advertisement

    QLabel* Label1;                     // title
    pel::ZoomPictureViewer* cxImage1;   // the advertisement
    QToolButton* Button1;               // previous
    QToolButton* Button2;               // next
    pel::BusyIndicator* gifstokara;
    QLabel* Label2;                     // "2 / 5"
    QPushButton* Button1xxx;            // "Kapat"

    void REsimGoster(int i);
    void Button1Click();
    void Button2Click();
    void cxImage1Click();
    // True while a load runs.
    bool Yukleniyor() const { return m_yukleme > 0; }

Q_SIGNALS:
    void ReklamYuklendi(); // a load has ended, whatever its outcome

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    explicit Tacilisreklam(QWidget* owner);
    // FormKeyDown; true when the key was handled.
    bool FormKeyDown(int tus);
    void konumYaz();

    int m_yukleme = 0;  // loads running
    quint64 m_istek = 0; // number of the latest load; older results are dropped
};
