/*
 * Lists the SEPA runs of one client within an execution period and starts a report, the reworking
 * of entries or the re-creation of the file for the selected run. DatenAnzeigen reads the runs
 * into m_laeufe and copies them row by row into the list model. The way back leads through
 * gewaehlterLauf, which takes the run number out of the model, and ausfuehren, which offers it to
 * laufbericht first and handles the remaining functions itself. The index of the function list is
 * cast to the Funktion enum, so texts and enum have to keep the same order.
 */
#include "frmFinanzuebersicht.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "BerichtVorschauDrucken.h"
#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Listensortierung.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "frmSepa.h"
#include "frmSepaEinzeldatensatz.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The position of a text is its Funktion value: "Buchungssätze bearbeiten ..." stands at index 7,
// as Funktion::Bearbeiten does. An entry added or moved here alone would make the ones after it
// start the wrong function.
const QStringList Uebersichtsfunktionen { QStringLiteral("Bitte wählen ..."),
    QStringLiteral("Begleitzettel Drucken ..."), QStringLiteral("Begleitzettel Vorschau ..."),
    QStringLiteral("Lastschriftenliste Drucken ..."), QStringLiteral("Lastschriftenliste Vorschau ..."),
    QStringLiteral("Prov.-Abrechnung (Mandant) Drucken ..."), QStringLiteral("Prov.-Abrechnung (Mandant) Vorschau ..."),
    QStringLiteral("Buchungssätze bearbeiten ..."), QStringLiteral("Prov.-Abrechnung (Mitarbeiter) Drucken ..."),
    QStringLiteral("Prov.-Abrechnung (Mitarbeiter) Vorschau ..."),
    QStringLiteral("Provisionsabrechnung (Verband) Drucken ..."),
    QStringLiteral("Provisionsabrechnung (Verband) Vorschau ..."), QStringLiteral("Sepa-Datei erneut erstellen ...") };

/// Die Spalte "DTAIndex" der Liste: sie trägt die Laufnummer.
constexpr int SpalteLauf = 5;

/**
 * Der Bericht eines Eintrags der Funktionsliste für den Lauf @p lauf des Mandanten @p firma;
 * nullopt für Einträge, die keinen Bericht zeigen.
 */
std::optional<Berichtsanfrage> laufbericht(
    frmFinanzuebersicht::Funktion f, qint64 lauf, qint64 firma, const QDate& von, const QDate& bis)
{
    using F = frmFinanzuebersicht::Funktion;
    Berichtsanfrage a;
    switch (f) {
    case F::BegleitzettelDrucken:
    case F::BegleitzettelVorschau:
        a.Bericht = QStringLiteral("rptBegleitzettelSEPA");
        break;
    case F::ListeDrucken:
    case F::ListeVorschau:
        a.Bericht = QStringLiteral("rptSepaListe");
        break;
    case F::MandantDrucken:
    case F::MandantVorschau:
        a.Bericht = QStringLiteral("rptChefUebersicht");
        // This is the one report that gets the period; for the others the run number has to be
        // enough.
        a.DatumVon = von;
        a.DatumBis = bis;
        break;
    case F::MitarbeiterDrucken:
    case F::MitarbeiterVorschau:
        a.Bericht = QStringLiteral("rptProvUebersicht");
        break;
    case F::VerbandDrucken:
    case F::VerbandVorschau:
        // Die Abrechnung für den Verband steht unter dem Briefkopf von Mandant 1; ihre Zahlen
        // sind die des aktuellen Mandanten.
        a.Bericht = QStringLiteral("rptProvUebersichtFirma");
        // Only the local copy of the parameter changes; the run number passed on below stays that
        // of the selected run.
        firma = 1;
        break;
    // BitteWaehlen, Bearbeiten and DateiNeu end up here. The empty result tells ausfuehren to go
    // on to its own switch.
    default:
        return std::nullopt;
    }
    // Printing and preview share a case above and are told apart only here. A new printing entry
    // must be added to this condition as well, otherwise Drucken stays false for it.
    a.Drucken = f == F::BegleitzettelDrucken || f == F::ListeDrucken || f == F::MandantDrucken
        || f == F::MitarbeiterDrucken || f == F::VerbandDrucken;
    a.Anzahl = 1;
    a.SepaIndex = lauf;
    a.FirmenID = firma;
    return a;
}

// Ten characters hold a full date such as 31.12.2025.
QLineEdit* uebersichtDatum(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = textfeld(name, eltern);
    feld->setMaxLength(10);
    datumsbreite(feld);
    return feld;
}

} // namespace

