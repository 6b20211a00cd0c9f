#pragma once
// "Tarih Seç": a small dialog that returns one date or a date range.
//
//   Ttarihsec t(this);
//   t.TekTarih();                 // one date: the second box is hidden
//   if (pel::execModal(t) == 1)
//       use(t.Tarih1(), t.Tarih2());

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

class Ttarihsec : public QDialog {
    Q_OBJECT
public:
    explicit Ttarihsec(QWidget* owner); // FormCreate: both dates today

    QLabel* Label1;                     // "Tarih 1:"
    QDateEdit* DateTimePicker1;
    QLabel* Label2;                     // "Tarih 2:"
    QDateEdit* DateTimePicker2;
    QPushButton* Button1;               // "Seç": result 1

    // Asks for one date: hides Label2 and DateTimePicker2.
    void TekTarih();
    // The chosen calendar days.
    QDate Tarih1() const;
    QDate Tarih2() const;

    void Button1Click();
    void reject() override; // any other way out: result 2

protected:
    void showEvent(QShowEvent* e) override;
};
