/*
 * Builds the date dialog: two calendar date boxes that start on today's date, their bold labels
 * and a default "Seç" button, laid out in a fixed-size grid. "Seç" ends the dialog with 1 and
 * every reject path ends it with 2, so the caller checks for 1 before reading Tarih1 and Tarih2.
 * TekTarih only hides the second row, so Tarih2 still returns that box's date. Each time the
 * dialog is shown it is centred over its owner's window and the first box takes the focus.
 */
#include "tarihsec.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Setup shared by both boxes: object name, popup calendar, and a day.month.year display with
// two-digit day and month.
QDateEdit* tarihKutusu(QWidget* sahip, const char* ad)
{
    auto* d = new QDateEdit(QDate::currentDate(), sahip);
    d->setObjectName(QString::fromLatin1(ad));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setMinimumWidth(150);
    return d;
}
} // namespace

Ttarihsec::Ttarihsec(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("tarihsec"));
    setWindowTitle(QStringLiteral("Tarih Seç"));
    QFont f = font();
    f.setBold(true);
    setFont(f);

    Label1 = new QLabel(QStringLiteral("Tarih 1:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DateTimePicker1 = tarihKutusu(this, "DateTimePicker1");
    Label2 = new QLabel(QStringLiteral("Tarih 2:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DateTimePicker2 = tarihKutusu(this, "DateTimePicker2");
    Button1 = new QPushButton(QStringLiteral("Seç"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &Ttarihsec::Button1Click);

    auto* l = new QGridLayout(this);
    l->setContentsMargins(14, 14, 14, 14);
    l->setHorizontalSpacing(10);
    l->addWidget(Label1, 0, 0);
    l->addWidget(DateTimePicker1, 0, 1);
    l->addWidget(Label2, 1, 0);
    l->addWidget(DateTimePicker2, 1, 1);
    l->addWidget(Button1, 2, 0, 1, 2, Qt::AlignRight);
    // SetFixedSize keeps the window at its layout's size, so hiding the second row in TekTarih
    // also makes the dialog smaller.
    l->setSizeConstraint(QLayout::SetFixedSize);
    DateTimePicker1->setFocus();
}

void Ttarihsec::TekTarih()
{
    Label2->hide();
    DateTimePicker2->hide();
}

QDate Ttarihsec::Tarih1() const
{
    return DateTimePicker1->date();
}

QDate Ttarihsec::Tarih2() const
{
    return DateTimePicker2->date();
}

void Ttarihsec::Button1Click()
{
    done(1);
}

void Ttarihsec::reject()
{
    done(2);
}

void Ttarihsec::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // centred on the owner
    if (QWidget* s = parentWidget()) {
        const QRect g = s->window()->frameGeometry();
        // Puts the dialog's centre on the centre of the owner's top-level frame. This runs after
        // the base show so that rect() has the shown size.
        move(g.center() - rect().center());
    }
    DateTimePicker1->setFocus();
}
