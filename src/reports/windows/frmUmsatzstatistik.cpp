/*
 * Builds a read-only window that sets the turnover of one client in two years side by side. Both
 * halves are a Jahresansicht: ansichtBauen() creates its widgets, and jahrGewaehlt() reads the
 * selected year and refills its month fields, total and chart. ansichtBauen() has to run first,
 * because jahrGewaehlt() uses the pointers it stores. The chart type is shared, so artGewaehlt()
 * sets it on both charts at once.
 */
#include "frmUmsatzstatistik.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "KindfensterOeffnen.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "Umsatzstatistik.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString umsatzText(Geld betrag) { return betrag.deutsch() + QStringLiteral(" €"); }

} // namespace

frmUmsatzstatistik::frmUmsatzstatistik(QWidget* eltern)
    : QWidget(eltern)
    , m_cmbMandant(liste(QStringLiteral("cmbMandant"), false, this))
    , m_cmbArt(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmUmsatzstatistik"));
    setWindowTitle(QStringLiteral("Vergleichs-Statistik"));
    // Closing the window deletes it, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_cmbMandant->setToolTip(QStringLiteral("Wählen Sie eine Firma aus"));
    m_cmbArt->setObjectName(QStringLiteral("cmbArt"));
    m_cmbArt->addItems(diagrammarten());

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Mandant"), this));
    oben->addWidget(m_cmbMandant, 1);
    oben->addWidget(new QLabel(QStringLiteral("Diagramm"), this));
    oben->addWidget(m_cmbArt);
    auto* ansichten = new QHBoxLayout;
    ansichten->addWidget(ansichtBauen(m_erste, QStringLiteral("Jahr")));
    ansichten->addWidget(ansichtBauen(m_zweite, QStringLiteral("Vergleichsjahr")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(ansichten, 1);

    // The override cursor is a stack in Qt: this call needs its matching restoreOverrideCursor()
    // at the end of the constructor, so an early return in between would leave the wait cursor
    // standing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MandantenAnzeigen(*m_cmbMandant, Mandantenform::Zugeordnete, true);
    // Must come before the years are read, because umsatzjahre() gets its client from wert().
    m_cmbMandant->setGewaehlteZeile(0);
    DbFehler fehler;
    const QList<int> jahre = umsatzjahre(m_cmbMandant->wert().toLongLong(), &fehler);
    // A failed read is logged and does not stop the window from being built.
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Lesen der Umsatzjahre"), QStringLiteral("frmUmsatzstatistik"));
    const int heute = QDate::currentDate().year();
    // Iterates over pointers to the two members, so the lambda below can keep a copy of the
    // pointer that stays valid as long as the window lives.
    for (Jahresansicht* a : { &m_erste, &m_zweite }) {
        for (const int j : jahre)
            a->jahr->addItem(QString::number(j), j);
        // findData() gives -1 when the current year is not in the list. The box then has no
        // selection and jahrGewaehlt() takes its branch without a year.
        a->jahr->setCurrentIndex(a->jahr->findData(heute));
        // Das vorgewählte laufende Jahr ist schon geladen: die Ansicht zeigt nichts Leeres, das Zahlen hat.
        jahrGewaehlt(*a);
        // activated is emitted for a choice by the user, not for setCurrentIndex(). That is why
        // the constructor calls jahrGewaehlt() itself after each preselection.
        connect(a->jahr, &QComboBox::activated, this, [this, a] { jahrGewaehlt(*a); });
    }
    // Die zweite Ansicht vergleicht am Anfang mit dem Vorjahr, wenn es eines gibt.
    if (const int vorjahr = m_zweite.jahr->findData(heute - 1); vorjahr >= 0) {
        m_zweite.jahr->setCurrentIndex(vorjahr);
        jahrGewaehlt(m_zweite);
    }
    // Preselects "2D Bar". The signal is connected afterwards, so the chart type is applied by the
    // direct call.
    m_cmbArt->setCurrentIndex(1);
    artGewaehlt(1);
    connect(m_cmbArt, &QComboBox::currentIndexChanged, this, &frmUmsatzstatistik::artGewaehlt);
    QApplication::restoreOverrideCursor();
    Statustext(QStringLiteral("Vergleichs-Statistik geladen..."));
}

frmUmsatzstatistik* frmUmsatzstatistik::Aufruf() { return kindfensterOeffnen<frmUmsatzstatistik>(); }

QStringList frmUmsatzstatistik::diagrammarten()
{
    // The order is tied to artGewaehlt(), which derives the type from the index: 0 and 1 are bars,
    // 2 and 3 lines, 4 and 5 areas.
    return { QStringLiteral("3D Bar"), QStringLiteral("2D Bar"), QStringLiteral("3D Line"), QStringLiteral("2D Line"),
        QStringLiteral("3D Area"), QStringLiteral("2D Area") };
}

QWidget* frmUmsatzstatistik::ansichtBauen(Jahresansicht& a, const QString& name)
{
    // The name picks the group title and is also the suffix of the object names, for example
    // cmbJahr, diaJahr and txtJahr1 to txtJahr12.
    auto* rahmen = new QGroupBox(name == QLatin1String("Jahr") ? QStringLiteral("Umsatz") : QStringLiteral("Vergleich"), this);
    a.jahr = new QComboBox(rahmen);
    a.jahr->setObjectName(QStringLiteral("cmb") + name);
    a.diagramm = new Diagrammansicht(QStringLiteral("dia") + name, rahmen);
    auto* felder = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        a.monate[i] = new QLineEdit(umsatzText(Geld()), rahmen);
        a.monate[i]->setObjectName(QStringLiteral("txt%1%2").arg(name).arg(i + 1));
        a.monate[i]->setReadOnly(true);
        a.monate[i]->setAlignment(Qt::AlignRight);
        // Two blocks of six months: i % 6 is the row, and each block takes a label and a field
        // column. August (i = 7) lands in row 1, with its label in column 2 and its field in
        // column 3.
        felder->addWidget(new QLabel(monatsnamen()[i], rahmen), i % 6, (i / 6) * 2);
        felder->addWidget(a.monate[i], i % 6, (i / 6) * 2 + 1);
    }
    a.summe = new QLabel(rahmen);
    a.summe->setObjectName(QStringLiteral("lbl%1Summe").arg(name));
    auto* jahrzeile = new QHBoxLayout;
    jahrzeile->addWidget(new QLabel(QStringLiteral("Jahr"), rahmen));
    jahrzeile->addWidget(a.jahr);
    jahrzeile->addStretch(1);
    jahrzeile->addWidget(a.summe);
    auto* layout = new QVBoxLayout(rahmen);
    layout->addLayout(jahrzeile);
    layout->addWidget(a.diagramm, 1);
    layout->addLayout(felder);
    return rahmen;
}

void frmUmsatzstatistik::jahrGewaehlt(Jahresansicht& a)
{
    QStringList kurz;
    for (const QString& m : monatsnamen())
        kurz.append(m.left(3));
    Diagrammreihe reihe;
    reihe.name = QStringLiteral("Umsatz");
    // Without a selected year this stays default-constructed, and the code below still overwrites
    // the fields, total and chart of the previous selection.
    Umsatzjahr u;
    if (a.jahr->currentIndex() >= 0) {
        DbFehler fehler;
        u = umsatzjahr(m_cmbMandant->wert().toLongLong(), a.jahr->currentData().toInt(), &fehler);
        if (fehler.istFehler())
            fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Lesen des Umsatzes"), QStringLiteral("frmUmsatzstatistik"));
    }
    for (int i = 0; i < 12; ++i) {
        const Geld betrag = u.umsatz(i);
        a.monate[i]->setText(umsatzText(betrag));
        // The breakdown appears just for months with chargebacks. The empty text in the other case
        // removes a tooltip left by the year shown before.
        a.monate[i]->setToolTip(u.zurueckgebucht[i] == Geld()
                ? QString()
                : QStringLiteral("eingezogen %1, zurückgebucht %2").arg(umsatzText(u.eingezogen[i]), umsatzText(u.zurueckgebucht[i])));
        // The chart takes euros as double while Geld counts ten-thousandths: 125000 becomes 12.5.
        // The exact amount stays in the text beside it.
        reihe.werte.append(double(betrag.zehntausendstel()) / 10000.0);
        reihe.texte.append(umsatzText(betrag));
    }
    reihe.name = a.jahr->currentIndex() >= 0 ? a.jahr->currentText() : QStringLiteral("Umsatz");
    a.summe->setText(QStringLiteral("Summe: ") + umsatzText(u.summe()));
    a.diagramm->setTitel(a.jahr->currentIndex() >= 0 ? QStringLiteral("Umsatz %1").arg(a.jahr->currentText()) : QString());
    // The axis maximum needs the same division as the values. It comes from the largest month of
    // this year alone, so the two charts can have different scales.
    a.diagramm->setDaten(kurz, { reihe }, double(achsenmaximum(u.groessterMonat()).zehntausendstel()) / 10000.0);
}

void frmUmsatzstatistik::artGewaehlt(int index)
{
    const Diagrammansicht::Art art = index <= 1 ? Diagrammansicht::Art::Balken
        : index <= 3                            ? Diagrammansicht::Art::Linie
                                                : Diagrammansicht::Art::Flaeche;
    m_erste.diagramm->setArt(art);
    m_zweite.diagramm->setArt(art);
}
