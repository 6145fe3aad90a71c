/*
 * Collects manual bookings for one client and hands the stored list to a SEPA run. A payer is
 * either picked from the member list, which fills and locks the identity fields, or typed, and
 * then the bank details are derived from the IBAN. Booking derives any pending bank details,
 * checks the mandatory fields, builds a record, stores it, rereads the list and clears the form.
 * m_gewaehlt separates the two kinds of payer, so it has to drop to 0 as soon as the number is
 * typed over. m_buchungen runs parallel to the rows of the list model, and deletion relies on
 * that.
 */
#include "frmBuchungen.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Bankverzeichnis.h"
#include "Buchen.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "Fensterhilfen.h"
#include "Iban.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Listensortierung.h"
#include "Meldungsbox.h"
#include "SepaDokument.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "frmSepa.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// These are numbers of catalogue messages, resolved through katalogmeldung, katalogfrage or
// MeldungLesen, so the wording is not found in this code.
constexpr int MeldungBetragNichtPositiv = 28;
constexpr int MeldungSchonInDerListe = 66;
constexpr int MeldungNummerVergeben = 67;
constexpr int MeldungBuchungenLoeschen = 82;

const QString BuchungBeschreibung = QStringLiteral("Fehler bei den manuellen Buchungen");

// Read-only blocks typing but not setText, so the code can still fill such a field.
QLineEdit* buchungsanzeige(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = textfeld(name, eltern);
    feld->setReadOnly(true);
    return feld;
}

// A missing key becomes an empty text and not "0", which keeps "no key" apart from a key with the
// value 0.
QString schluesselText(const std::optional<qint64>& wert) { return wert ? QString::number(*wert) : QString(); }

QString betragText(Geld betrag) { return betrag.deutsch() + sitzung().Waehrungszeichen; }

/// Die Spalten der Liste: die Mitglieder-Nr. vorn, dann die Spalten der Buchung.
const QStringList Buchungsspalten { QStringLiteral("MitgliederID"), QStringLiteral("Empfänger"),
    QStringLiteral("Konto"), QStringLiteral("IBAN"), QStringLiteral("BIC"), QStringLiteral("Bank"),
    QStringLiteral("BLZ"), QStringLiteral("Datum"), QStringLiteral("Email"), QStringLiteral("Zweck"),
    QStringLiteral("Betrag"), QStringLiteral("FirmenID"), QStringLiteral("PersonalID"),
    QStringLiteral("TeamPersonalID"), QStringLiteral("ID"), QStringLiteral("AnredeID"), QStringLiteral("Erloeskonto"),
    QStringLiteral("ProvAktuell"), QStringLiteral("ProvVorjahr"), QStringLiteral("Eingezogen (Lauf)") };

// The cells must stay in the order of Buchungsspalten, 20 in both places, because nothing but the
// position ties a value to its heading. Numbers, dates and amounts carry their typed value beside
// the text: compared as text, "10" would come before "9" and "01.02." before "31.01.".
QList<Listenzelle> buchungszeile(const Buchung& b)
{
    const auto zahl = [](qint64 wert) { return Listenzelle(QString::number(wert), wert); };
    const auto geld = [](Geld wert) { return Listenzelle(wert.deutsch(), QVariant::fromValue(wert)); };
    return { zahl(b.MitgliederID), b.Empfaenger, b.Konto, b.IBAN, b.BIC, b.Bankname, b.blz,
        Listenzelle(b.Datum.toString(QStringLiteral("dd.MM.yyyy")), b.Datum), b.Email, b.Verwendungszweck,
        Listenzelle(betragText(b.Betrag), QVariant::fromValue(b.Betrag)), zahl(b.FirmenID), zahl(b.PersonalID),
        zahl(b.TeamPersonalID), zahl(b.ID), schluesselText(b.AnredeID), schluesselText(b.ErloeskontoID),
        geld(b.ProvAktuell), geld(b.ProvVorjahr),
        // Leer, solange die Buchung nur vorgemerkt ist; sonst der Lauf, der sie eingezogen hat.
        b.SepaIndex > 0 ? zahl(b.SepaIndex) : Listenzelle(QString(), QVariant()) };
}

// The order must match the 17 headings in MitgliederFuerBuchungLaden. These texts serve the
// drop-down list only; the form takes its values from the BuchbaresMitglied record, so an amount
// does not lose precision by passing through its display text.
QStringList mitgliedszeile(const BuchbaresMitglied& m)
{
    return { QString::number(m.MitgliederID), m.Empfaenger, m.Konto, m.IBAN, m.BIC, m.Bankname, m.blz,
        m.AusgestelltAm.toString(QStringLiteral("dd.MM.yyyy")), m.Email, m.Mitgliedsbetrag.deutsch(),
        QString::number(m.FirmenID), QString::number(m.PersonalID), QString::number(m.TeamPersonalID),
        schluesselText(m.AnredeID), schluesselText(m.ErloeskontoID), m.ProvisionAktuell.deutsch(),
        m.ProvisionVorjahr.deutsch() };
}

} // namespace

