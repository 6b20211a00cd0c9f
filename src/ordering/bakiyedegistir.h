#pragma once
// "Bakiye Değiştir": the new balance of one open order line. Result 1:
// change ("Değiştir", or Enter with a value above 0), 2: cancel.

#include <QDialog>

class QLabel;
class QPushButton;

namespace pel {
class IntSpinBox;
}

class Tbakiyedegistir : public QDialog {
    Q_OBJECT
public:
    explicit Tbakiyedegistir(QWidget* owner);

    QLabel *barkod, *adi, *finishkod, *marka, *model;
    QLabel *alinansiparis, *teslimedilen, *elimizde, *eskibakiye;
    QLabel* elimizdeBaslik; // "Elimizde:" stays when the value is hidden
    pel::IntSpinBox* adet;  // "Yeni bakiye:", 1 to 1000, starts at 1
    QPushButton* Button1;   // "Değiştir"
    QPushButton* Button2;   // "Vazgeç"

    // The typed new balance (a typed 0 too); the box's last value when it
    // holds no number.
    int YeniBakiye() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void degistir(); // closes with result 1
    int m_yeni = -1;
};

// Numbers of the editor in the shortest general decimal form (3, 2.5).
QString KisaSayi(double v);
