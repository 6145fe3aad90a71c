/*
 * Shows the bank accounts of one Mandant one at a time and adds, changes or deletes them through a
 * function list and an execute button. kontenLesen loads the accounts into m_konten and sets
 * m_position, kontoZeigen copies the account at that position into the fields, and eingaben builds
 * a record back from the fields for speichern. m_position indexes m_konten, and a negative value
 * stands for no current account, so both have to be renewed together. A successful save or
 * deletion ends in a fresh read, while database errors from either go through speicherfehler.
 */
#include "frmFirmenstammBanken.h"

#include "Auswahlliste.h"
#include "Bankauswahl.h"
#include "Bankverzeichnis.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "Funktionsliste.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Speicherfehler.h"
#include "Statustext.h"
#include "Stempelrahmen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the form, fills the bank list, connects the signals and reads the accounts, in that
// order. m_nav has to be set before kontenLesen hands it on, and the bank list has to be filled
// before kontoZeigen sets a value in it.
frmFirmenstammBanken::frmFirmenstammBanken(qint64 FirmenID, QWidget* eltern)
    : QWidget(eltern)
    , m_firmenId(FirmenID)
    , m_txtFirmenNr(textfeld(QStringLiteral("txtFirmenNr"), this))
    , m_cmbBLZ(new Auswahlliste(this))
    , m_txtBIC(textfeld(QStringLiteral("txtBIC"), this))
    , m_txtKonto(textfeld(QStringLiteral("txtKonto"), this, QStringLiteral("Bitte die Kontonummer (max. 10 Stellen)")))
    , m_txtKontoinhaber(textfeld(QStringLiteral("txtKontoinhaber"), this))
    , m_txtIBAN(textfeld(QStringLiteral("txtIBAN"), this,
          QStringLiteral("Bitte die IBAN eintragen oder mit Hilfe erzeugen lassen (Kontrolle nicht vergessen)")))
    , m_cmdErzeugen(new QPushButton(QStringLiteral("Erzeugen"), this))
    , m_chkStandardkonto(new QCheckBox(QStringLiteral("Standardkonto"), this))
    , m_chkSperre(new QCheckBox(QStringLiteral("Sperre"), this))
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(new QPushButton(QStringLiteral("Ausführen"), this))
    , m_stempel(new Stempelrahmen(this))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmFirmenstammBanken"));
    setWindowTitle(QStringLiteral("Bankkonten"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_txtFirmenNr->setReadOnly(true);
    m_txtFirmenNr->setText(QString::number(FirmenID));
    m_cmbBLZ->setObjectName(QStringLiteral("cmbBLZ"));
    m_cmdErzeugen->setObjectName(QStringLiteral("cmdErzeugen"));
    m_cmdErzeugen->setToolTip(QStringLiteral("Erzeugt aus Bank und Konto den IBAN-Code"));
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    funktionslisteFuellen(
        m_cmbFunktion, { Funktion::Hinzufuegen, Funktion::BitteWaehlen, Funktion::Bearbeiten, Funktion::Loeschen });
    // Index 1 is BitteWaehlen, the second entry passed above, so reordering that list means
    // changing this number too. The signal is not connected yet, so funktionGewaehlt does not run
    // here and the button is disabled explicitly.
    m_cmbFunktion->setCurrentIndex(1);
    m_cmdAusfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    m_cmdAusfuehren->setEnabled(false);

    auto* oben = new QHBoxLayout;
    oben->addWidget(m_cmbFunktion, 1);
    oben->addWidget(m_cmdAusfuehren);
    auto* ibanZeile = new QHBoxLayout;
    ibanZeile->addWidget(m_txtIBAN, 1);
    ibanZeile->addWidget(m_cmdErzeugen);
    auto* kennzeichen = new QHBoxLayout;
    kennzeichen->addWidget(m_chkStandardkonto);
    kennzeichen->addWidget(m_chkSperre);
    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Mandant"), m_txtFirmenNr);
    formular->addRow(QStringLiteral("Bankleitzahl"), m_cmbBLZ);
    formular->addRow(QStringLiteral("BIC"), m_txtBIC);
    formular->addRow(QStringLiteral("Konto"), m_txtKonto);
    formular->addRow(QStringLiteral("Kontoinhaber"), m_txtKontoinhaber);
    formular->addRow(QStringLiteral("IBAN"), ibanZeile);
    formular->addRow(kennzeichen);
    auto* navigation = new QHBoxLayout;
    m_nav = navigationsleiste(this, navigation, [this](int schritt) { navigieren(schritt); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(formular);
    layout->addLayout(navigation);
    layout->addWidget(m_stempel);

    // Filled before bankGewaehlt is connected, so index changes during filling do not write into
    // the BIC field.
    BLZAnzeigen(*m_cmbBLZ);
    connect(m_cmbBLZ, &QComboBox::currentIndexChanged, this, &frmFirmenstammBanken::bankGewaehlt);
    connect(m_cmbFunktion, &QComboBox::currentIndexChanged, this, &frmFirmenstammBanken::funktionGewaehlt);
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmFirmenstammBanken::ausfuehren);
    connect(m_cmdErzeugen, &QPushButton::clicked, this, &frmFirmenstammBanken::ibanErzeugen);

    Statustext(QStringLiteral("Bankkonten geladen..."));
    kontenLesen(0);
    QApplication::restoreOverrideCursor();
}

// The window has no parent here and deletes itself on closing (WA_DeleteOnClose), so the returned
// pointer must not be used after that.
frmFirmenstammBanken* frmFirmenstammBanken::Aufruf(qint64 FirmenID)
{
    auto* fenster = new frmFirmenstammBanken(FirmenID);
    kindfensterZeigen(fenster);
    return fenster;
}

// Replaces the list and picks the account to show. The argument is an account ID after a save, 0
// on opening and -1 after a deletion. An empty list is reported with message 72 just for 0, so
// deleting the last account blanks the form without that second message.
void frmFirmenstammBanken::kontenLesen(qint64 zeigen)
{
    DbFehler fehler;
    m_konten = firmenkontenLesen(m_firmenId, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Lesen der Bankkonten."), QStringLiteral("frmFirmenstammBanken.Laden"));
    m_position = positionNachLesen(m_nav, m_konten, &Firmenkonto::ID, zeigen);
    if (m_position < 0 && zeigen == 0)
        katalogmeldung(72, Symbol::Information, QString(), this);
    kontoZeigen();
}

void frmFirmenstammBanken::navigieren(int schritt)
{
    m_position = DatensatzNavigieren(m_nav, schritt, m_position, int(m_konten.size()));
    kontoZeigen();
}

void frmFirmenstammBanken::kontoZeigen()
{
    // Without a current account a default record is shown, which overwrites whatever the fields
    // held before.
    const Firmenkonto k = m_position >= 0 ? m_konten.at(m_position) : Firmenkonto {};
    // The bank comes first because a changed selection runs bankGewaehlt, which writes the BIC
    // from the directory. The next line then puts the stored BIC back, so the form shows what was
    // saved for the account.
    m_cmbBLZ->setWert(k.blz);
    m_txtBIC->setText(k.BIC);
    m_txtKonto->setText(k.Konto);
    m_txtKontoinhaber->setText(k.Kontoinhaber);
    m_txtIBAN->setText(k.IBAN);
    m_chkStandardkonto->setChecked(k.StandardkontoJN);
    m_chkSperre->setChecked(k.SperreJN);
    m_stempel->setzen(k.DatumAnlage, k.Anwender, k.DatumAenderung, k.AenderungsAnwender);
}

// Enables the button for real functions and prepares the form for a new account on Hinzufuegen.
// Bearbeiten and Loeschen return early, so the displayed account stays in the fields.
void frmFirmenstammBanken::funktionGewaehlt()
{
    const Funktion f = gewaehlteFunktion(m_cmbFunktion);
    m_cmdAusfuehren->setEnabled(f != Funktion::BitteWaehlen);
    if (f != Funktion::Hinzufuegen)
        return;
    m_cmbBLZ->setGewaehlteZeile(-1);
    for (QLineEdit* feld : { m_txtBIC, m_txtKonto, m_txtKontoinhaber, m_txtIBAN })
        feld->clear();
    m_chkStandardkonto->setChecked(false);
    m_cmbBLZ->setFocus();
}

// Keeps the BIC in step with the bank: column 3 of the selected row supplies it, and no selection
// (row -1, as funktionGewaehlt sets it) clears it.
void frmFirmenstammBanken::bankGewaehlt()
{
    if (m_cmbBLZ->gewaehlteZeile() < 0) {
        m_txtBIC->clear();
        return;
    }
    // Filialzeilen des Verzeichnisses haben keine BIC; dann gilt die der Bankleitzahl.
    QString bic = m_cmbBLZ->spaltenwert(3);
    if (bic.isEmpty()) {
        QString bankname;
        bic = BICErmitteln(m_cmbBLZ->wert(), bankname);
    }
    m_txtBIC->setText(bic);
}

// Needs bank and account number, and stops if the check reports one missing. The result is written
// even when empty, so an earlier IBAN does not remain next to message 75.
void frmFirmenstammBanken::ibanErzeugen()
{
    if (PflichtfelderPruefen({ m_cmbBLZ, m_txtKonto }))
        return;
    const QString iban = deutscheIbanErzeugen(m_cmbBLZ->wert(), m_txtKonto->text());
    m_txtIBAN->setText(iban);
    if (iban.isEmpty())
        katalogmeldung(75, Symbol::Warnung, QString(), this);
}

// Collects the form into a record without setting its ID; speichern adds that, from the insert or
// from the current account. The bank name has no field of its own and comes from column 2 of the
// selected bank row.
Firmenkonto frmFirmenstammBanken::eingaben() const
{
    Firmenkonto k;
    k.FirmenID = m_firmenId;
    k.blz = m_cmbBLZ->wert().trimmed();
    k.Bankname = m_cmbBLZ->spaltenwert(2);
    k.BIC = m_txtBIC->text();
    k.Konto = m_txtKonto->text();
    k.Kontoinhaber = m_txtKontoinhaber->text();
    k.IBAN = m_txtIBAN->text().trimmed();
    k.StandardkontoJN = m_chkStandardkonto->isChecked();
    k.SperreJN = m_chkSperre->isChecked();
    return k;
}

void frmFirmenstammBanken::ausfuehren()
{
    const Funktion f = gewaehlteFunktion(m_cmbFunktion);
    if (f == Funktion::Hinzufuegen || f == Funktion::Bearbeiten)
        speichern(f == Funktion::Hinzufuegen);
    else if (f == Funktion::Loeschen)
        loeschen();
}

// Checks the mandatory fields before touching the database, then inserts or updates. Returns true
// after a successful write and false for missing input or an error, in which case the entries stay
// in the form for correction.
bool frmFirmenstammBanken::speichern(bool neu)
{
    if (PflichtfelderPruefen({ m_cmbBLZ, m_txtBIC, m_txtKonto, m_txtKontoinhaber, m_txtIBAN }))
        return false;
    Firmenkonto k = eingaben();
    DbFehler fehler;
    if (neu) {
        k.ID = firmenkontoAnlegen(k, &fehler);
    } else if (m_position < 0) {
        // Changing needs an existing account, so an empty list produces this error locally and
        // takes the same path as one from the database. Adding does not depend on m_position and
        // works with an empty list.
        fehler = { Jet::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz.") };
    } else {
        k.ID = m_konten.at(m_position).ID;
        fehler = firmenkontoAendern(k);
    }
    if (fehler.istFehler()) {
        speicherfehler(fehler);
        return false;
    }
    // Reading again by ID brings the saved account back into view: if the insert returned 12,
    // kontenLesen(12) looks for that account in the new list.
    kontenLesen(k.ID);
    katalogmeldung(neu ? 68 : 70, Symbol::Information, QString(), this);
    return true;
}

// Deletes the current account after question 74 is confirmed. The position is checked first,
// because m_konten.at needs a valid index.
void frmFirmenstammBanken::loeschen()
{
    if (m_position < 0) {
        speicherfehler({ Jet::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz.") });
        return;
    }
    if (!katalogfrage(74, true, QString(), this))
        return;
    if (const DbFehler fehler = firmenkontoLoeschen(m_konten.at(m_position).ID); fehler.istFehler()) {
        speicherfehler(fehler);
        return;
    }
    katalogmeldung(69, Symbol::Information, QString(), this);
    kontenLesen(-1);
}

// Chooses text and symbol by error number: related records give message 73, a missing current
// record gives 72 as mere information, and other errors are passed on without a text of their own.
void frmFirmenstammBanken::speicherfehler(const DbFehler& fehler)
{
    const auto zeigen = [&](const QString& text, Symbol symbol) {
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Speichern des Bankkontos."),
            QStringLiteral("frmFirmenstammBanken.Ausfuehren"), this, text, symbol);
    };
    if (fehler.nummer == Jet::VerwandteDatensaetze)
        zeigen(MeldungLesen(73), Symbol::Fehler);
    else if (fehler.nummer == Jet::KeinAktuellerDatensatz)
        zeigen(MeldungLesen(72), Symbol::Information);
    else
        zeigen(QString(), Symbol::Fehler);
}

// The signal goes out while the object still exists, since WA_DeleteOnClose defers the deletion
// until after this handler.
void frmFirmenstammBanken::closeEvent(QCloseEvent* event)
{
    Statustext(QStringLiteral(" "));
    QWidget::closeEvent(event);
    emit geschlossen();
}
