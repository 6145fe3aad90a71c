/*
 * Builds the window that lists due contributions for a client and period, lets the user tick them
 * and hands the ticked ones to the SEPA window. The constructor creates the fields, connects the
 * signals and then fills the lists, but reads no contributions; the rows first arrive when
 * FaelligeBeitraegeAnzeigen runs. That method turns the fields into a Beitragsauswahl, loads the
 * model and keeps the selection in m_geleseneAuswahl, which uebergeben later passes on together
 * with the ticked keys. Ticks live in the model and come back through hakenGeaendert, which
 * refreshes the sum. Rows shown in the view are sorted, so row numbers must be mapped between
 * m_sortierung and m_modell.
 */
#include "frmMitgliederbuchhaltung.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "FaelligeBeitraegeModell.h"
#include "Fehlerprotokoll.h"
#include "Fensterhilfen.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Listensortierung.h"
#include "Meldungsbox.h"
#include "SepaCodeliste.h"
#include "SepaListen.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "frmSepa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit* anzeigefeld(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = textfeld(name, eltern);
    feld->setReadOnly(true);
    return feld;
}

// Ten characters are exactly the length of dd.MM.yyyy. The limit does not check the date itself;
// that happens when the text is parsed by datumAusEingabe.
QLineEdit* datumsfeld(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = textfeld(name, eltern);
    feld->setMaxLength(10);
    datumsbreite(feld);
    return feld;
}

// daysInMonth follows the calendar, so a day in February gives the 28th, or the 29th in a leap
// year. The date passed in must be valid; the callers make sure of that.
QString letzterTagDesMonats(const QDate& tag)
{
    return datumAlsText(QDate(tag.year(), tag.month(), tag.daysInMonth()));
}

// A sum of 25,00 over two contributions reads "25,00 € /2". The same field shows either the whole
// list or the ticked rows, depending on the caller.
QString betragUndAnzahl(Geld summe, int anzahl)
{
    return summe.deutsch() + QStringLiteral(" € /") + QString::number(anzahl);
}

/// Ohne fällige Beiträge dieselbe Schreibweise wie mit: "0,00 € /0", nicht "0.00".
const QString KeineZeilen = betragUndAnzahl(Geld(), 0);

} // namespace