// The members are initialised in the order of their declaration, so m_modell exists before
// modellansicht puts it into the view. The column titles fix the order for the cells in
// DatenAnzeigen and for SpalteLauf: "DTAIndex" is the sixth title and thus column 5.
frmFinanzuebersicht::frmFinanzuebersicht(QWidget* eltern)
    : QWidget(eltern)
    , m_modell(new Listenmodell({ QStringLiteral("Dateiname"), QStringLiteral("Ausführungsdatum"),
                                    QStringLiteral("Diskettendatum"), QStringLiteral("Anzahl Daten"),
                                    QStringLiteral("Summe Beträge"), QStringLiteral("DTAIndex"), QStringLiteral("Monat"),
                                    QStringLiteral("Bankname") },
          this))
    , m_cmbFirma(liste(QStringLiteral("cmbFirma"), false, this))
    , m_txtDatumVon(uebersichtDatum(QStringLiteral("txtDatumVon"), this))
    , m_txtDatumBis(uebersichtDatum(QStringLiteral("txtDatumBis"), this))
    , m_cmdAktualisieren(knopf(QStringLiteral("cmdAktualisieren"), QStringLiteral("Aktualisieren"), this))
    , m_lvLaeufe(modellansicht(QStringLiteral("lvLaeufe"), m_modell, this))
    , m_lblGesamtsumme(new QLabel(this))
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("Ausführen"), this))
{
    setObjectName(QStringLiteral("frmFinanzuebersicht"));
    setWindowTitle(QStringLiteral("Finanzübersicht"));
    // The window deletes itself when closed, so a pointer obtained from Aufruf must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The view does not show m_modell directly but through a sorting model; gewaehlterLauf needs
    // it to translate rows and relies on this cast succeeding.
    m_sortierung = qobject_cast<Listensortierung*>(m_lvLaeufe->model());
    m_lblGesamtsumme->setObjectName(QStringLiteral("lblGesamtsumme"));
    m_cmbFirma->setToolTip(QStringLiteral("Wählen Sie eine Firma aus"));
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_cmbFunktion->addItems(Uebersichtsfunktionen);

    auto* zeitraum = new QGroupBox(QStringLiteral("Ausführungszeitraum"), this);
    auto* zForm = new QFormLayout(zeitraum);
    zForm->addRow(QStringLiteral("Datum von"), m_txtDatumVon);
    zForm->addRow(QStringLiteral("Datum bis"), m_txtDatumBis);
    auto* oben = new QHBoxLayout;
    auto* mandant = new QFormLayout;
    mandant->addRow(QStringLiteral("Mandant"), m_cmbFirma);
    oben->addLayout(mandant, 1);
    oben->addWidget(zeitraum, 1);
    oben->addWidget(m_cmdAktualisieren, 0, Qt::AlignBottom);

    auto* liste = new QGroupBox(QStringLiteral("Übersicht aller Buchungen ..."), this);
    auto* lLayout = new QVBoxLayout(liste);
    lLayout->addWidget(m_lvLaeufe, 1);
    lLayout->addWidget(m_lblGesamtsumme);

    auto* unten = new QHBoxLayout;
    unten->addWidget(m_cmbFunktion, 1);
    unten->addWidget(m_cmdAusfuehren);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(liste, 1);
    layout->addLayout(unten);

    // Client and dates are filled before the signals are connected. Otherwise choosing the client
    // would already read runs while the date fields are still empty.
    MandantenAnzeigen(*m_cmbFirma, Mandantenform::Alle, true);
    const QDate heute = QDate::currentDate();
    m_txtDatumVon->setText(datumAlsText(QDate(heute.year(), heute.month(), 1)));
    m_txtDatumBis->setText(datumAlsText(monatsende(heute)));

    // A new client reloads the list at once, while changed dates wait for "Aktualisieren".
    connect(m_cmbFirma, &QComboBox::currentIndexChanged, this, &frmFinanzuebersicht::DatenAnzeigen);
    connect(m_txtDatumVon, &QLineEdit::editingFinished, this, &frmFinanzuebersicht::datumVonVerlassen);
    connect(m_cmdAktualisieren, &QPushButton::clicked, this, &frmFinanzuebersicht::DatenAnzeigen);
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmFinanzuebersicht::ausfuehren);
    // Row 0 is the prompt "Bitte wählen ..." and -1 means no row; neither can be executed.
    connect(m_cmbFunktion, &QComboBox::currentIndexChanged, this,
        [this](int zeile) { m_cmdAusfuehren->setEnabled(zeile > 0); });
    // Row 0 was already current before the connection was made, so the button has to be disabled
    // by hand for the start.
    m_cmdAusfuehren->setEnabled(false);
    DatenAnzeigen();
    Statustext(QStringLiteral("Finanzübersicht geladen..."));
}

frmFinanzuebersicht* frmFinanzuebersicht::Aufruf() { return kindfensterOeffnen<frmFinanzuebersicht>(); }

// Leaving the start date moves the end date to the end of the same month, but only after typing.
// editingFinished also comes when the focus merely passes through, and an end date chosen by hand
// would then be lost.
void frmFinanzuebersicht::datumVonVerlassen()
{
    if (!m_txtDatumVon->isModified())
        return;
    const std::optional<QDate> von = datumAusEingabe(m_txtDatumVon->text());
    if (von && von->isValid())
        m_txtDatumBis->setText(datumAlsText(monatsende(*von)));
    // Typing sets the mark again; until then, leaving the field once more changes nothing.
    m_txtDatumVon->setModified(false);
}

