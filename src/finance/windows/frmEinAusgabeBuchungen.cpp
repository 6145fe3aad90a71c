/*
 * Lets the user record, edit and delete the running entries of an account journal, and lists
 * running and archived entries by period. m_saetze holds the numbers of the editable entries,
 * m_position points into it, and eintragZeigen loads that entry into m_gezeigt and the fields. On
 * the way back ausFeldern merges the fields into a copy of m_gezeigt, speichern checks and stores
 * it, and satzmengeLesen reads the numbers again. An empty m_gezeigt means that no stored entry is
 * being edited. The editable set belongs to the session's client at opening (m_FirmenID), while
 * lists and reports follow the Mandant box.
 */
#include "frmEinAusgabeBuchungen.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "BerichtVorschauDrucken.h"
#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Statustext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// listeLaden appends its twelve cells by position, so a column added or moved here must change
// there too. The number has to stay in column 0, because the double click on a list reads it from
// there.
const QStringList JournalSpalten { QStringLiteral("ID"), QStringLiteral("Bank"), QStringLiteral("IBAN"),
    QStringLiteral("Be.-Art"), QStringLiteral("Be.-Code"), QStringLiteral("Mitglied"), QStringLiteral("Name"),
    QStringLiteral("Betrag"), QStringLiteral("Erlöskonto"), QStringLiteral("Datum"), QStringLiteral("Text"),
    QStringLiteral("Gebucht") };

// toLongLong fails on an empty QVariant, so a list without a selection gives nullopt and not the
// number 0. ausFeldern can thus store "nothing chosen" as a missing key.
std::optional<qint64> journalAuswahl(const Auswahlliste* l)
{
    bool ok = false;
    const qint64 n = l->wert().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Counterpart of journalAuswahl: a missing key becomes an empty QVariant, so eintragZeigen can
// pass entries with and without a key to listeSetzen in the same way.
QVariant journalListenwert(const std::optional<qint64>& wert) { return wert ? QVariant(*wert) : QVariant(); }

} // namespace