// Members are initialised in the order of their declaration, so m_modell must stay declared before
// m_lvBeitraege, whose view is built on it. The widgets are children of this window and are
// deleted with it.
frmMitgliederbuchhaltung::frmMitgliederbuchhaltung(QWidget* eltern)
    : QWidget(eltern)
    , m_modell(new FaelligeBeitraegeModell(sitzung().Waehrungszeichen, this))
    , m_cmbFirma(liste(QStringLiteral("cmbFirma"), false, this))
    , m_txtDatumVon(datumsfeld(QStringLiteral("txtDatumVon"), this))
    , m_txtDatumBis(datumsfeld(QStringLiteral("txtDatumBis"), this))
    , m_cmbZeitraum(liste(QStringLiteral("cmbZeitraum"), false, this))
    , m_cmbEinzugsTyp(new QComboBox(this))
    , m_chkNurAbbuchung(
          kaestchen(QStringLiteral("chkNurAbbuchung"), QStringLiteral("Nur Abbuchungsaufträge anzeigen"), this))
    , m_cmbKonto(liste(QStringLiteral("cmbKonto"), false, this))
    , m_txtBLZ(anzeigefeld(QStringLiteral("txtBLZ"), this))
    , m_txtKonto(anzeigefeld(QStringLiteral("txtKonto"), this))
    , m_txtBIC(anzeigefeld(QStringLiteral("txtBIC"), this))
    , m_txtInhaber(anzeigefeld(QStringLiteral("txtInhaber"), this))
    , m_txtIBAN(anzeigefeld(QStringLiteral("txtIBAN"), this))
    , m_txtSepaID(anzeigefeld(QStringLiteral("txtSepaID"), this))
    , m_chkAlle(kaestchen(QStringLiteral("chkAlle"), QStringLiteral("Alle Auswählen"), this))
    , m_chkAnzahl(kaestchen(QStringLiteral("chkAnzahl"), QString(), this))
    , m_txtAnzahl(textfeld(QStringLiteral("txtAnzahl"), this))
    , m_lvBeitraege(modellansicht(QStringLiteral("lvBeitraege"), m_modell, this))
    , m_txtGesamtanzahl(anzeigefeld(QStringLiteral("txtGesamtanzahl"), this))
    , m_txtBetrag(anzeigefeld(QStringLiteral("txtBetrag"), this))
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("&Ausführen"), this))
    , m_cmdAktualisieren(knopf(QStringLiteral("cmdAktualisieren"), QStringLiteral("&Aktualisieren"), this))
{
    setWindowTitle(QStringLiteral("Automatisches Last ,- und Überweisungsverfahren"));
    m_cmbEinzugsTyp->setObjectName(QStringLiteral("cmbEinzugsTyp"));
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_cmbFunktion->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));
    // The view does not carry m_modell directly but a sorting layer above it. Later code uses this
    // pointer without a check, so modellansicht has to keep supplying a Listensortierung.
    m_sortierung = qobject_cast<Listensortierung*>(m_lvBeitraege->model());
    // The upper bound keeps the later toInt within the range of int, and negative counts cannot be
    // entered. QLineEdit also withholds returnPressed while the validator does not accept the
    // text, so an empty field does not start anzahlEingeben.
    m_txtAnzahl->setValidator(new QIntValidator(0, 9999999, m_txtAnzahl));

    auto* kriterien = new QGroupBox(QStringLiteral("Auswahlkriterium ..."), this);
    auto* kForm = new QFormLayout(kriterien);
    kForm->addRow(QStringLiteral("Firma"), m_cmbFirma);
    kForm->addRow(QStringLiteral("Datum von"), m_txtDatumVon);
    kForm->addRow(QStringLiteral("Datum bis"), m_txtDatumBis);
    kForm->addRow(QStringLiteral("Zeitraum"), m_cmbZeitraum);
    kForm->addRow(QStringLiteral("Einzugs-Type"), m_cmbEinzugsTyp);
    kForm->addRow(m_chkNurAbbuchung);

    auto* konto = new QGroupBox(QStringLiteral("Buchen auf Mandanten - Konto ..."), this);
    auto* ktForm = new QFormLayout(konto);
    ktForm->addRow(QStringLiteral("Kontoauswahl"), m_cmbKonto);
    ktForm->addRow(QStringLiteral("BLZ"), m_txtBLZ);
    ktForm->addRow(QStringLiteral("Konto"), m_txtKonto);
    ktForm->addRow(QStringLiteral("BIC"), m_txtBIC);
    ktForm->addRow(QStringLiteral("Inhaber"), m_txtInhaber);
    ktForm->addRow(QStringLiteral("IBAN"), m_txtIBAN);
    ktForm->addRow(QStringLiteral("SEPA-ID"), m_txtSepaID);

    auto* oben = new QHBoxLayout;
    oben->addWidget(kriterien, 1);
    oben->addWidget(konto, 1);

    auto* ueberListe = new QHBoxLayout;
    ueberListe->addWidget(m_chkAlle);
    ueberListe->addStretch(1);
    ueberListe->addWidget(new QLabel(QStringLiteral("Anzahl eingeben"), this));
    ueberListe->addWidget(m_chkAnzahl);
    ueberListe->addWidget(m_txtAnzahl);

    auto* unten = new QGridLayout;
    unten->addWidget(new QLabel(QStringLiteral("Gesamtanzahl der Mitglieder:"), this), 0, 0);
    unten->addWidget(m_txtGesamtanzahl, 0, 1);
    unten->addWidget(new QLabel(QStringLiteral("Betrag Positionen / Anzahl"), this), 1, 0);
    unten->addWidget(m_txtBetrag, 1, 1);
    unten->addWidget(new QLabel(QStringLiteral("Bitte wählen Sie eine Funktion aus"), this), 0, 2);
    unten->addWidget(m_cmbFunktion, 1, 2);
    unten->addWidget(m_cmdAusfuehren, 1, 3);
    unten->addWidget(m_cmdAktualisieren, 1, 4);
    unten->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(ueberListe);
    layout->addWidget(m_lvBeitraege, 1);
    layout->addLayout(unten);

    // The signals are connected before the lists are filled, so slots may already run during
    // construction. The widgets they use must therefore exist by this point.
    connect(m_cmbFirma, &QComboBox::currentIndexChanged, this, &frmMitgliederbuchhaltung::mandantGewaehlt);
    connect(m_cmbKonto, &QComboBox::currentIndexChanged, this, &frmMitgliederbuchhaltung::kontoGewaehlt);
    connect(m_txtDatumVon, &QLineEdit::editingFinished, this, &frmMitgliederbuchhaltung::datumVonVerlassen);
    connect(m_modell, &FaelligeBeitraegeModell::hakenGeaendert, this, &frmMitgliederbuchhaltung::hakenGeaendert);
    connect(m_chkAlle, &QCheckBox::toggled, this, &frmMitgliederbuchhaltung::alleAuswaehlen);
    // The state is negated because the first argument means locking: a ticked box passes false and
    // frees the number field. The constructor makes the same call with true to match the box's
    // unticked start.
    connect(m_chkAnzahl, &QCheckBox::toggled, this, [this](bool an) { EingabenSperren(!an, { m_txtAnzahl }); });
    connect(m_txtAnzahl, &QLineEdit::returnPressed, this, &frmMitgliederbuchhaltung::anzahlEingeben);
    // An entry without data converts to the enum value 0, which is Keine, so the button also stays
    // disabled in that case.
    connect(m_cmbFunktion, &QComboBox::currentIndexChanged, this,
        [this] { m_cmdAusfuehren->setEnabled(m_cmbFunktion->currentData().value<Funktion>() != Funktion::Keine); });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmMitgliederbuchhaltung::ausfuehren);
    connect(m_cmdAktualisieren, &QPushButton::clicked, this, &frmMitgliederbuchhaltung::FaelligeBeitraegeAnzeigen);

    // Override cursors are stacked, so this call needs exactly one matching restoreOverrideCursor
    // at the end of the constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Gebucht wird für den angemeldeten Mandanten: die Liste zeigt ihn und bleibt gesperrt.
    MandantenAnzeigen(*m_cmbFirma, Mandantenform::Alle, false);
    // Called directly so that the accounts are loaded whether or not filling the client list
    // reported a change of index.
    mandantGewaehlt();
    EinzugsErmaechtigungAnzeigen(*m_cmbZeitraum);
    m_cmbFunktion->addItem(QStringLiteral("Bitte wählen ..."), QVariant::fromValue(Funktion::Keine));
    m_cmbFunktion->addItem(QStringLiteral("An Fibu übergeben (SEPA)..."), QVariant::fromValue(Funktion::UebergabeSepa));
    m_cmbFunktion->addItem(QStringLiteral("Hilfe ..."), QVariant::fromValue(Funktion::Hilfe));
    m_cmbFunktion->setCurrentIndex(0);
    m_cmdAusfuehren->setEnabled(false);
    codelisteFuellen(*m_cmbEinzugsTyp, SeqTypListeFuellen());
    m_chkNurAbbuchung->setChecked(true);
    EingabenSperren(true, { m_txtAnzahl });
    // There is nothing to tick yet; FaelligeBeitraegeAnzeigen enables the box once it has read at
    // least one row.
    m_chkAlle->setEnabled(false);
    m_txtAnzahl->setText(QStringLiteral("0"));
    m_txtGesamtanzahl->setText(QStringLiteral("0"));
    m_txtBetrag->setText(KeineZeilen);
    Statustext(QStringLiteral("Finanzen und Kontrolle geladen..."));
    // The day is taken once, so both ends of the period belong to the same month even if midnight
    // passes in between. setText does not emit editingFinished, so the end date is set here and
    // not by datumVonVerlassen.
    const QDate heute = QDate::currentDate();
    m_txtDatumVon->setText(QDate(heute.year(), heute.month(), 1).toString(QStringLiteral("dd.MM.yyyy")));
    m_txtDatumBis->setText(letzterTagDesMonats(heute));
    QApplication::restoreOverrideCursor();
}

