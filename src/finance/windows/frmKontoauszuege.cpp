/*
 * Shows the imported bank statement lines of a client for a period and lets the user import
 * further statements, open or cancel the member behind a line, or delete a line.
 * KontoauszuegeAnzeigen reads the lines into m_zeilen and appends them to the model in the same
 * order; gewaehlteZeile relies on this to get from the selected row back to its record.
 * m_zeilenFirmenID keeps the client for whom the lines were read, and the actions on a line use
 * it. Import, cancellation and deletion end by reading the list again, which makes earlier
 * pointers into m_zeilen invalid.
 */
#include "frmKontoauszuege.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "KindfensterOeffnen.h"
#include "KontoauszugImport.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Listensortierung.h"
#include "Meldungsbox.h"
#include "Rueckgabegruende.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "frmMitglieder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// One replacement for the file dialog, shared by all windows of this class. Returned by reference,
// so that dateiauswahlAbfangen can set it and KontoDatenEinlesen can call it. While it is empty,
// the real dialog opens.
std::function<QString()>& dateiabfang()
{
    static std::function<QString()> abfang;
    return abfang;
}

QLineEdit* kontofeld(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = textfeld(name, eltern);
    feld->setReadOnly(true);
    return feld;
}

// Ten characters are exactly a date such as 31.03.2025.
QLineEdit* auszugsdatumsfeld(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = textfeld(name, eltern);
    feld->setMaxLength(10);
    datumsbreite(feld);
    return feld;
}

/// "1 Zeile", "3 Zeilen".
QString mitAnzahl(int anzahl, const QString& einzahl, const QString& mehrzahl)
{
    // Anything but 1 takes the plural, 0 included: "0 Zeilen". The words may bring a verb along,
    // as the import message does with "ist" and "sind".
    return QStringLiteral("%1 ").arg(anzahl) + (anzahl == 1 ? einzahl : mehrzahl);
}

// Turns an invalid date into nullopt as well, so callers have one case to check and no invalid
// date reaches the query.
std::optional<QDate> datumAusFeld(const QLineEdit* feld)
{
    const std::optional<QDate> d = datumAusEingabe(feld->text());
    return d && d->isValid() ? d : std::nullopt;
}

} // namespace