// Members are initialised in the order of their declaration in the class, not in the order written
// here. m_modell must therefore be declared before m_lvBuchungen, and that one before
// m_aktLoeschen, since each is passed to the next.
frmBuchungen::frmBuchungen(QWidget* eltern)
    : QWidget(eltern)
    , m_cmbMitglied(liste(QStringLiteral("cmbMitglied"), true, this))
    , m_cmbAnrede(liste(QStringLiteral("cmbAnrede"), false, this))
    , m_txtName(textfeld(QStringLiteral("txtName"), this))
    , m_txtIBAN(textfeld(QStringLiteral("txtIBAN"), this))
    , m_txtKonto(buchungsanzeige(QStringLiteral("txtKonto"), this))
    , m_txtBLZ(buchungsanzeige(QStringLiteral("txtBLZ"), this))
    , m_txtBIC(buchungsanzeige(QStringLiteral("txtBIC"), this))
    , m_txtBankname(buchungsanzeige(QStringLiteral("txtBankname"), this))
    , m_txtBetrag(textfeld(QStringLiteral("txtBetrag"), this))
    , m_txtZweck(new QPlainTextEdit(this))
    , m_cmbErloeskonto(liste(QStringLiteral("cmbErloeskonto"), false, this))
    , m_chkSpeichern(kaestchen(
          QStringLiteral("chkSpeichern"), QStringLiteral("Nicht vorhandene Daten im Mitgliederstamm speichern?"), this))
    , m_cmbFirma(liste(QStringLiteral("cmbFirma"), false, this))
    , m_cmbKonto(liste(QStringLiteral("cmbKonto"), false, this))
    , m_txtMandantKonto(buchungsanzeige(QStringLiteral("txtMandantKonto"), this))
    , m_txtMandantBLZ(buchungsanzeige(QStringLiteral("txtMandantBLZ"), this))
    , m_txtMandantBIC(buchungsanzeige(QStringLiteral("txtMandantBIC"), this))
    , m_txtInhaber(buchungsanzeige(QStringLiteral("txtInhaber"), this))
    , m_txtMandantIBAN(buchungsanzeige(QStringLiteral("txtMandantIBAN"), this))
    , m_txtSepaID(buchungsanzeige(QStringLiteral("txtSepaID"), this))
    , m_modell(new Listenmodell(Buchungsspalten, this))
    , m_lvBuchungen(modellansicht(QStringLiteral("lvBuchungen"), m_modell, this))
    , m_aktLoeschen(new QAction(QStringLiteral("Löschen"), m_lvBuchungen))
    , m_txtAnzahl(buchungsanzeige(QStringLiteral("txtAnzahl"), this))
    , m_txtGesamtbetrag(buchungsanzeige(QStringLiteral("txtGesamtbetrag"), this))
    , m_cmdBuchen(knopf(QStringLiteral("cmdBuchen"), QStringLiteral("Buchen (F3)"), this))
    , m_cmdSepa(knopf(QStringLiteral("cmdSepa"), QStringLiteral("Sepa-Datei erzeugen"), this))
{
    setObjectName(QStringLiteral("frmBuchungen"));
    setWindowTitle(QStringLiteral("Manuelle Buchungen erstellen"));
    // The view does not show m_modell directly but through this sorting model. The pointer is kept
    // because loeschen needs it to turn a displayed row back into a row of m_buchungen.
    m_sortierung = qobject_cast<Listensortierung*>(m_lvBuchungen->model());
    m_txtZweck->setObjectName(QStringLiteral("txtZweck"));
    m_txtZweck->setTabChangesFocus(true);
    // Mehrere Zeilen, aber nicht mehr Platz, als ein Verwendungszweck braucht (140 Zeichen gehen in die Datei).
    m_txtZweck->setMaximumHeight(m_txtZweck->fontMetrics().lineSpacing() * 5);
    ibanBreite(m_txtMandantIBAN);
    m_cmbMitglied->setToolTip(QStringLiteral("Wählen Sie den Empfänger / Zahler aus"));
    m_lvBuchungen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_aktLoeschen->setObjectName(QStringLiteral("aktLoeschen"));
    m_aktLoeschen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // With this context Ctrl+L works only while the list has the focus, so the shortcut cannot
    // start a deletion while someone types in a field. The action must also be added to the list,
    // otherwise its shortcut has no widget to work in.
    m_aktLoeschen->setShortcutContext(Qt::WidgetShortcut);
    m_lvBuchungen->addAction(m_aktLoeschen);
    auto* trenner = new QAction(m_lvBuchungen);
    trenner->setSeparator(true);
    m_lvBuchungen->addAction(trenner);
    // F3 bucht aus jedem Feld des Fensters, wie die Beschriftung des Knopfs verspricht.
    auto* buchenTaste = new QShortcut(QKeySequence(Qt::Key_F3), this);
    buchenTaste->setContext(Qt::WidgetWithChildrenShortcut);
    connect(buchenTaste, &QShortcut::activated, this, &frmBuchungen::buchen);
    // Ctrl+F12 rereads the bookings, likewise only while the list itself has the focus.
    auto* neuLesen = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), m_lvBuchungen);
    neuLesen->setContext(Qt::WidgetShortcut);

    auto* zahler = new QGroupBox(QStringLiteral("Empfänger / Zahler"), this);
    auto* zForm = new QFormLayout(zahler);
    zForm->addRow(QStringLiteral("Mitglied"), m_cmbMitglied);
    zForm->addRow(QStringLiteral("Anrede"), m_cmbAnrede);
    zForm->addRow(QStringLiteral("Name"), m_txtName);
    zForm->addRow(QStringLiteral("IBAN"), m_txtIBAN);
    zForm->addRow(QStringLiteral("Konto"), m_txtKonto);
    zForm->addRow(QStringLiteral("BLZ"), m_txtBLZ);
    zForm->addRow(QStringLiteral("BIC-Code"), m_txtBIC);
    zForm->addRow(QStringLiteral("Bankname"), m_txtBankname);
    zForm->addRow(QStringLiteral("Betrag"), m_txtBetrag);
    zForm->addRow(QStringLiteral("Zweck"), m_txtZweck);
    zForm->addRow(QStringLiteral("Erlöskonto"), m_cmbErloeskonto);
    zForm->addRow(m_chkSpeichern);

    auto* mandant = new QGroupBox(QStringLiteral("Mandant"), this);
    auto* mForm = new QFormLayout(mandant);
    mForm->addRow(QStringLiteral("Firma"), m_cmbFirma);
    mForm->addRow(QStringLiteral("Kontoauswahl"), m_cmbKonto);
    mForm->addRow(QStringLiteral("Konto"), m_txtMandantKonto);
    mForm->addRow(QStringLiteral("BLZ"), m_txtMandantBLZ);
    mForm->addRow(QStringLiteral("BIC"), m_txtMandantBIC);
    mForm->addRow(QStringLiteral("Inhaber"), m_txtInhaber);
    mForm->addRow(QStringLiteral("IBAN"), m_txtMandantIBAN);
    mForm->addRow(QStringLiteral("SEPA-ID"), m_txtSepaID);

    auto* oben = new QHBoxLayout;
    oben->addWidget(zahler, 1);
    oben->addWidget(mandant, 1);

    auto* unten = new QGridLayout;
    unten->addWidget(new QLabel(QStringLiteral("Anzahl Sätze"), this), 0, 0);
    unten->addWidget(m_txtAnzahl, 0, 1);
    unten->addWidget(new QLabel(QStringLiteral("Gesamtbetrag"), this), 1, 0);
    unten->addWidget(m_txtGesamtbetrag, 1, 1);
    unten->addWidget(m_cmdBuchen, 0, 3);
    unten->addWidget(m_cmdSepa, 1, 3);
    unten->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(m_lvBuchungen, 1);
    layout->addLayout(unten);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Gebucht wird für den angemeldeten Mandanten: die Liste zeigt ihn und bleibt gesperrt, damit
    // Mitglieder, Konto und Buchungen immer zu demselben Mandanten gehören.
    MandantenAnzeigen(*m_cmbFirma, Mandantenform::Alle, false);
    // FirmenID() reads the client from m_cmbFirma, so that list must be filled before this line.
    // The accounts, members and bookings loaded below depend on it.
    FirmenstammBLZundKontoAnzeigen(*m_cmbKonto, FirmenID(), false);
    // Called by hand because the signal of the account list is connected only further down;
    // without this call the fields of the preselected account would stay empty.
    kontoGewaehlt();
    MitgliederFuerBuchungLaden();
    AnredenAnzeigen(*m_cmbAnrede);
    ErloeskontenAnzeigen(*m_cmbErloeskonto);
    BuchungenAnzeigen();
    EingabenSperren(true, { m_txtAnzahl, m_txtGesamtbetrag, m_txtKonto, m_txtBLZ, m_txtBIC, m_txtBankname });
    zahlerLeeren();
    QApplication::restoreOverrideCursor();
    Statustext(windowTitle() + QStringLiteral(" geladen..."));

    // The connections come after loading, so filling the lists does not set off the handlers. The
    // account list reacts to a change of index from whatever source, the member list only to a
    // choice by the user. Code that sets the member itself therefore has to call mitgliedGewaehlt.
    connect(m_cmbKonto, &QComboBox::currentIndexChanged, this, &frmBuchungen::kontoGewaehlt);
    connect(m_cmbMitglied, &QComboBox::activated, this, &frmBuchungen::mitgliedGewaehlt);
    // textEdited is sent for typing but not for setText, so an IBAN filled in from a member record
    // does not count as typed.
    connect(m_txtIBAN, &QLineEdit::textEdited, this, [this] { m_ibanGetippt = true; });
    connect(m_txtIBAN, &QLineEdit::editingFinished, this, &frmBuchungen::ibanVerlassen);
    connect(m_cmdBuchen, &QPushButton::clicked, this, &frmBuchungen::buchen);
    connect(m_cmdSepa, &QPushButton::clicked, this, &frmBuchungen::sepaDateiErzeugen);
    connect(m_aktLoeschen, &QAction::triggered, this, &frmBuchungen::loeschen);
    connect(neuLesen, &QShortcut::activated, this, &frmBuchungen::BuchungenAnzeigen);
    // Enter can arrive at the list or at its inner input field, depending on the focus, so both
    // are watched. The inner field exists only because the list was created as editable.
    m_cmbMitglied->installEventFilter(this);
    m_cmbMitglied->lineEdit()->installEventFilter(this);
    // Wer die Nummer eines gewählten Mitglieds überschreibt, tippt einen anderen Zahler: dessen
    // Werte dürfen nicht unter der neuen Nummer gebucht werden.
    connect(m_cmbMitglied->lineEdit(), &QLineEdit::textEdited, this, [this] {
        // A locked name field means that a member is chosen. neuerZahler unlocks it, so only the
        // first keystroke clears the form; later ones leave alone what has been entered for the
        // new payer. The typed number itself stays in the list field.
        if (!m_txtName->isEnabled())
            neuerZahler();
    });
}