// The child widgets are deleted by the QWidget destructor, which runs after this body.
// Disconnecting them any later would be too late, since the slots belong to this class.
frmMitgliederbuchhaltung::~frmMitgliederbuchhaltung()
{
    // Der Abbau nimmt einem Datum den Fokus; dessen Verlassen darf das halb abgebaute Fenster
    // nicht mehr erreichen.
    kinderTrennen(this);
    Statustext(QStringLiteral(" "));
}

frmMitgliederbuchhaltung* frmMitgliederbuchhaltung::Aufruf() { return kindfensterOeffnen<frmMitgliederbuchhaltung>(); }

void frmMitgliederbuchhaltung::mandantGewaehlt()
{
    FirmenstammBLZundKontoAnzeigen(*m_cmbKonto, m_cmbFirma->wert().toLongLong(), false);
    // The account list has new contents even if its index stays the same, so the detail fields are
    // refreshed explicitly.
    kontoGewaehlt();
}

void frmMitgliederbuchhaltung::kontoGewaehlt()
{
    // A negative row means that no account is chosen, and there are no column values to copy.
    if (m_cmbKonto->gewaehlteZeile() < 0)
        return;
    // The column numbers depend on the order in which FirmenstammBLZundKontoAnzeigen fills the
    // list. If that order changes, these lines and column 6 in uebergeben must change with it.
    m_txtBLZ->setText(m_cmbKonto->spaltenwert(2));
    m_txtBIC->setText(m_cmbKonto->spaltenwert(4));
    m_txtKonto->setText(m_cmbKonto->spaltenwert(5));
    m_txtInhaber->setText(m_cmbKonto->spaltenwert(6));
    m_txtIBAN->setText(m_cmbKonto->spaltenwert(7));
    m_txtSepaID->setText(m_cmbKonto->spaltenwert(8));
}