// Sets boxes and dates before connecting the signals, so the list is read once at the end and not
// at each step. m_modell has to be created before m_lvKontodaten, which takes it.
frmKontoauszuege::frmKontoauszuege(QWidget* eltern)
    : QWidget(eltern)
    , m_modell(new Listenmodell({ QStringLiteral("MitgliederID"), QStringLiteral("Name"), QStringLiteral("IBAN"),
                                    QStringLiteral("V-Zweck"), QStringLiteral("Betrag"), QStringLiteral("Status"),
                                    QStringLiteral("ID"), QStringLiteral("Rückgabegrund"),
                                    QStringLiteral("Zuordnung") },
          this))
    , m_cmbMandant(liste(QStringLiteral("cmbMandant"), false, this))
    , m_txtDatumVon(auszugsdatumsfeld(QStringLiteral("txtDatumVon"), this))
    , m_txtDatumBis(auszugsdatumsfeld(QStringLiteral("txtDatumBis"), this))
    , m_cmbKonto(liste(QStringLiteral("cmbKonto"), false, this))
    , m_txtKonto(kontofeld(QStringLiteral("txtKonto"), this))
    , m_txtBLZ(kontofeld(QStringLiteral("txtBLZ"), this))
    , m_txtBIC(kontofeld(QStringLiteral("txtBIC"), this))
    , m_txtInhaber(kontofeld(QStringLiteral("txtInhaber"), this))
    , m_txtIBAN(kontofeld(QStringLiteral("txtIBAN"), this))
    , m_txtSepaID(kontofeld(QStringLiteral("txtSepaID"), this))
    , m_lvKontodaten(modellansicht(QStringLiteral("lvKontodaten"), m_modell, this))
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("&Ausführen"), this))
    , m_cmdAktualisieren(knopf(QStringLiteral("cmdAktualisieren"), QStringLiteral("&Aktualisieren"), this))
{
    setWindowTitle(QStringLiteral("Kontoauszüge (Abgleich)"));
    // The view works on a sorting model in front of m_modell. gewaehlteZeile needs it to translate
    // a row as shown into a row of m_zeilen.
    m_sortierung = qobject_cast<Listensortierung*>(m_lvKontodaten->model());
    ibanBreite(m_txtIBAN);
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_cmbFunktion->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));

    auto* kriterien = new QGroupBox(QStringLiteral("Auswahlkriterium ..."), this);
    auto* kForm = new QFormLayout(kriterien);
    kForm->addRow(QStringLiteral("Mandant"), m_cmbMandant);
    kForm->addRow(QStringLiteral("Datum von"), m_txtDatumVon);
    kForm->addRow(QStringLiteral("Datum bis"), m_txtDatumBis);

    auto* konto = new QGroupBox(QStringLiteral("Auswahl des Buchungskonto"), this);
    auto* ktForm = new QFormLayout(konto);
    ktForm->addRow(QStringLiteral("Kontoauswahl"), m_cmbKonto);
    ktForm->addRow(QStringLiteral("Konto"), m_txtKonto);
    ktForm->addRow(QStringLiteral("BLZ"), m_txtBLZ);
    ktForm->addRow(QStringLiteral("BIC"), m_txtBIC);
    ktForm->addRow(QStringLiteral("Inhaber"), m_txtInhaber);
    ktForm->addRow(QStringLiteral("IBAN"), m_txtIBAN);
    ktForm->addRow(QStringLiteral("SEPA-ID"), m_txtSepaID);

    auto* oben = new QHBoxLayout;
    oben->addWidget(kriterien, 1);
    oben->addWidget(konto, 1);

    auto* daten = new QGroupBox(QStringLiteral("Kontodaten"), this);
    auto* dLayout = new QVBoxLayout(daten);
    dLayout->addWidget(m_lvKontodaten);

    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(m_cmbFunktion);
    unten->addWidget(m_cmdAusfuehren);
    unten->addWidget(m_cmdAktualisieren);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(daten, 1);
    layout->addLayout(unten);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    MandantenAnzeigen(*m_cmbMandant, Mandantenform::Zugeordnete);
    mandantGewaehlt();
    // Each item carries its Funktion as data, and both the button state and ausfuehren go by that.
    // The labels can therefore change freely.
    m_cmbFunktion->addItem(QStringLiteral("Bitte wählen ..."), QVariant::fromValue(Funktion::Keine));
    m_cmbFunktion->addItem(QStringLiteral("Kontoauszug einlesen"), QVariant::fromValue(Funktion::Einlesen));
    m_cmbFunktion->addItem(QStringLiteral("Bearbeiten"), QVariant::fromValue(Funktion::Bearbeiten));
    m_cmbFunktion->addItem(QStringLiteral("Kündigen"), QVariant::fromValue(Funktion::Kuendigen));
    m_cmbFunktion->addItem(QStringLiteral("Löschen"), QVariant::fromValue(Funktion::Loeschen));
    m_cmbFunktion->setCurrentIndex(0);
    m_cmdAusfuehren->setEnabled(false);
    Statustext(QStringLiteral("Kontodaten geladen..."));
    // Runs from today to the end of the month: on 10 March 2025 from 10.03.2025 to 31.03.2025.
    // Both fields must be filled before the first KontoauszuegeAnzeigen below, which refuses empty
    // ones.
    const QDate heute = QDate::currentDate();
    m_txtDatumVon->setText(heute.toString(QStringLiteral("dd.MM.yyyy")));
    m_txtDatumBis->setText(QDate(heute.year(), heute.month(), heute.daysInMonth()).toString(QStringLiteral("dd.MM.yyyy")));

    // A new client changes both the accounts and the lines. The account box below only refreshes
    // its fields, since the lines are read by client and period, not by account.
    connect(m_cmbMandant, &QComboBox::currentIndexChanged, this, [this] {
        mandantGewaehlt();
        KontoauszuegeAnzeigen();
    });
    connect(m_cmbKonto, &QComboBox::currentIndexChanged, this, &frmKontoauszuege::kontoGewaehlt);
    connect(m_cmbFunktion, &QComboBox::currentIndexChanged, this,
        [this] { m_cmdAusfuehren->setEnabled(m_cmbFunktion->currentData().value<Funktion>() != Funktion::Keine); });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmKontoauszuege::ausfuehren);
    connect(m_cmdAktualisieren, &QPushButton::clicked, this, &frmKontoauszuege::KontoauszuegeAnzeigen);
    // bearbeiten takes no index; it works on the current row, which the click has just set.
    connect(m_lvKontodaten, &QTreeView::doubleClicked, this, &frmKontoauszuege::bearbeiten);
    KontoauszuegeAnzeigen();
    // Override cursors are stacked. KontoauszuegeAnzeigen has set and restored its own, so this
    // one still needs its restore.
    QApplication::restoreOverrideCursor();
}