// Fills the boxes and shows the first entry before the selection signals are connected, so that
// filling sets off no handler; where a handler's work is needed, it is called directly. The lists
// of the other two tabs stay empty until their tab is opened.
frmEinAusgabeBuchungen::frmEinAusgabeBuchungen(QWidget* eltern)
    : QWidget(eltern)
    , m_FirmenID(sitzung().FirmenID)
    , m_reiter(new QTabWidget(this))
    , m_txtBuchungID(textfeld(QStringLiteral("txtBuchungID"), this))
    , m_txtAbweichend(textfeld(QStringLiteral("txtAbweichend"), this))
    , m_cmbBewegungsart(liste(QStringLiteral("cmbBewegungsart"), false, this))
    , m_txtMitglied(textfeld(QStringLiteral("txtMitglied"), this))
    , m_cmbErloeskonto(liste(QStringLiteral("cmbErloeskonto"), false, this))
    , m_txtBetrag(textfeld(QStringLiteral("txtBetrag"), this))
    , m_txtDatum(textfeld(QStringLiteral("txtDatum"), this))
    , m_txtBuchungstext(new QPlainTextEdit(this))
    , m_txtName(textfeld(QStringLiteral("txtName"), this))
    , m_cmbBewegungscode(liste(QStringLiteral("cmbBewegungscode"), false, this))
    , m_chkGebucht(kaestchen(QStringLiteral("chkGebucht"), QStringLiteral("Gebucht"), this))
    , m_chkArchiv(kaestchen(QStringLiteral("chkArchiv"), QStringLiteral("Archiv"), this))
    , m_cmbMandant(liste(QStringLiteral("cmbMandant"), false, this))
    , m_cmbKonto(liste(QStringLiteral("cmbKonto"), false, this))
    , m_txtKonto(textfeld(QStringLiteral("txtKonto"), this))
    , m_txtBLZ(textfeld(QStringLiteral("txtBLZ"), this))
    , m_txtBIC(textfeld(QStringLiteral("txtBIC"), this))
    , m_txtInhaber(textfeld(QStringLiteral("txtInhaber"), this))
    , m_txtIBAN(textfeld(QStringLiteral("txtIBAN"), this))
    , m_txtSepaID(textfeld(QStringLiteral("txtSepaID"), this))
    , m_lblStempel(new QLabel(this))
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("&Ausführen"), this))
{
    setObjectName(QStringLiteral("frmEinAusgabeBuchungen"));
    setWindowTitle(QStringLiteral("Ein,-und Ausgabenbuchungen"));
    // Closing destroys the window, so a pointer obtained from Aufruf must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_reiter->setObjectName(QStringLiteral("tabReiter"));
    m_txtBuchungstext->setObjectName(QStringLiteral("txtBuchungstext"));
    m_lblStempel->setObjectName(QStringLiteral("lblStempel"));
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    // The labels double as commands: ausfuehren and the handler of this box compare the current
    // text with them. Changing a label here means changing it there as well. The prompt must stay
    // at index 0, which keeps the button disabled.
    m_cmbFunktion->addItems({ QStringLiteral("Bitte wählen ..."), QStringLiteral("Bearbeiten"), QStringLiteral("Hinzufügen"),
        QStringLiteral("Löschen"), QStringLiteral("Zeige Pflichtfelder") });
    m_cmdAusfuehren->setEnabled(false);
    ibanBreite(m_txtIBAN);
    // None of these is typed: the number comes from the stored entry, the others from the chosen
    // account through kontoGewaehlt.
    EingabenSperren(true, { m_txtBuchungID, m_txtKonto, m_txtBLZ, m_txtBIC, m_txtInhaber, m_txtIBAN, m_txtSepaID });

    // Erfassen
    auto* erfassen = new QWidget(this);
    auto* form = new QGridLayout;
    // Each pair of label and field takes two grid columns: s = 0 fills columns 0 and 1, s = 1
    // fills columns 2 and 3.
    const auto zeile = [&](int z, int s, const QString& text, QWidget* feld) {
        form->addWidget(new QLabel(text, erfassen), z, s * 2);
        form->addWidget(feld, z, s * 2 + 1);
    };
    zeile(0, 0, QStringLiteral("Buchungs-ID"), m_txtBuchungID);
    zeile(0, 1, QStringLiteral("Abweichend"), m_txtAbweichend);
    zeile(1, 0, QStringLiteral("Bewegungsart"), m_cmbBewegungsart);
    zeile(1, 1, QStringLiteral("Bewegungscode"), m_cmbBewegungscode);
    zeile(2, 0, QStringLiteral("Mitglieds-ID"), m_txtMitglied);
    zeile(2, 1, QStringLiteral("Erlöskonto"), m_cmbErloeskonto);
    zeile(3, 0, QStringLiteral("Betrag"), m_txtBetrag);
    zeile(3, 1, QStringLiteral("Datum"), m_txtDatum);
    zeile(4, 0, QStringLiteral("Name"), m_txtName);
    // Placed without the helper, since the boxes bring their own labels: they take the two free
    // columns 2 and 3 beside the name in row 4.
    form->addWidget(m_chkGebucht, 4, 2);
    form->addWidget(m_chkArchiv, 4, 3);
    zeile(5, 0, QStringLiteral("Buchungstext"), m_txtBuchungstext);
    auto* konto = new QGroupBox(QStringLiteral("Auswahl des Buchungskonto"), erfassen);
    auto* kontoForm = new QFormLayout(konto);
    kontoForm->addRow(QStringLiteral("Mandant"), m_cmbMandant);
    kontoForm->addRow(QStringLiteral("Kontoauswahl"), m_cmbKonto);
    kontoForm->addRow(QStringLiteral("Konto"), m_txtKonto);
    kontoForm->addRow(QStringLiteral("BLZ"), m_txtBLZ);
    kontoForm->addRow(QStringLiteral("BIC"), m_txtBIC);
    kontoForm->addRow(QStringLiteral("Inhaber"), m_txtInhaber);
    kontoForm->addRow(QStringLiteral("IBAN"), m_txtIBAN);
    kontoForm->addRow(QStringLiteral("SEPA-ID"), m_txtSepaID);
    auto* funktion = new QGroupBox(QStringLiteral("Funktion"), erfassen);
    auto* funktionZeile = new QHBoxLayout(funktion);
    funktionZeile->addWidget(m_cmbFunktion);
    funktionZeile->addWidget(m_cmdAusfuehren);
    // The callback reads m_nav only when a button is clicked, by which time the assignment is
    // done. It must exist before satzmengeLesen runs further down, which passes it to
    // DatensatzNavigieren.
    m_nav = navigationsleiste(this, funktionZeile, [this](int schritt) {
        m_position = DatensatzNavigieren(m_nav, schritt, m_position, int(m_saetze.size()));
        eintragZeigen();
    });
    auto* erfassenLayout = new QVBoxLayout(erfassen);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(form, 3);
    mitte->addWidget(konto, 2);
    erfassenLayout->addLayout(mitte, 1);
    erfassenLayout->addWidget(m_lblStempel);
    erfassenLayout->addWidget(funktion);
    m_reiter->addTab(erfassen, QStringLiteral("Erfassen"));

    // Übersicht und Archiv
    const QDate heute = QDate::currentDate();
    // Both list tabs are built alike; index 0 is the overview and 1 the archive in all four
    // arrays. The tab number is one higher, because Erfassen is tab 0.
    for (int i = 0; i < 2; ++i) {
        const QString art = i == 0 ? QStringLiteral("Uebersicht") : QStringLiteral("Archiv");
        auto* seite = new QWidget(this);
        m_txtVon[i] = textfeld(QStringLiteral("txtVon") + art, seite);
        m_txtBis[i] = textfeld(QStringLiteral("txtBis") + art, seite);
        // The period starts as the whole current month. In February 2024 the month is padded to
        // two digits, giving "01.02.2024", and daysInMonth makes the end the 29th.
        m_txtVon[i]->setText(QStringLiteral("01.%1.%2").arg(heute.month(), 2, 10, QLatin1Char('0')).arg(heute.year()));
        m_txtBis[i]->setText(datumAlsText(QDate(heute.year(), heute.month(), heute.daysInMonth())));
        m_modell[i] = new Listenmodell(JournalSpalten, this);
        m_liste[i] = modellansicht(QStringLiteral("lv") + art, m_modell[i], seite);
        m_liste[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* aktualisieren = knopf(QStringLiteral("cmdAktualisieren") + art, QStringLiteral("&Aktualisieren"), seite);
        auto* kopf = new QHBoxLayout;
        kopf->addWidget(new QLabel(QStringLiteral("Datum von"), seite));
        kopf->addWidget(m_txtVon[i]);
        kopf->addWidget(new QLabel(QStringLiteral("Datum bis"), seite));
        kopf->addWidget(m_txtBis[i]);
        kopf->addWidget(aktualisieren);
        kopf->addStretch(1);
        auto* l = new QVBoxLayout(seite);
        l->addLayout(kopf);
        l->addWidget(m_liste[i], 1);
        m_reiter->addTab(seite, i == 0 ? QStringLiteral("Übersicht") : QStringLiteral("Archiv"));
        // A copy per pass for the lambdas: they run long after the loop and must keep their own
        // tab number, so they capture it by value.
        const int reiter = i + 1;
        connect(aktualisieren, &QPushButton::clicked, this, [this, reiter] { listeLaden(reiter); });
        connect(m_liste[i], &QWidget::customContextMenuRequested, this,
            [this, i, reiter](const QPoint& p) { listeKontextmenue(m_liste[i], reiter, p); });
        connect(m_liste[i], &QAbstractItemView::doubleClicked, this, [this, i](const QModelIndex& index) {
            // Asks the view's own model and not m_modell[i], because the clicked row counts in the
            // order shown, which need not be the order in which the rows were appended.
            const qint64 id = m_liste[i]->model()->index(index.row(), 0).data().toLongLong();
            if (i == 1) {
                // Archivierte Einträge stehen nicht in der Bearbeitung: sagen, warum.
                if (const auto e = journaleintragLesen(m_cmbMandant->wert().toLongLong(), id))
                    meldung(journalRegelverstoss(e, *e), Symbol::Information, this);
                return;
            }
            // Reads the set again before switching, so that the entry is looked up among the
            // current numbers. The change to Erfassen reloads no list, as the tab handler leaves
            // that tab out.
            satzmengeLesen(id);
            m_reiter->setCurrentIndex(Erfassen);
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_reiter);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    MandantenAnzeigen(*m_cmbMandant, Mandantenform::Alle, true);
    FirmenstammBLZundKontoAnzeigen(*m_cmbKonto, m_FirmenID, false);
    m_cmbKonto->setGewaehlteZeile(0);
    // The connection with the account list is made further down, so the fields for the first
    // account have to be filled by hand here.
    kontoGewaehlt();
    ErloeskontenAnzeigen(*m_cmbErloeskonto);
    BewegungsartenAnzeigen(*m_cmbBewegungsart);
    m_cmbBewegungsart->setGewaehlteZeile(0);
    BewegungscodesAnzeigen(*m_cmbBewegungscode);
    // Needs the filled lists above, because showing an entry selects its keys in them. With 0 no
    // particular entry is asked for.
    satzmengeLesen(0);
    QApplication::restoreOverrideCursor();

    connect(m_cmbKonto, &QComboBox::currentIndexChanged, this, &frmEinAusgabeBuchungen::kontoGewaehlt);
    // activated comes only when the user chooses, not when code sets the box. The account list is
    // refilled for the new client; m_FirmenID and the set to step through stay as they are.
    connect(m_cmbMandant, &QComboBox::activated, this, [this] {
        FirmenstammBLZundKontoAnzeigen(*m_cmbKonto, m_cmbMandant->wert().toLongLong(), false);
        m_cmbKonto->setGewaehlteZeile(0);
        // currentIndexChanged stays away when the index is the same before and after, although the
        // account behind it is another one. The direct call keeps the fields from showing the
        // previous client's account.
        kontoGewaehlt();
    });
    // Choosing "Hinzufügen" empties the fields at once, and with them m_gezeigt, so a new entry
    // does not start as a copy of the one shown.
    connect(m_cmbFunktion, &QComboBox::currentIndexChanged, this, [this](int z) {
        m_cmdAusfuehren->setEnabled(z > 0);
        if (m_cmbFunktion->currentText() == QStringLiteral("Hinzufügen"))
            felderLeeren();
    });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmEinAusgabeBuchungen::ausfuehren);
    // Lists are read at each change to their tab, so entries saved or deleted in the meantime
    // appear correctly without the refresh button.
    connect(m_reiter, &QTabWidget::currentChanged, this, [this](int reiter) {
        if (reiter != Erfassen)
            listeLaden(reiter);
    });
    Statustext(QStringLiteral("Ein,-und Ausgabenbuchungen geladen..."));
}

frmEinAusgabeBuchungen* frmEinAusgabeBuchungen::Aufruf() { return kindfensterOeffnen<frmEinAusgabeBuchungen>(); }

// Reads the numbers of the editable entries and shows the one numbered zeigen. If it is not among
// them, the starting position that DatensatzNavigieren gave for the new set remains; an empty set
// leads to empty fields.
void frmEinAusgabeBuchungen::satzmengeLesen(qint64 zeigen)
{
    DbFehler fehler;
    m_saetze = journalBearbeitbare(m_FirmenID, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Lesen der Buchungen"), QStringLiteral("frmEinAusgabeBuchungen"));
    m_position = DatensatzNavigieren(m_nav, 0, -1, int(m_saetze.size()));
    // Step 2 is passed with the index before the wanted one, so that the step ends on it: for
    // index 4 it starts at 3, for index 0 at -1. Going through DatensatzNavigieren keeps the
    // buttons in line with the position.
    if (const qsizetype i = m_saetze.indexOf(zeigen); i >= 0)
        m_position = DatensatzNavigieren(m_nav, 2, int(i) - 1, int(m_saetze.size()));
    eintragZeigen();
}

// Leaves the window without a stored entry: ausFeldern then starts from a blank one, and editing
// and deleting are refused. Bewegungsart, Bewegungscode, Erlöskonto and account keep their
// selection, which carries over to the next entry. The archive box is locked, since an unsaved
// entry cannot be archived.
void frmEinAusgabeBuchungen::felderLeeren()
{
    m_gezeigt.reset();
    for (QLineEdit* f : { m_txtBuchungID, m_txtAbweichend, m_txtMitglied, m_txtBetrag, m_txtDatum, m_txtName })
        f->clear();
    m_txtBuchungstext->clear();
    m_chkGebucht->setChecked(false);
    m_chkArchiv->setChecked(false);
    m_chkGebucht->setEnabled(true);
    m_chkArchiv->setEnabled(false);
    m_lblStempel->clear();
}

// Loads the entry at m_position afresh from the database rather than from memory. Positions
// outside the set, such as -1, give empty fields. An entry that can no longer be found does the
// same without a message; a message comes only with a database error.
void frmEinAusgabeBuchungen::eintragZeigen()
{
    if (m_position < 0 || m_position >= m_saetze.size()) {
        felderLeeren();
        return;
    }
    DbFehler fehler;
    m_gezeigt = journaleintragLesen(m_FirmenID, m_saetze[m_position], &fehler);
    if (!m_gezeigt) {
        if (fehler.istFehler())
            meldungMitTitel(QStringLiteral("FEHLER"), QStringLiteral("Fehler ist aufgetreten: \n") + fehler.text, Symbol::Fehler, this);
        felderLeeren();
        return;
    }
    const Journaleintrag& e = *m_gezeigt;
    m_txtBuchungID->setText(QString::number(e.BuchungID));
    m_txtAbweichend->setText(e.CodeAbweichend);
    // A missing member becomes an empty text, which ausFeldern turns back into a missing member.
    m_txtMitglied->setText(e.MitgliederID ? QString::number(*e.MitgliederID) : QString());
    // So genau, wie er gespeichert ist: gezeigt und wieder gelesen bleibt es derselbe Betrag.
    m_txtBetrag->setText(e.Betrag ? e.Betrag->anzeige() : QStringLiteral("0"));
    m_txtDatum->setText(datumAlsText(e.DatumBuchung));
    m_txtName->setText(e.Name1);
    m_txtBuchungstext->setPlainText(e.Buchungstext);
    listeSetzen(m_cmbBewegungsart, journalListenwert(e.BewegungsartID));
    listeSetzen(m_cmbBewegungscode, journalListenwert(e.BewegungscodeID));
    listeSetzen(m_cmbErloeskonto, journalListenwert(e.ErloeskontoID));
    // Ohne Konto oder mit einem, das die Liste nicht mehr anbietet (gesperrt), bleibt keine
    // Auswahl des vorigen Eintrags stehen; gezeigt wird die gespeicherte IBAN.
    listeSetzen(m_cmbKonto, journalListenwert(e.FirmenkontoID));
    kontoGewaehlt(); // auch beim Öffnen, vor der Verbindung mit der Liste
    // Has to follow kontoGewaehlt, which writes the same field. With a selected account the field
    // shows the IBAN from the list, even if the entry has an older one stored; ausFeldern takes
    // care that the stored one survives.
    if (m_cmbKonto->currentIndex() < 0)
        m_txtIBAN->setText(e.IBAN);
    m_chkGebucht->setChecked(e.GebuchtJN);
    m_chkArchiv->setChecked(e.ArchivJN);
    // Gebucht bleibt gebucht; ins Archiv kommt erst ein gespeicherter gebuchter Eintrag.
    m_chkGebucht->setEnabled(!e.GebuchtJN);
    m_chkArchiv->setEnabled(e.GebuchtJN);
    // The four texts go in with one arg call, so a "%1" inside a user name would not be taken for
    // a placeholder.
    m_lblStempel->setText(QStringLiteral("Angelegt %1 von %2   Geändert %3 von %4")
                              .arg(zeitpunktAlsText(e.DatumAnlage), e.Anwender, zeitpunktAlsText(e.DatumAenderung),
                                  e.AenderungsAnwender));
}

// Starts from the shown entry, so that values without an input field, such as the creation stamp,
// are kept. Text that cannot be converted becomes an empty value without notice here; speichern
// compares it with the fields and reports it.
Journaleintrag frmEinAusgabeBuchungen::ausFeldern() const
{
    Journaleintrag e;
    if (m_gezeigt)
        e = *m_gezeigt;
    e.FirmenID = m_cmbMandant->wert().toLongLong();
    // Konto und IBAN (die des Tages der Erfassung) ändern sich nur, wenn ein anderes Konto gewählt wird.
    if (const auto konto = journalAuswahl(m_cmbKonto); !m_gezeigt || (konto && konto != m_gezeigt->FirmenkontoID)) {
        // Say the shown entry has account 5. With 5 still selected, or nothing selected because 5
        // is locked, account and stored IBAN stay. With 7 selected, both are replaced by 7 and its
        // IBAN. Without a shown entry the selection is taken as it is, even if empty.
        e.FirmenkontoID = konto;
        e.IBAN = m_txtIBAN->text();
    }
    e.BewegungsartID = journalAuswahl(m_cmbBewegungsart);
    e.BewegungscodeID = journalAuswahl(m_cmbBewegungscode);
    e.ErloeskontoID = journalAuswahl(m_cmbErloeskonto);
    e.CodeAbweichend = m_txtAbweichend->text().trimmed();
    // "12" gives member 12; an empty text and "12a" both give none. speichern tells these two
    // apart by looking at the text again.
    bool ok = false;
    const qint64 mitglied = m_txtMitglied->text().trimmed().toLongLong(&ok);
    e.MitgliederID = ok ? std::optional<qint64>(mitglied) : std::nullopt;
    e.DatumBuchung = datumAusEingabe(m_txtDatum->text()).value_or(QDate());
    e.Name1 = m_txtName->text().trimmed();
    e.Betrag = m_txtBetrag->text().trimmed().isEmpty() ? std::nullopt : Geld::ausText(m_txtBetrag->text());
    e.Buchungstext = m_txtBuchungstext->toPlainText();
    e.GebuchtJN = m_chkGebucht->isChecked();
    e.ArchivJN = m_chkArchiv->isChecked();
    return e;
}

// Runs the function chosen by its label. PflichtfelderPruefen returns true when something is
// missing, hence the negation before speichern. Editing demands the number, but neither Abweichend
// nor the name.
void frmEinAusgabeBuchungen::ausfuehren()
{
    const QString f = m_cmbFunktion->currentText();
    if (f == QStringLiteral("Hinzufügen")) {
        if (!PflichtfelderPruefen({ m_txtAbweichend, m_txtDatum, m_txtName, m_txtBetrag, m_txtBuchungstext }))
            speichern(true);
    } else if (f == QLatin1String("Bearbeiten")) {
        if (!m_gezeigt) {
            meldung(QStringLiteral("Es ist keine Buchung gewählt."), Symbol::Information, this);
            return;
        }
        if (!PflichtfelderPruefen({ m_txtBuchungID, m_txtDatum, m_txtBetrag, m_txtBuchungstext }))
            speichern(false);
    } else if (f == QStringLiteral("Löschen")) {
        loeschen();
    } else if (f == QLatin1String("Zeige Pflichtfelder")) {
        PflichtfelderZeigen({ m_txtAbweichend, m_txtDatum, m_txtName, m_txtBetrag, m_txtBuchungstext });
    }
}

// Stores the fields as a new entry or over the shown one. Every refusal returns before the fields
// are touched, so the input stays for correction.
void frmEinAusgabeBuchungen::speichern(bool neu)
{
    Journaleintrag e = ausFeldern();
    // An entry may be shown even while adding, for instance after stepping on with the navigation
    // buttons. Its number must not go along, or the copy would stand for the old entry, and a new
    // entry never starts in the archive.
    if (neu) {
        e.BuchungID = 0;
        e.ArchivJN = false;
    }
    // Was getippt ist, aber kein Datum oder Betrag ist, wird nicht still zu "leer".
    if (!datumAusEingabe(m_txtDatum->text())) {
        meldung(QStringLiteral("\"%1\" ist kein Datum.").arg(m_txtDatum->text()), Symbol::Warnung, this);
        return;
    }
    // An empty field is allowed and means no member. Only a text that gave no number is refused,
    // such as "abc".
    if (!m_txtMitglied->text().trimmed().isEmpty() && !e.MitgliederID) {
        meldung(QStringLiteral("\"%1\" ist keine Mitgliedsnummer.").arg(m_txtMitglied->text()), Symbol::Warnung, this);
        return;
    }
    if (!m_txtBetrag->text().trimmed().isEmpty() && !e.Betrag) {
        meldung(QStringLiteral("\"%1\" ist kein Betrag.").arg(m_txtBetrag->text()), Symbol::Warnung, this);
        return;
    }
    const Journalergebnis r = journaleintragSpeichern(e, sitzung().Anwender);
    if (r.fehler.istFehler()) {
        // This one error number is kept out of the log; the user gets the message below in either
        // case.
        if (r.fehler.nummer != Jet::Datentypkonflikt)
            fehlerProtokollieren(r.fehler, QStringLiteral("Fehler beim Speichern der Buchung"), QStringLiteral("frmEinAusgabeBuchungen"));
        meldung(QStringLiteral("Die Buchung wurde nicht gespeichert.\n") + r.fehler.text, Symbol::Warnung, this);
        return;
    }
    // The result carries the number, which for a new entry is known only after saving.
    satzmengeLesen(r.BuchungID);
    // If the number is missing from the new set, satzmengeLesen has shown some other entry, which
    // would look like the one just saved.
    if (!m_gezeigt || m_gezeigt->BuchungID != r.BuchungID)
        felderLeeren(); // ins Archiv gegangen: nicht mehr in der Bearbeitung
    katalogmeldung(neu ? 68 : 70, Symbol::Information, {}, this);
}

void frmEinAusgabeBuchungen::loeschen()
{
    if (!m_gezeigt) {
        meldung(QStringLiteral("Es ist keine Buchung gewählt."), Symbol::Information, this);
        return;
    }
    if (!katalogfrage(74, true, {}, this))
        return;
    // Client and number come from the loaded entry and not from the boxes, which may have been
    // changed since it was shown.
    const DbFehler f = journaleintragLoeschen(m_gezeigt->FirmenID, m_gezeigt->BuchungID);
    if (f.istFehler()) {
        meldung(QStringLiteral("Die Buchung wurde nicht gelöscht.\n") + f.text, Symbol::Warnung, this);
        return;
    }
    katalogmeldung(69, Symbol::Information, {}, this);
    satzmengeLesen(0);
    // satzmengeLesen has just loaded another entry. Emptying the fields resets m_gezeigt, so a
    // second click on the button meets "keine Buchung gewählt" instead of the next entry.
    felderLeeren();
}

// The numbers are columns of the list filled by FirmenstammBLZundKontoAnzeigen and must follow its
// order. The IBAN written here is also what ausFeldern stores when the account changes.
void frmEinAusgabeBuchungen::kontoGewaehlt()
{
    m_txtBLZ->setText(m_cmbKonto->spaltenwert(2));
    m_txtBIC->setText(m_cmbKonto->spaltenwert(4));
    m_txtKonto->setText(m_cmbKonto->spaltenwert(5));
    m_txtInhaber->setText(m_cmbKonto->spaltenwert(6));
    m_txtIBAN->setText(m_cmbKonto->spaltenwert(7));
    m_txtSepaID->setText(m_cmbKonto->spaltenwert(8));
}

// Expects Uebersicht or Archiv; Erfassen would give the index -1, so callers must leave it out. A
// date that cannot be read widens its side to 1980 or 2999 instead of stopping the query.
void frmEinAusgabeBuchungen::listeLaden(int reiter)
{
    const int i = reiter - 1;
    Listenmodell* modell = m_modell[i];
    modell->leeren();
    DbFehler fehler;
    const QList<Journalzeile> zeilen = journalListe(m_cmbMandant->wert().toLongLong(), reiter == Archiv,
        datumAusEingabe(m_txtVon[i]->text()).value_or(QDate(1980, 1, 1)),
        datumAusEingabe(m_txtBis[i]->text()).value_or(QDate(2999, 1, 1)), &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Lesen der Buchungen"), QStringLiteral("frmEinAusgabeBuchungen"));
    for (const Journalzeile& z : zeilen)
        modell->zeileAnhaengen({ { QString::number(z.BuchungID), z.BuchungID }, { z.Bankname }, { z.IBAN }, { z.Bewegungsart },
            { z.Bewegungscode }, { z.MitgliederID ? QString::number(*z.MitgliederID) : QString() }, { z.Name1 },
            { z.Betrag ? z.Betrag->deutsch() + QStringLiteral(" €") : QString() }, { z.Erloeskonto },
            { datumAlsText(z.DatumBuchung) }, { z.Buchungstext }, { z.GebuchtJN ? QStringLiteral("X") : QString() } });
}

// Puts preview and print in front of the export commands. An empty list gets no menu.
void frmEinAusgabeBuchungen::listeKontextmenue(QTreeView* liste, int reiter, const QPoint& punkt)
{
    if (liste->model()->rowCount() == 0)
        return;
    QMenu* menue = exportmenue(liste, this);
    // value(0) gives a null pointer for a menu without actions, and the insert calls below then
    // append instead.
    QAction* erste = menue->actions().value(0);
    QAction* vorschau = new QAction(QStringLiteral("Vorschau"), menue);
    QAction* drucken = new QAction(QStringLiteral("Drucken"), menue);
    menue->insertAction(erste, vorschau);
    menue->insertAction(erste, drucken);
    menue->insertSeparator(erste);
    connect(vorschau, &QAction::triggered, this, [this, reiter] { berichtZeigen(reiter, false); });
    connect(drucken, &QAction::triggered, this, [this, reiter] { berichtZeigen(reiter, true); });
    // popup returns at once, so the menu must live on the heap. The point is relative to the
    // viewport, not to the view with its header.
    menue->popup(liste->viewport()->mapToGlobal(punkt));
}

// Takes the period from the fields of the tab, not from the rows loaded. Unlike in listeLaden, an
// unreadable date goes on as an empty QDate.
void frmEinAusgabeBuchungen::berichtZeigen(int reiter, bool drucken)
{
    if (reiter == Erfassen)
        return;
    const int i = reiter - 1;
    Berichtsanfrage a;
    a.Bericht = QStringLiteral("rptEinAusBuchung");
    a.Drucken = drucken;
    a.FirmenID = m_cmbMandant->wert().toLongLong();
    a.DatumVon = datumAusEingabe(m_txtVon[i]->text()).value_or(QDate());
    a.DatumBis = datumAusEingabe(m_txtBis[i]->text()).value_or(QDate());
    a.ArchivJN = reiter == Archiv;
    BerichtVorschauDrucken(a, this);
}