// A valid start date moves the end date to the last day of the same month: the 15th of a 30-day
// month gives the 30th. This replaces an end date typed earlier, so a longer period is entered by
// setting the end after the start. Unreadable input leaves the end date alone and is reported
// later by auswahlAusFeldern.
void frmMitgliederbuchhaltung::datumVonVerlassen()
{
    const std::optional<QDate> von = datumAusEingabe(m_txtDatumVon->text());
    if (von && von->isValid())
        m_txtDatumBis->setText(letzterTagDesMonats(*von));
}

// Returns nothing as soon as one date is unreadable, after naming the text and putting the focus
// in that field. The start date is checked first, so two bad dates produce one message at a time.
std::optional<Beitragsauswahl> frmMitgliederbuchhaltung::auswahlAusFeldern()
{
    Beitragsauswahl auswahl;
    // Each pair joins a field to the address of its target, so writing through the pointer fills
    // auswahl directly.
    for (auto [feld, datum] :
        { std::pair { m_txtDatumVon, &auswahl.DatumVon }, std::pair { m_txtDatumBis, &auswahl.DatumBis } }) {
        const std::optional<QDate> gelesen = datumAusEingabe(feld->text());
        if (!gelesen || !gelesen->isValid()) {
            meldung(QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(feld->text()), Symbol::Fehler, this);
            feld->setFocus();
            return std::nullopt;
        }
        *datum = *gelesen;
    }
    auswahl.FirmenID = m_cmbFirma->wert().toLongLong();
    auswahl.AbbuchungJN = m_chkNurAbbuchung->isChecked();
    auswahl.EinzugsID = m_cmbZeitraum->wert().toLongLong();
    const QString typ = gewaehlterCode(*m_cmbEinzugsTyp);
    // Without a chosen code the selection carries "*" instead of an empty text.
    auswahl.SepaType = typ.isEmpty() ? QStringLiteral("*") : typ;
    return auswahl;
}

void frmMitgliederbuchhaltung::FaelligeBeitraegeAnzeigen()
{
    // With an invalid date the method stops here, and the old rows, ticks and stored selection
    // remain.
    const std::optional<Beitragsauswahl> auswahl = auswahlAusFeldern();
    if (!auswahl)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DbFehler fehler;
    const QList<FaelligerBeitrag> beitraege = FaelligeBeitraegeLesen(*auswahl, &fehler);
    // Stored together with the rows, because the user may change the fields afterwards without
    // reading again. The handover must describe the list that was ticked, not the later field
    // contents.
    m_geleseneAuswahl = *auswahl;
    m_modell->setzen(beitraege);
    {
        // Without the blocker, clearing the box would call alleAuswaehlen, which changes the label
        // and resets the ticks in the model just loaded. The braces end the blocking right after
        // the label is set.
        const QSignalBlocker still(m_chkAlle);
        m_chkAlle->setChecked(false);
        m_chkAlle->setText(QStringLiteral("Alle Auswählen"));
    }
    m_chkAlle->setEnabled(!beitraege.isEmpty());
    m_txtGesamtanzahl->setText(QString::number(beitraege.size()));
    // After reading, the field shows the total of the whole list: three contributions of 10,00
    // give "30,00 € /3". Ticking one of them switches it to "10,00 € /1" through summeZeigen.
    m_txtBetrag->setText(beitraege.isEmpty() ? KeineZeilen : betragUndAnzahl(m_modell->summe(), int(beitraege.size())));
    // Restored before any error message, so the dialog does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (fehler.istFehler()) {
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"), QStringLiteral("DatenAnzeigen"));
        meldung(QStringLiteral("Die fälligen Beiträge konnten nicht gelesen werden:\n%1").arg(fehler.text),
            Symbol::Fehler, this);
    }
}