// Clears the message that the constructor left in the status line.
frmKontoauszuege::~frmKontoauszuege() { Statustext(QStringLiteral(" ")); }

frmKontoauszuege* frmKontoauszuege::Aufruf() { return kindfensterOeffnen<frmKontoauszuege>(); }

// The function given here stands in for the dialog until it is replaced: its result is taken as
// the file path, and an empty result counts as cancelled. Passing an empty function brings the
// dialog back.
void frmKontoauszuege::dateiauswahlAbfangen(std::function<QString()> abfang) { dateiabfang() = std::move(abfang); }

// Calls kontoGewaehlt itself, because the constructor runs this before the signal is connected,
// and later the index may stay the same although the accounts are others.
void frmKontoauszuege::mandantGewaehlt()
{
    FirmenstammBLZundKontoAnzeigen(*m_cmbKonto, m_cmbMandant->wert().toLongLong(), false);
    kontoGewaehlt();
}

// Without a selected row, for instance for a client without accounts, the fields are emptied, so
// no details of the previous account remain. The column numbers follow the list filled by
// FirmenstammBLZundKontoAnzeigen.
void frmKontoauszuege::kontoGewaehlt()
{
    const bool gewaehlt = m_cmbKonto->gewaehlteZeile() >= 0;
    m_txtBLZ->setText(gewaehlt ? m_cmbKonto->spaltenwert(2) : QString());
    m_txtBIC->setText(gewaehlt ? m_cmbKonto->spaltenwert(4) : QString());
    m_txtKonto->setText(gewaehlt ? m_cmbKonto->spaltenwert(5) : QString());
    m_txtInhaber->setText(gewaehlt ? m_cmbKonto->spaltenwert(6) : QString());
    m_txtIBAN->setText(gewaehlt ? m_cmbKonto->spaltenwert(7) : QString());
    m_txtSepaID->setText(gewaehlt ? m_cmbKonto->spaltenwert(8) : QString());
}

namespace {

/// Wohin eine Rücklastschrift gebucht ist, oder warum nirgends; leer für andere Zeilen.
QString zuordnungText(const Kontoauszugseintrag& z)
{
    // An assignment wins over a hint: run 12 and position 3 give "Lauf 12, Position 3", even if a
    // hint is stored too.
    if (z.zugeordnet())
        return QStringLiteral("Lauf %1, Position %2").arg(z.SepaIndex).arg(z.SepaPos);
    if (!z.Zuordnungshinweis.isEmpty())
        return QStringLiteral("nicht zugeordnet: ") + z.Zuordnungshinweis;
    return {};
}

} // namespace