frmBuchungen::~frmBuchungen() { kinderTrennen(this); }

void frmBuchungen::closeEvent(QCloseEvent* event)
{
    Statustext(QStringLiteral(" "));
    QWidget::closeEvent(event);
}

frmBuchungen* frmBuchungen::Aufruf() { return kindfensterOeffnen<frmBuchungen>(); }

// Other methods ask here for the client of their database calls. A value that is not a number
// yields 0, as toLongLong does.
qint64 frmBuchungen::FirmenID() const { return m_cmbFirma->wert().toLongLong(); }

// Enter looks up the typed member number. Only Shift, Ctrl and Alt are masked, because Enter on
// the number pad carries a modifier of its own and would fail a test for no modifiers at all.
// Returning true consumes the key, so the list's own handling of Enter does not run as well.
bool frmBuchungen::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        const bool ohneZusatz = (taste->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (ohneZusatz && (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
            mitgliedSuchen();
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

// Reads the members of the client into m_mitglieder and rebuilds the drop-down list from them.
// After a read error both keep their previous content. Replacing m_mitglieder invalidates pointers
// obtained from gewaehltesMitglied, so none may be held across this call.
void frmBuchungen::MitgliederFuerBuchungLaden()
{
    DbFehler fehler;
    QList<BuchbaresMitglied> mitglieder = MitgliederFuerBuchungLesen(FirmenID(), &fehler);
    if (fehler.istFehler()) {
        fehlerProtokollieren(fehler, BuchungBeschreibung, QStringLiteral("MitgliederFuerBuchungLaden"));
        meldung(
            QStringLiteral("Die Mitglieder konnten nicht gelesen werden:\n%1").arg(fehler.text), Symbol::Fehler, this);
        return;
    }
    // Ohne Treffer bleibt die bisherige Liste stehen.
    if (mitglieder.isEmpty())
        return;
    m_mitglieder = std::move(mitglieder);
    // Clearing and refilling would otherwise report changes of selection although the user has
    // chosen nothing.
    const QSignalBlocker still(m_cmbMitglied);
    m_cmbMitglied->leeren();
    QList<Auswahlspalte> spalten;
    const QStringList titel { QStringLiteral("MitgliederID"), QStringLiteral("Empfänger"), QStringLiteral("Konto"),
        QStringLiteral("IBAN"), QStringLiteral("BIC"), QStringLiteral("Bankname"), QStringLiteral("BLZ"),
        QStringLiteral("AusgestelltAm"), QStringLiteral("Email"), QStringLiteral("Betrag"), QStringLiteral("FirmenID"),
        QStringLiteral("PersonalID"), QStringLiteral("TeamPersonalID"), QStringLiteral("AnredeID"),
        QStringLiteral("Erloeskto"), QStringLiteral("ProvAktuell"), QStringLiteral("ProvVorjahr") };
    // Only the number (1200) and the name and IBAN (3000) get a width; the other columns are
    // filled but get width 0.
    for (int i = 0; i < titel.size(); ++i)
        spalten.append({ titel.at(i), i == 0 ? 1200 : (i == 1 || i == 3) ? 3000 : 0 });
    m_cmbMitglied->spaltenSetzen(spalten);
    // Columns are counted from 1 here, so this is MitgliederID. mitgliedGewaehlt depends on it, as
    // it reads wert() as the member number, and mitgliedSuchen depends on it when it looks up what
    // was typed.
    m_cmbMitglied->setGebundeneSpalte(1);
    m_cmbMitglied->setAnzeigespalte(1);
    QList<QStringList> zeilen;
    for (const BuchbaresMitglied& m : std::as_const(m_mitglieder))
        zeilen.append(mitgliedszeile(m));
    m_cmbMitglied->zeilenHinzufuegen(zeilen);
    // No row is preselected. m_gewaehlt is not touched here, so a caller that reloads during work
    // has to clear the payer afterwards, as buchen does.
    m_cmbMitglied->setGewaehlteZeile(-1);
}

// Copies the chosen account into the display fields. The column numbers follow the layout of the
// account list, and sepaDateiErzeugen reads columns 3 and 6 from it directly, so a change of
// layout affects both places. Without a selected row the fields keep their content.
void frmBuchungen::kontoGewaehlt()
{
    if (m_cmbKonto->gewaehlteZeile() < 0)
        return;
    m_txtMandantBLZ->setText(m_cmbKonto->spaltenwert(2));
    m_txtMandantBIC->setText(m_cmbKonto->spaltenwert(4));
    m_txtMandantKonto->setText(m_cmbKonto->spaltenwert(5));
    m_txtInhaber->setText(m_cmbKonto->spaltenwert(6));
    m_txtMandantIBAN->setText(m_cmbKonto->spaltenwert(7));
    m_txtSepaID->setText(m_cmbKonto->spaltenwert(8));
}

// Returns a pointer into m_mitglieder, valid until the members are reloaded. nullptr means that
// the payer is typed, and buchungAusFeldern and buchen branch on exactly that.
const BuchbaresMitglied* frmBuchungen::gewaehltesMitglied() const
{
    // Gewählt ist, was der Anwender aus der Liste nahm: eine darüber getippte Nummer nicht, auch
    // wenn sie wieder dieselbe ist; die Felder halten dann einen getippten Zahler.
    if (m_gewaehlt <= 0)
        return nullptr;
    for (const BuchbaresMitglied& m : m_mitglieder)
        if (m.MitgliederID == m_gewaehlt)
            return &m;
    return nullptr;
}

void frmBuchungen::mitgliedGewaehlt()
{
    // Without a selected row the value becomes 0, gewaehltesMitglied then returns nullptr and the
    // form is cleared.
    m_gewaehlt = m_cmbMitglied->gewaehlteZeile() < 0 ? 0 : m_cmbMitglied->wert().toLongLong();
    const BuchbaresMitglied* m = gewaehltesMitglied();
    if (!m) {
        zahlerLeeren();
        return;
    }
    m_txtName->setText(m->Empfaenger);
    m_txtIBAN->setText(m->IBAN);
    m_txtKonto->setText(m->Konto);
    m_txtBLZ->setText(m->blz);
    m_txtBIC->setText(m->BIC);
    m_txtBankname->setText(m->Bankname);
    // The exact amount and its display text are kept side by side. As long as the field still
    // shows this text, buchungAusFeldern takes the exact value instead of parsing the text, so a
    // fraction of a cent in the member's fee is not lost.
    m_betragVorschlag = m->Mitgliedsbetrag;
    m_betragVorschlagText = m->Mitgliedsbetrag.deutsch();
    m_txtBetrag->setText(m_betragVorschlagText);
    listeSetzen(m_cmbAnrede, m->AnredeID ? QVariant(*m->AnredeID) : QVariant());
    listeSetzen(m_cmbErloeskonto, m->ErloeskontoID ? QVariant(*m->ErloeskontoID) : QVariant());
    // Discards a mark left by earlier typing, otherwise leaving the field would clear the bank
    // details just filled in.
    m_ibanGetippt = false;
    // Ein Mitglied mit IBAN, aber ohne Konto, BLZ oder BIC im Bestand: die gesperrten Felder
    // kommen aus der IBAN, sonst ließe es sich nie buchen. Was der Bestand hat, bleibt.
    if (IBANPruefen(m->IBAN))
        bankAusIban(true);
    m_chkSpeichern->setChecked(false);
    // What identifies the member is locked; amount, purpose and revenue account stay open because
    // they may differ from booking to booking. The purpose is not filled from the member, so a
    // text entered earlier remains.
    EingabenSperren(true, { m_cmbAnrede, m_chkSpeichern, m_txtName, m_txtIBAN });
}

// Looks for the typed text among the member numbers. On a hit mitgliedGewaehlt is called directly,
// because setting the value in code does not send the activated signal.
void frmBuchungen::mitgliedSuchen()
{
    const QString getippt = m_cmbMitglied->currentText().trimmed();
    if (m_cmbMitglied->setWert(getippt)) {
        mitgliedGewaehlt();
        return;
    }
    // Eine Nummer, die nicht in der Liste steht: ein neuer Zahler wird getippt.
    {
        const QSignalBlocker still(m_cmbMitglied);
        // Puts the typed number back into the field after the failed search, since
        // buchungAusFeldern later reads the number of a new payer from this text.
        m_cmbMitglied->setEditText(getippt);
    }
    neuerZahler();
    m_txtName->setFocus();
}

// Switches the form to a typed payer: no member chosen, fields empty, identity fields unlocked and
// saving to the member master preset. The text of the member list is left alone, because it may be
// the number just typed; zahlerLeeren is the method that removes it too.
void frmBuchungen::neuerZahler()
{
    m_gewaehlt = 0;
    for (QLineEdit* feld : { m_txtName, m_txtIBAN, m_txtKonto, m_txtBLZ, m_txtBIC, m_txtBankname, m_txtBetrag })
        feld->clear();
    m_txtZweck->clear();
    listeSetzen(m_cmbAnrede, QVariant());
    listeSetzen(m_cmbErloeskonto, QVariant());
    // An empty text switches the suggestion off. m_betragVorschlag keeps its old value but is
    // ignored, because buchungAusFeldern accepts it only together with a text that is not empty.
    m_betragVorschlagText.clear();
    m_ibanGetippt = false;
    EingabenSperren(false, { m_cmbAnrede, m_chkSpeichern, m_txtName, m_txtIBAN });
    m_chkSpeichern->setChecked(true);
}

// Returns the form to its starting state, including the member number. The amount is set after
// neuerZahler, which would clear it again. It shows zero, and buchungAusFeldern refuses zero, so
// forgetting the amount does not create a booking.
void frmBuchungen::zahlerLeeren()
{
    {
        const QSignalBlocker still(m_cmbMitglied);
        m_cmbMitglied->setGewaehlteZeile(-1);
        m_cmbMitglied->setEditText(QString());
    }
    neuerZahler();
    m_txtBetrag->setText(Geld().deutsch());
    m_cmbMitglied->setFocus();
}

void frmBuchungen::ibanVerlassen()
{
    // Abgeleitet wird nur aus einer IBAN, die der Anwender getippt hat, nicht beim bloßen Verlassen.
    if (!m_ibanGetippt || m_txtIBAN->text().trimmed().isEmpty())
        return;
    // Reset before a message can appear: the message box takes the focus from the field, which may
    // send editingFinished again, and the second call then ends at once. The bank fields are
    // emptied before the check, so after an invalid IBAN no details of an earlier one remain.
    m_ibanGetippt = false;
    for (QLineEdit* feld : { m_txtBLZ, m_txtKonto, m_txtBIC, m_txtBankname })
        feld->clear();
    if (!IBANPruefen(m_txtIBAN->text())) {
        meldung(QStringLiteral("Die IBAN \"%1\" ist ungültig.").arg(m_txtIBAN->text()), Symbol::Warnung, this);
        return;
    }
    bankAusIban(false);
}

// Fills bank code, account, BIC and bank name from the IBAN in the field. With nurLeere only gaps
// are filled and stored member data wins; without it the four fields are overwritten. If the
// lookup fails, the fields stay as they are and the error is only logged.
void frmBuchungen::bankAusIban(bool nurLeere)
{
    DbFehler fehler;
    const IBANTeile teile = IBANZerlegen(m_txtIBAN->text(), &fehler);
    if (fehler.istFehler()) {
        fehlerProtokollieren(fehler, BuchungBeschreibung, QStringLiteral("IBANZerlegen"));
        return;
    }
    // Eine Bank, die das Verzeichnis nicht kennt, bleibt leer statt "falsch": so hält die Pflichtfeldprüfung an.
    const bool bekannt = teile.BIC != QLatin1String("falsch");
    for (const auto& [feld, wert] : { std::pair { m_txtBLZ, teile.BLZ }, std::pair { m_txtKonto, teile.Konto },
             std::pair { m_txtBIC, teile.BIC }, std::pair { m_txtBankname, teile.Bankname } }) {
        // The condition groups as (bekannt or bank code field) before the question mark. For an
        // unknown bank with nurLeere false, the bank code is therefore still written, while
        // account, BIC and bank name become empty.
        if (!nurLeere || feld->text().trimmed().isEmpty())
            feld->setText(bekannt || feld == m_txtBLZ ? wert : QString());
    }
}

// Builds the booking from the form, or returns nullopt after showing a message and moving the
// focus to the field concerned. Number, amount and a chosen member's IBAN are checked in this
// order, and nothing is stored here. It expects that buchen has already checked the mandatory
// fields.
std::optional<Buchung> frmBuchungen::buchungAusFeldern()
{
    const BuchbaresMitglied* m = gewaehltesMitglied();
    Buchung b;
    b.MandantID = sitzung().FirmenID;
    b.FirmenID = FirmenID();
    bool zahl = false;
    // A chosen member supplies its own number, and zahl then stays false, which is why the test
    // below applies only to typed payers. "12a" fails the conversion, while "0" and "-5" convert
    // but are refused as not positive.
    b.MitgliederID = m ? m->MitgliederID : m_cmbMitglied->currentText().trimmed().toLongLong(&zahl);
    if (!m && (!zahl || b.MitgliederID <= 0)) {
        meldung(QStringLiteral("Die Mitglieder-Nr. \"%1\" ist keine gültige Nummer.").arg(m_cmbMitglied->currentText()),
            Symbol::Information, this);
        m_cmbMitglied->setFocus();
        return std::nullopt;
    }
    // Der vorgeschlagene Betrag gilt exakt, solange der Anwender ihn nicht ändert.
    const bool vorgeschlagen = m_txtBetrag->text() == m_betragVorschlagText && !m_betragVorschlagText.isEmpty();
    // A parsed field can come back empty, which means that the text is not an amount; the
    // suggestion always has a value.
    const std::optional<Geld> betrag
        = vorgeschlagen ? std::optional<Geld>(m_betragVorschlag) : betragAusFeld(m_txtBetrag);
    // Shared exit for refused amounts. An empty reason selects the catalogue message; otherwise %1
    // in the reason is replaced by the text as typed.
    const auto betragAblehnen = [this](const QString& grund) {
        if (grund.isEmpty())
            katalogmeldung(MeldungBetragNichtPositiv, Symbol::Information, QString(), this);
        else
            meldung(grund.arg(m_txtBetrag->text()), Symbol::Information, this);
        m_txtBetrag->setFocus();
        return std::nullopt;
    };
    if (!betrag)
        return betragAblehnen(QStringLiteral("\"%1\" ist kein Betrag."));
    // Compared in whole cents, so a positive fraction that comes to 0 cents is refused here as
    // well and not passed on as a payment of nothing.
    if (Geld::ausCent(betrag->cent()) <= Geld())
        return betragAblehnen(QString());
    // Eine Zahlung darüber nähme keine Bank an: der ganze Lauf aus der Liste scheiterte an ihr.
    if (Geld::ausCent(betrag->cent()) > SepaHoechstbetrag)
        return betragAblehnen(QStringLiteral("Der Betrag \"%1\" ist größer als der höchste SEPA-Betrag ")
            + betragText(SepaHoechstbetrag) + u'.');
    // Gezahlt wird in Cent; ein getippter Bruchteil eines Cents ginge in der SEPA-Datei verloren.
    if (!vorgeschlagen && Geld::ausCent(betrag->cent()) != *betrag)
        return betragAblehnen(QStringLiteral("Der Betrag \"%1\" hat mehr als zwei Nachkommastellen."));
    // The amount keeps its full precision. A suggested fee of 12,345 gets this far unchanged,
    // whereas the same 12,345 typed by hand was refused above, because its value in whole cents
    // differs from it.
    b.Betrag = *betrag;
    // Ohne gültige IBAN ließe sich die Buchung weder einziehen noch auszahlen: der ganze Lauf aus
    // der Liste scheiterte an ihr. Beim gewählten Mitglied ist das Feld gesperrt, die IBAN gehört
    // in den Mitgliederstamm.
    if (m && !IBANPruefen(m->IBAN)) {
        meldung(QStringLiteral("Das Mitglied %1 hat keine gültige IBAN (\"%2\"). Bitte die Bankverbindung im "
                               "Mitgliederstamm ergänzen.")
                    .arg(m->MitgliederID)
                    .arg(m->IBAN),
            Symbol::Information, this);
        m_cmbMitglied->setFocus();
        return std::nullopt;
    }
    b.Empfaenger = m_txtName->text();
    b.Bankname = m_txtBankname->text();
    b.blz = m_txtBLZ->text();
    b.Konto = m_txtKonto->text();
    // Eine getippte IBAN so, wie Bank und Mitgliederfenster sie schreiben: der Kontoauszug findet
    // das neue Mitglied sonst nicht über sie.
    b.IBAN = m ? m->IBAN : ibanOhneLeerzeichen(m_txtIBAN->text()).toUpper();
    b.BIC = m_txtBIC->text();
    b.Verwendungszweck = m_txtZweck->toPlainText();
    // An empty choice must become nullopt; converting the empty text would give 0, which would
    // look like a real key. The salutation of a typed payer is treated the same way below.
    b.ErloeskontoID = m_cmbErloeskonto->wert().isEmpty() ? std::nullopt
                                                         : std::optional<qint64>(m_cmbErloeskonto->wert().toLongLong());
    if (m) {
        // A member without a valid issue date is booked with today's date.
        b.Datum = m->AusgestelltAm.isValid() ? m->AusgestelltAm : QDate::currentDate();
        b.Email = m->Email;
        b.PersonalID = m->PersonalID;
        b.TeamPersonalID = m->TeamPersonalID;
        b.AnredeID = m->AnredeID;
        b.ProvAktuell = m->ProvisionAktuell;
        b.ProvVorjahr = m->ProvisionVorjahr;
    } else {
        // For a typed payer there is no record with e-mail, staff numbers or commissions, so those
        // fields keep the initial values of Buchung.
        b.Datum = QDate::currentDate();
        b.AnredeID
            = m_cmbAnrede->wert().isEmpty() ? std::nullopt : std::optional<qint64>(m_cmbAnrede->wert().toLongLong());
    }
    return b;
}

void frmBuchungen::buchen()
{
    // Mit F3 bleibt der Fokus in der IBAN: die Bank wird aus ihr abgeleitet, bevor gebucht wird.
    ibanVerlassen();
    // A true result ends the booking. The client's account fields are included although they
    // cannot be typed: they are empty when no account is selected.
    if (PflichtfelderPruefen({ m_cmbMitglied, m_cmbAnrede, m_txtName, m_txtKonto, m_txtBLZ, m_txtBIC, m_txtBankname,
            m_txtBetrag, m_txtZweck, m_cmbErloeskonto, m_cmbKonto, m_txtMandantBLZ, m_txtMandantKonto, m_txtSepaID,
            m_txtInhaber, m_txtMandantIBAN, m_txtMandantBIC }))
        return;
    const std::optional<Buchung> buchung = buchungAusFeldern();
    if (!buchung)
        return;
    Buchungsauftrag auftrag;
    auftrag.buchung = *buchung;
    // Looks for a booking of the same member in the list as last read. If the user agrees to go
    // on, its ID travels in ersetzt, so that old and new booking are handled in one order. The
    // search stops at the first hit, so the question comes once at most.
    for (const Buchung& vorhanden : std::as_const(m_buchungen)) {
        if (vorhanden.MitgliederID != buchung->MitgliederID)
            continue;
        if (!frage(MeldungLesen(MeldungSchonInDerListe), false, Symbol::Warnung, this))
            return;
        auftrag.ersetzt = vorhanden.ID;
        break;
    }
    if (!gewaehltesMitglied() && m_chkSpeichern->isChecked()) {
        auftrag.mitgliedAnlegen = true;
        DbFehler fehler;
        // The error is examined only inside this branch. mitgliedsnummerVergeben must therefore
        // answer true when the lookup fails; with false, the member would be created under a
        // number that was never checked.
        if (mitgliedsnummerVergeben(buchung->MitgliederID, &fehler)) {
            if (fehler.istFehler()) {
                fehlerProtokollieren(fehler, BuchungBeschreibung, QStringLiteral("MitgliedAusBuchungAnlegen"));
                meldung(QStringLiteral("Die Mitglieder-Nr. konnte nicht geprüft werden:\n%1").arg(fehler.text),
                    Symbol::Fehler, this);
                return;
            }
            // Ja: das Mitglied erhält eine neue Nummer; Nein: gebucht wird ohne neues Mitglied.
            if (katalogfrage(MeldungNummerVergeben, false, QString(), this))
                auftrag.neueNummer = true;
            else
                auftrag.mitgliedAnlegen = false;
        }
    }
    // The booking, the replacement and the new member go out as one order. If it fails, the method
    // returns before the form is cleared, so the entries remain for another attempt.
    const Buchungsergebnis ergebnis = BuchungBuchen(auftrag);
    if (ergebnis.fehler.istFehler()) {
        fehlerProtokollieren(ergebnis.fehler, BuchungBeschreibung, QStringLiteral("BuchungSpeichern"));
        meldung(
            QStringLiteral("Die Buchung wurde nicht gespeichert:\n%1").arg(ergebnis.fehler.text), Symbol::Fehler, this);
        return;
    }
    // Only a newly created member changes the member list, so it is reread just in that case.
    // zahlerLeeren comes last because reloading does not reset the chosen payer.
    if (ergebnis.mitgliedAngelegt)
        MitgliederFuerBuchungLaden();
    BuchungenAnzeigen();
    zahlerLeeren();
}

// Rereads the bookings and rebuilds list, count, total and the state of the two commands from the
// same data. After a read error it carries on with what was returned, so these displays still
// agree with m_buchungen.
void frmBuchungen::BuchungenAnzeigen()
{
    DbFehler fehler;
    m_buchungen = BuchungenLesen(FirmenID(), &fehler);
    if (fehler.istFehler()) {
        fehlerProtokollieren(fehler, BuchungBeschreibung, QStringLiteral("BuchungenAnzeigen"));
        meldung(
            QStringLiteral("Die Buchungen konnten nicht gelesen werden:\n%1").arg(fehler.text), Symbol::Fehler, this);
    }
    m_modell->leeren();
    // Rows are appended in the order of m_buchungen, so row i of the model is element i of the
    // list. Inserting or skipping a row here would make loeschen pick the wrong booking.
    for (const Buchung& b : std::as_const(m_buchungen))
        m_modell->zeileAnhaengen(buchungszeile(b));
    m_txtAnzahl->setText(QString::number(m_buchungen.size()));
    m_txtGesamtbetrag->setText(betragText(Buchungssumme(m_buchungen)));
    const bool zeilen = !m_buchungen.isEmpty();
    m_aktLoeschen->setEnabled(zeilen);
    m_cmdSepa->setEnabled(zeilen);
}

void frmBuchungen::loeschen()
{
    if (m_buchungen.isEmpty())
        return;
    QList<qint64> IDs;
    // The selection refers to the sorted view. If the third booking is sorted to the top,
    // displayed row 0 maps to source row 2, and m_buchungen.at(2) supplies the ID.
    for (const QModelIndex& gezeigt : m_lvBuchungen->selectionModel()->selectedRows())
        IDs.append(m_buchungen.at(m_sortierung->mapToSource(gezeigt).row()).ID);
    if (!IDs.isEmpty()
        && frage(QStringLiteral("Alle ausgewählten Einträge aus der Buchung entfernen?"), false, Symbol::Frage, this)) {
        if (const DbFehler fehler = BuchungenLoeschen(FirmenID(), IDs); fehler.istFehler()) {
            fehlerProtokollieren(fehler, BuchungBeschreibung, QStringLiteral("BuchungLoeschen"));
            meldung(QStringLiteral("Die Buchungen wurden nicht gelöscht:\n%1").arg(fehler.text), Symbol::Fehler, this);
        }
    }
    // Also runs after a "no" or a failed deletion, so the list then shows what is stored.
    BuchungenAnzeigen();
}

// Hands the stored bookings and the selected client account to the SEPA window and afterwards
// offers to delete them. It ends early if the list is empty, an account field is missing, or the
// user declines to collect bookings a second time.
void frmBuchungen::sepaDateiErzeugen()
{
    // Übergeben wird, was gespeichert ist, nicht ein vielleicht älteres Bild der Liste.
    BuchungenAnzeigen();
    if (m_buchungen.isEmpty())
        return;
    if (PflichtfelderPruefen({ m_cmbKonto, m_txtInhaber, m_txtMandantIBAN, m_txtMandantBIC }))
        return;
    // Eine Liste, die ein Lauf schon eingezogen hat, zöge ein zweiter Lauf noch einmal ein: nur auf
    // ausdrückliche Antwort, die den Lauf nennt.
    if (const QList<qint64> laeufe = eingezogenMitLaeufen(m_buchungen); !laeufe.isEmpty()) {
        // The run numbers go into the question: one run 12 gives "SEPA-Lauf 12", runs 12 and 15
        // give "SEPA-Läufen 12, 15".
        QStringList nummern;
        for (const qint64 lauf : laeufe)
            nummern.append(QString::number(lauf));
        const QString text = laeufe.size() == 1
            ? QStringLiteral("Buchungen dieser Liste wurden bereits mit dem SEPA-Lauf %1 eingezogen.\n"
                             "Sollen sie wirklich ein zweites Mal eingezogen werden?")
                  .arg(nummern.first())
            : QStringLiteral("Buchungen dieser Liste wurden bereits mit den SEPA-Läufen %1 eingezogen.\n"
                             "Sollen sie wirklich ein zweites Mal eingezogen werden?")
                  .arg(nummern.join(QStringLiteral(", ")));
        if (!frage(text, true, Symbol::Warnung, this))
            return;
    }
    Buchungsuebergabe uebergabe;
    uebergabe.Name = m_cmbKonto->spaltenwert(6);
    uebergabe.IBAN = m_txtMandantIBAN->text();
    uebergabe.BIC = m_txtMandantBIC->text();
    uebergabe.Bankname = m_cmbKonto->spaltenwert(3);
    uebergabe.SEPAID = m_txtSepaID->text();
    uebergabe.FirmenID = FirmenID();
    uebergabe.positionen = manuellePositionen(m_buchungen);
    // The IDs are fixed before the SEPA window opens, so the later deletion covers exactly the
    // bookings handed over, even if m_buchungen is reread in the meantime.
    QList<qint64> uebergeben;
    for (const Buchung& b : std::as_const(m_buchungen))
        uebergeben.append(b.ID);
    const frmSepa::Buchungslauf lauf = frmSepa::AufrufAusBuchung(uebergabe, this);
    // Ein Testlauf übergibt nichts: seine Buchungen bleiben, ohne Frage. Ist der Lauf gespeichert,
    // nur seine Datei nicht, stehen die Buchungen schon im Lauf (die Datei entsteht aus ihm neu);
    // ein zweiter Lauf aus der Liste zöge sie ein zweites Mal ein.
    if (!lauf.gespeichert)
        return;
    // Both questions lead to the same deletion; dateiErstellt decides only which one is asked, so
    // that the user learns when the run was stored without its file.
    const bool loeschen = lauf.dateiErstellt
        ? katalogfrage(MeldungBuchungenLoeschen, false, QString(), this)
        : frage(QStringLiteral("Der Lauf ist ohne SEPA-Datei gespeichert; sie lässt sich aus dem Lauf neu erstellen.\n"
                               "Sollen die übergebenen Buchungen jetzt aus der Buchungsliste gelöscht werden?"),
            false, Symbol::Frage, this);
    if (loeschen) {
        // Nur die übergebenen Buchungen: was inzwischen dazukam, ist nicht in der Datei.
        if (const DbFehler fehler = BuchungenLoeschen(FirmenID(), uebergeben); fehler.istFehler()) {
            fehlerProtokollieren(fehler, BuchungBeschreibung, QStringLiteral("BuchungenNachSepaLoeschen"));
            meldung(QStringLiteral("Die Buchungen wurden nicht gelöscht:\n%1").arg(fehler.text), Symbol::Fehler, this);
        }
    }
    // Rereads after either answer, so bookings that were kept appear with their stored state, such
    // as a run number in the last column.
    BuchungenAnzeigen();
}