// The row number counts in the model, not in the sorted view. A negative one names no single row,
// so just the sum is updated.
void frmMitgliederbuchhaltung::hakenGeaendert(int zeile, bool an)
{
    if (an && zeile >= 0) {
        // Sorting may show model row 7 at the top; the view's selection needs that displayed
        // position.
        const QModelIndex gezeigt = m_sortierung->mapFromSource(m_modell->index(zeile, 0));
        m_lvBeitraege->selectionModel()->setCurrentIndex(
            gezeigt, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    summeZeigen();
}

void frmMitgliederbuchhaltung::summeZeigen()
{
    m_txtBetrag->setText(betragUndAnzahl(m_modell->summeAngehakt(), m_modell->anzahlAngehakt()));
}

void frmMitgliederbuchhaltung::alleAuswaehlen(bool an)
{
    // The label names what the next click will do, so it changes with the state of the box.
    m_chkAlle->setText(an ? QStringLiteral("Alle abwählen") : QStringLiteral("Alle auswählen"));
    m_modell->alleSetzen(an);
}

// Ticks the first rows in the order displayed, replacing earlier ticks. An entry of 5 in a list of
// 3 is cut to 3, and 0 leaves nothing ticked.
void frmMitgliederbuchhaltung::anzahlEingeben()
{
    const int zeilen = m_sortierung->rowCount();
    if (zeilen == 0)
        return;
    m_modell->alleSetzen(false);
    m_lvBeitraege->clearSelection();
    // Mehr als die Liste hat, hakt alle Zeilen an.
    const int anzahl = qMin(m_txtAnzahl->text().toInt(), zeilen);
    // The loop counts displayed rows, while setAngehakt expects model rows, hence the mapping back
    // on each pass.
    for (int z = 0; z < anzahl; ++z)
        m_modell->setAngehakt(m_sortierung->mapToSource(m_sortierung->index(z, 0)).row(), true);
}

void frmMitgliederbuchhaltung::ausfuehren()
{
    switch (m_cmbFunktion->currentData().value<Funktion>()) {
    case Funktion::Keine:
        break;
    case Funktion::UebergabeSepa:
        uebergeben();
        break;
    case Funktion::Hilfe:
        meldung(QStringLiteral("Es werden nur Mitgliedsdaten angezeigt, deren Fälligkeitsdatum in das Buchungsraster\n"
                               "und deren Buchungszeitraum passend gewählt wurde.\n"
                               "Das Kennzeichen Einzugszeitraum muss ebenfalls gesetzt sein.\n"
                               "Selbstverständlich muss der Mitgliedsbeitrag größer 0 sein!\n"
                               "Im Sepa-Zahlungsverkehr muss bei jedem Zahlungspflichtigen der\n"
                               "IBAN hinterlegt sein."),
            Symbol::Information, this);
        break;
    }
}

void frmMitgliederbuchhaltung::uebergeben()
{
    if (m_modell->rowCount() == 0) {
        meldung(QStringLiteral("Keine oder zuwenige Datensätze zur Übergabe vorhanden..."), Symbol::Information, this);
        return;
    }
    // Contributions are identified by key rather than row, so the sort order does not matter to
    // the receiver. The set is taken before the question and before the list is read again, which
    // drops the ticks.
    const QSet<Beitragsschluessel> angehakt = m_modell->angehakteSchluessel();
    if (angehakt.isEmpty())
        return;
    // The required fields are checked after the user agrees, because && stops at a refusal.
    // PflichtfelderPruefen returns true when something is missing, so its result is negated.
    if (frage(QStringLiteral("Die Mitglieder werden nun an die Schnittstelle übergeben\n"
                             "und das nächste Fälligkeitsdatum berechnet!\nÜbergabe durchführen?"),
            false, Symbol::Frage, this)
        && !PflichtfelderPruefen(
            { m_cmbKonto, m_txtInhaber, m_txtKonto, m_txtBIC, m_txtBLZ, m_txtIBAN, m_txtSepaID })) {
        Einzugsuebergabe uebergabe;
        // Uses the selection stored when the list was read, not the current fields.
        uebergabe.auswahl = m_geleseneAuswahl;
        uebergabe.angekreuzt = angehakt;
        uebergabe.Name = m_cmbKonto->spaltenwert(6);
        uebergabe.Kontoinhaber = m_txtInhaber->text();
        uebergabe.IBAN = m_txtIBAN->text();
        uebergabe.BIC = m_txtBIC->text();
        uebergabe.SEPAID = m_txtSepaID->text();
        uebergabe.Bankname = m_cmbKonto->currentText();
        frmSepa::Aufruf(uebergabe, this);
    }
    // Reached after a refusal or a missing required field as well, so the ticks are dropped in
    // those cases too. Reading uses the current fields and thereby replaces m_geleseneAuswahl.
    FaelligeBeitraegeAnzeigen();
}