// Replaces m_zeilen and the model together, so that row n of the model stays record n. With an
// unusable date it returns before touching either, and the old list remains usable.
void frmKontoauszuege::KontoauszuegeAnzeigen()
{
    const std::optional<QDate> von = datumAusFeld(m_txtDatumVon);
    const std::optional<QDate> bis = datumAusFeld(m_txtDatumBis);
    if (!von || !bis) {
        // If both dates are wrong, the first one is reported; the second follows at the next
        // attempt.
        QLineEdit* falsch = von ? m_txtDatumBis : m_txtDatumVon;
        meldung(QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(falsch->text()), Symbol::Fehler, this);
        falsch->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DbFehler fehler;
    // Remembered because the box may show another client later, while the lines still belong to
    // this one.
    m_zeilenFirmenID = m_cmbMandant->wert().toLongLong();
    m_zeilen = KontoauszuegeLesen(m_zeilenFirmenID, *von, *bis, &fehler);
    m_modell->leeren();
    for (const Kontoauszugseintrag& z : std::as_const(m_zeilen)) {
        const QString grund = z.Rueckgabegrund.isEmpty() ? QString() : rueckgabegrundAnzeige(z.Rueckgabegrund);
        // The order of the cells must match the headings given in the constructor. Member number 0
        // stands for no member and gives an empty cell, as do a missing amount and a missing
        // status. The final flag is true for lines that are assigned or carry a return reason.
        m_modell->zeileAnhaengen(
            { z.MitgliederID != 0 ? Listenzelle(QString::number(z.MitgliederID), z.MitgliederID) : Listenzelle(),
                Listenzelle(z.MitgliedsName), Listenzelle(z.IBAN), Listenzelle(z.Verwendungszweck),
                z.Betrag ? Listenzelle(z.Betrag->deutsch(), QVariant::fromValue(*z.Betrag)) : Listenzelle(),
                z.Verarbeitungsstatus ? Listenzelle(QString::number(*z.Verarbeitungsstatus), *z.Verarbeitungsstatus)
                                      : Listenzelle(),
                Listenzelle(QString::number(z.ID), z.ID), Listenzelle(grund), Listenzelle(zuordnungText(z)) },
            z.zugeordnet() || !z.Rueckgabegrund.isEmpty());
    }
    // Restored before a message box can open, which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
    if (fehler.istFehler())
        meldung(QStringLiteral("Die Kontoauszüge konnten nicht gelesen werden: %1").arg(fehler.text), Symbol::Fehler, this);
}

// Returns the record of the selected row, or null after telling the user, so callers just return
// on null. The pointer leads into m_zeilen and holds only until the list is read again.
const Kontoauszugseintrag* frmKontoauszuege::gewaehlteZeile()
{
    const QModelIndex index = m_lvKontodaten->selectionModel()->currentIndex();
    // A row can stay current after it has been deselected, so the selection is checked too.
    // mapToSource undoes the sorting: a line shown at the top but appended fifth gives row 4 and
    // with it m_zeilen.at(4).
    const int zeile = index.isValid() && m_lvKontodaten->selectionModel()->isRowSelected(index.row(), index.parent())
        ? m_sortierung->mapToSource(index).row()
        : -1;
    if (zeile >= 0 && zeile < m_zeilen.size())
        return &m_zeilen.at(zeile);
    meldung(QStringLiteral("Bitte wählen Sie zuerst eine Zeile der Liste."), Symbol::Information, this);
    return nullptr;
}

void frmKontoauszuege::ausfuehren()
{
    // There is no default branch, so a compiler can warn when a new Funktion has no case here.
    switch (m_cmbFunktion->currentData().value<Funktion>()) {
    case Funktion::Einlesen:
        KontoDatenEinlesen();
        break;
    case Funktion::Bearbeiten:
        bearbeiten();
        break;
    case Funktion::Kuendigen:
        kuendigen();
        break;
    case Funktion::Loeschen:
        loeschen();
        break;
    case Funktion::Keine:
        break;
    }
}

// Imports a statement file into the selected account, then sums up the result in one message whose
// extra sentences appear only when their count is not zero.
void frmKontoauszuege::KontoDatenEinlesen()
{
    // An empty selection converts to 0, so 0 means that no account is chosen. The import needs one
    // to attach the lines to.
    const qint64 FirmenBankID = m_cmbKonto->wert().toLongLong();
    if (FirmenBankID == 0) {
        meldung(QStringLiteral("Bitte wählen Sie zuerst das Konto, zu dem der Auszug gehört."), Symbol::Warnung, this);
        return;
    }
    const QString datei = dateiabfang() ? dateiabfang()()
                                        : QFileDialog::getOpenFileName(this, QStringLiteral("Kontoauszug einlesen"),
                                              QString(), QStringLiteral("Kontoauszüge (*.csv *.xml *.zip)"));
    // Cancelling the dialog is no error and ends without a message.
    if (datei.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Kontoauszugsimport ergebnis = kontoauszugImportieren(datei, m_cmbMandant->wert().toLongLong(), FirmenBankID);
    QApplication::restoreOverrideCursor();
    if (!ergebnis.erfolgreich()) {
        meldung(QStringLiteral("Der Kontoauszug wurde nicht eingelesen.\n\n%1").arg(ergebnis.fehler), Symbol::Fehler, this);
        return;
    }
    // The first arg call fills %1 and %2 together, the second %3. Five lines with one returned
    // debit that was assigned give "5 Zeilen eingelesen, davon 1 Rücklastschrift (1 einer
    // Lastschrift zugeordnet)."
    QString text = QStringLiteral("%1 eingelesen, davon %2 (%3 einer Lastschrift zugeordnet).")
                       .arg(mitAnzahl(ergebnis.eingelesen, QStringLiteral("Zeile"), QStringLiteral("Zeilen")),
                           mitAnzahl(ergebnis.ruecklastschriften, QStringLiteral("Rücklastschrift"),
                               QStringLiteral("Rücklastschriften")))
                       .arg(ergebnis.zugeordnet);
    if (ergebnis.doppelt > 0)
        text += ergebnis.doppelt == 1
            ? QStringLiteral("\n1 Zeile war schon eingelesen und wurde nicht noch einmal gespeichert.")
            : QStringLiteral("\n%1 Zeilen waren schon eingelesen und wurden nicht noch einmal gespeichert.")
                  .arg(ergebnis.doppelt);
    if (ergebnis.nichtGebucht == 1)
        text += QStringLiteral("\n1 Buchung hat die Bank erst vorgemerkt; sie kommt gebucht mit einem späteren Auszug "
                               "und wurde nicht eingelesen.");
    else if (ergebnis.nichtGebucht > 1)
        text += QStringLiteral("\n%1 Buchungen hat die Bank erst vorgemerkt; sie kommen gebucht mit einem späteren "
                               "Auszug und wurden nicht eingelesen.")
                    .arg(ergebnis.nichtGebucht);
    if (!ergebnis.nichtZugeordnet.isEmpty())
        text += QStringLiteral("\n%1 keinem Einzug zugeordnet; die Spalte \"Zuordnung\" der Liste sagt, warum.")
                    .arg(mitAnzahl(int(ergebnis.nichtZugeordnet.size()), QStringLiteral("Rücklastschrift ist"),
                        QStringLiteral("Rücklastschriften sind")));
    // Read before the message opens, because the message may refer to the column "Zuordnung". The
    // list still keeps to the period in the date fields.
    KontoauszuegeAnzeigen();
    meldung(text, Symbol::Information, this);
}

// Opens the member of the selected line for editing; reached by double click as well as through
// the function box.
void frmKontoauszuege::bearbeiten()
{
    const Kontoauszugseintrag* zeile = gewaehlteZeile();
    if (!zeile)
        return;
    if (zeile->MitgliederID == 0) {
        meldung(QStringLiteral("Zu dieser Zeile gehört kein Mitglied."), Symbol::Information, this);
        return;
    }
    // Das Mitglied gehört zum Mandanten der Liste; unter einem anderen fände das Fenster es nicht.
    auto* fenster = new frmMitglieder;
    fenster->Aufruf(
        QStringLiteral("Bearbeiten"), zeile->MitgliederID, m_zeilenFirmenID, QStringLiteral("*"), QStringLiteral("*"));
    kindfensterZeigen(fenster);
}

// Cancels the membership of the member to whom the selected line belongs, after asking. The line
// itself goes along to MitgliedKuendigen, which can also mark the returned debit.
void frmKontoauszuege::kuendigen()
{
    const Kontoauszugseintrag* gewaehlt = gewaehlteZeile();
    if (!gewaehlt)
        return;
    if (gewaehlt->MitgliederID == 0) {
        meldung(QStringLiteral("Zu dieser Zeile gehört kein Mitglied; es kann niemand gekündigt werden."),
            Symbol::Warnung, this);
        return;
    }
    // A copy, since the pointer would become invalid if the list were read again while the
    // question waits for an answer. The hint is needed after the cancellation too.
    const Kontoauszugseintrag zeile = *gewaehlt;
    if (!katalogfrage(77, true, QString(), this))
        return;
    const Kuendigungsergebnis ergebnis = MitgliedKuendigen(m_zeilenFirmenID, zeile, sitzung().Anwender);
    if (!ergebnis.erfolgreich()) {
        meldung(ergebnis.fehler, Symbol::Fehler, this);
        return;
    }
    QString text = QStringLiteral("Mitglied wurde gekündigt!");
    // The cancellation counts even if no debit was marked as returned. The user learns the reason
    // only if the line has one recorded.
    if (!ergebnis.positionZurueckgebucht && !zeile.Zuordnungshinweis.isEmpty())
        text += QStringLiteral("\n\nKeine Lastschrift wurde als zurückgebucht markiert: ") + zeile.Zuordnungshinweis;
    meldung(text, Symbol::Information, this);
    KontoauszuegeAnzeigen();
}

void frmKontoauszuege::loeschen()
{
    const Kontoauszugseintrag* gewaehlt = gewaehlteZeile();
    if (!gewaehlt)
        return;
    // Copied for the same reason as in kuendigen: the question comes between choosing the line and
    // using it.
    const Kontoauszugseintrag zeile = *gewaehlt;
    if (!katalogfrage(74, true, QString(), this))
        return;
    // Client, ID and IBAN all come from the line as it was read, not from the boxes above. After
    // an error the list is left as it is.
    if (const DbFehler f = BuchungssatzLoeschen(m_zeilenFirmenID, zeile.ID, zeile.IBAN); f.istFehler()) {
        meldung(QStringLiteral("Die Zeile wurde nicht gelöscht: %1").arg(f.text), Symbol::Fehler, this);
        return;
    }
    KontoauszuegeAnzeigen();
}