// Everything is emptied before the input is checked, so an unreadable date leaves an empty list
// and not the runs of the previous selection.
void frmFinanzuebersicht::DatenAnzeigen()
{
    m_modell->leeren();
    m_laeufe.clear();
    m_lblGesamtsumme->clear();
    const std::optional<QDate> von = datumAusEingabe(m_txtDatumVon->text());
    const std::optional<QDate> bis = datumAusEingabe(m_txtDatumBis->text());
    bool zahl = false;
    // An empty or non-numeric value sets zahl to false. The value 0 passes here, whereas
    // ausfuehren demands a number above 0.
    const qint64 firma = m_cmbFirma->wert().toLongLong(&zahl);
    if (!von || !bis || !von->isValid() || !bis->isValid() || !zahl)
        return;
    DbFehler fehler;
    m_laeufe = SepaLaeufeLesen(firma, *von, *bis, &fehler);
    // An error does not end the method: whatever rows came back are still shown.
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der DTA-Daten"), QStringLiteral("DatenAnzeigen"));
    // Cells with two entries carry the raw value behind the displayed text. It keeps the right
    // order where text does not: as text, "10" comes before "9".
    for (const Laufzeile& l : m_laeufe)
        m_modell->zeileAnhaengen({ { l.DateiName }, { datumAlsText(l.AusfuehrungDatum), l.AusfuehrungDatum },
            { l.DiskDatum }, { QString::number(l.AnzahlDatensaetze), l.AnzahlDatensaetze },
            { l.SummeBetraege.deutsch(), QVariant::fromValue(l.SummeBetraege.zehntausendstel()) },
            { QString::number(l.SepaIndex), l.SepaIndex }, { l.Monat(), l.AusfuehrungDatum.month() }, { l.Bankname } });
    // Without runs the label stays empty instead of showing a sum of zero.
    if (!m_laeufe.isEmpty())
        m_lblGesamtsumme->setText(
            QStringLiteral("Gesamtsumme: ") + laufsumme(m_laeufe).deutsch() + sitzung().Waehrungszeichen);
}

qint64 frmFinanzuebersicht::gewaehlterLauf() const
{
    const QModelIndex index = m_lvLaeufe->currentIndex();
    if (!index.isValid())
        return 0;
    // The view counts rows as sorted, the model as appended. If the run from model row 3 is sorted
    // to the top, the view reports row 0, and without the translation another run would be printed
    // or re-created.
    const int zeile = m_sortierung->mapToSource(index).row();
    return m_modell->text(zeile, SpalteLauf).toLongLong();
}

void frmFinanzuebersicht::ausfuehren()
{
    if (m_laeufe.isEmpty())
        return;
    bool zahl = false;
    const qint64 firma = m_cmbFirma->wert().toLongLong(&zahl);
    const Funktion funktion = Funktion(m_cmbFunktion->currentIndex());
    if (!zahl || firma <= 0) {
        meldung(funktion == Funktion::DateiNeu ? QStringLiteral("Bitte eine Mandant auswählen!")
                                               : QStringLiteral("Bitte wählen Sie ein Verband aus!"),
            Symbol::Information, this);
        return;
    }
    const qint64 lauf = gewaehlterLauf();
    if (lauf == 0) {
        meldung(QStringLiteral("Bitte wählen Sie einen Lauf aus!"), Symbol::Information, this);
        return;
    }
    // The dates come from the fields as they are now, not from the last loading of the list. An
    // unreadable one becomes an invalid QDate and does not stop the other functions, since only
    // the client report uses the period.
    const QDate von = datumAusEingabe(m_txtDatumVon->text()).value_or(QDate());
    const QDate bis = datumAusEingabe(m_txtDatumBis->text()).value_or(QDate());
    // A function with a report ends here; only those for which laufbericht returns nothing reach
    // the switch.
    if (const std::optional<Berichtsanfrage> bericht = laufbericht(funktion, lauf, firma, von, bis)) {
        BerichtVorschauDrucken(*bericht);
        return;
    }
    switch (funktion) {
    case Funktion::Bearbeiten:
        frmSepaEinzeldatensatz::Aufruf(lauf, 0);
        break;
    case Funktion::DateiNeu:
        if (frage(QStringLiteral("Möchten Sie erneut die Diskette erstellen?"), false, Symbol::Frage, this))
            frmSepa::AufrufNeuerstellung(lauf, this);
        break;
    default:
        break;
    }
}

frmFinanzuebersicht::~frmFinanzuebersicht()
{
    // Der Abbau nimmt einem Feld den Fokus; dessen Verlassen darf das halb abgebaute Fenster
    // nicht mehr erreichen.
    kinderTrennen(this);
}
