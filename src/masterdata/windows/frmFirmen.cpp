/*
 * Edits the tenants, one record at a time, on five tabs. firmenLesen() loads all of them into
 * m_firmen and sets the position; datensatzZeigen() copies the record there into the fields, and
 * speichern() builds a record from the fields, writes it and reads everything again. Bank accounts
 * and assignments are separate tables: their lists are read for the shown tenant, and their
 * buttons act at once, without speichern(). firmenId() returns 0 while no stored tenant is shown,
 * and the actions that need one test for that.
 */
#include "frmFirmen.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "Feldhinweise.h"
#include "Funktionsliste.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Meldungsbox.h"
#include "Programmstarts.h"
#include "Speicherfehler.h"
#include "Statustext.h"
#include "Stempelrahmen.h"
#include "frmFirmenstammBanken.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Serves as placeholder text only, so it cannot end up in m_logo and be stored as a path.
const QString LogoPlatzhalter = QStringLiteral("Datei und Pfadangabe");
const QString NurZahlen = QStringLiteral("Es sind nur nummerische Werte erlaubt!");

} // namespace

frmFirmen::frmFirmen(QWidget* eltern)
    : Datensatzfenster(eltern)
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(new QPushButton(QStringLiteral("Ausführen"), this))
    , m_register(new QTabWidget(this))
    , m_stempel(new Stempelrahmen(this))
{
    // Override cursors are stacked, so this call needs its counterpart at the end of the
    // constructor; a return in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmFirmen"));
    setWindowTitle(QStringLiteral("Mandant"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    funktionslisteFuellen(m_cmbFunktion,
        { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten, Funktion::PflichtfelderZeigen });
    m_cmdAusfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    // Stays off until funktionGewaehlt() sees a real function in the list.
    m_cmdAusfuehren->setEnabled(false);

    // The page methods create the widgets and set the member pointers. They have to run before the
    // lists are filled, the inputs are watched and the first tenant is read.
    m_register->addTab(stammdatenSeite(), QStringLiteral("Stammdaten"));
    m_register->addTab(bankSeite(), QStringLiteral("Bankinformationen"));
    m_register->addTab(logoSeite(), QStringLiteral("Logo"));
    m_register->addTab(zuordnungSeite(), QStringLiteral("Firmenzuordnung"));
    m_txtBemerkungen = new QPlainTextEdit(this);
    m_txtBemerkungen->setObjectName(QStringLiteral("txtBemerkungen"));
    m_register->addTab(m_txtBemerkungen, QStringLiteral("Bemerkungen"));

    auto* oben = new QHBoxLayout;
    oben->addWidget(m_cmbFunktion, 1);
    oben->addWidget(m_cmdAusfuehren);
    auto* navigation = new QHBoxLayout;
    navigationsleisteAnlegen(navigation);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(m_register);
    layout->addLayout(navigation);
    layout->addWidget(m_stempel);

    // Covers the text fields that exist at this moment, so it has to follow the building of all
    // tabs.
    Feldhinweise::einrichten(this);
    funktionslisteVerbinden(m_cmbFunktion, funktionstext(Funktion::Hinzufuegen), [this] { funktionGewaehlt(); });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmFirmen::ausfuehren);

    // The lists are filled before the first tenant is read, because showing a record selects its
    // stored keys in them.
    AnredenAnzeigen(*m_cmbAnrede);
    BranchenAnzeigen(*m_cmbBranche);
    PLZAnzeigen(*m_cmbPLZ);
    Statustext(QStringLiteral("Vereinsstamm geladen..."));
    m_register->setCurrentIndex(0);
    // Konten und Zuordnungen speichern ihre eigenen Knöpfe; sie gehören nicht zu den Eingaben des Mandanten.
    eingabenBeobachten({ m_cmbAnrede, m_txtName, m_txtStrasse, m_txtLand, m_cmbPLZ, m_cmbOrt, m_txtRegion,
        m_txtPostfach, m_txtTelefon, m_txtTelefax, m_txtEmail, m_txtInternet, m_cmbBranche, m_txtSteuerNr, m_txtUStNr,
        m_chkSperre, m_txtProvJahr, m_txtProvVorjahr, m_txtSEPAID, m_txtLogo, m_txtBemerkungen });
    // 0 asks for no particular tenant; after saving, the number of the stored one is passed
    // instead.
    firmenLesen(0);
    QApplication::restoreOverrideCursor();
}

frmFirmen* frmFirmen::Aufruf() { return kindfensterOeffnen<frmFirmen>(); }

QWidget* frmFirmen::stammdatenSeite()
{
    auto* seite = new QWidget(this);
    m_txtFirmenNr = textfeld(
        QStringLiteral("txtFirmenNr"), seite, QStringLiteral("Externe Firmennummer (wird automatisch Vergeben)"));
    // The number comes from the number range when the tenant is created, so it cannot be typed.
    m_txtFirmenNr->setReadOnly(true);
    m_cmbAnrede = liste(QStringLiteral("cmbAnrede"), false, seite);
    m_txtName = textfeld(QStringLiteral("txtName"), seite);
    m_txtStrasse = textfeld(QStringLiteral("txtStrasse"), seite);
    m_txtLand = textfeld(QStringLiteral("txtLand"), seite, QStringLiteral("Geben Sie das Land (Kürzel) ein"));
    m_cmbPLZ = liste(QStringLiteral("cmbPLZ"), true, seite);
    m_cmbOrt = liste(QStringLiteral("cmbOrt"), true, seite);
    m_txtRegion = textfeld(QStringLiteral("txtRegion"), seite, QStringLiteral("Zu welcher Region gehören Sie? (NRW)"));
    m_txtPostfach = textfeld(QStringLiteral("txtPostfach"), seite);
    m_txtTelefon = textfeld(QStringLiteral("txtTelefon"), seite);
    m_txtTelefax = textfeld(QStringLiteral("txtTelefax"), seite);
    m_txtEmail = textfeld(QStringLiteral("txtEmail"), seite);
    m_txtInternet = textfeld(QStringLiteral("txtInternet"), seite);
    m_cmbBranche = liste(QStringLiteral("cmbBranche"), false, seite);
    m_txtSteuerNr = textfeld(QStringLiteral("txtSteuerNr"), seite);
    m_txtUStNr = textfeld(QStringLiteral("txtUStNr"), seite);
    m_chkSperre = kaestchen(QStringLiteral("chkSperre"), QStringLiteral("Sperre"), seite);
    m_txtDatumSperre = textfeld(QStringLiteral("txtDatumSperre"), seite,
        QStringLiteral("Datum an dem die Sperre gesetzt wird (vom System vergeben)"));
    m_txtDatumSperre->setReadOnly(true);
    m_cmdKarte = knopf(QStringLiteral("cmdKarte"), QStringLiteral("Karte"), seite);
    m_cmdKarte->setToolTip(QStringLiteral("Adresse mit Hilfe Google-Maps lokalisieren"));

    auto* ortZeile = new QHBoxLayout;
    ortZeile->addWidget(m_cmbPLZ);
    ortZeile->addWidget(m_cmbOrt, 1);
    ortZeile->addWidget(m_cmdKarte);
    auto* sperreZeile = new QHBoxLayout;
    sperreZeile->addWidget(m_chkSperre);
    sperreZeile->addWidget(m_txtDatumSperre);
    auto* form = new QFormLayout(seite);
    form->addRow(QStringLiteral("Mandant"), m_txtFirmenNr);
    form->addRow(QStringLiteral("Anrede"), m_cmbAnrede);
    form->addRow(QStringLiteral("Name"), m_txtName);
    form->addRow(QStringLiteral("Straße"), m_txtStrasse);
    form->addRow(QStringLiteral("Land"), m_txtLand);
    form->addRow(QStringLiteral("PLZ / Ort"), ortZeile);
    form->addRow(QStringLiteral("Region"), m_txtRegion);
    form->addRow(QStringLiteral("Postfach"), m_txtPostfach);
    form->addRow(QStringLiteral("Telefon"), m_txtTelefon);
    form->addRow(QStringLiteral("Telefax"), m_txtTelefax);
    form->addRow(QStringLiteral("E-Mail"), m_txtEmail);
    form->addRow(QStringLiteral("Internet"), m_txtInternet);
    form->addRow(QStringLiteral("Branche"), m_cmbBranche);
    form->addRow(QStringLiteral("Steuer-Nr"), m_txtSteuerNr);
    form->addRow(QStringLiteral("Ust-Nr"), m_txtUStNr);
    form->addRow(sperreZeile);

    // Two signals lead to the same method: editingFinished for a typed postcode, activated for one
    // picked from the list.
    connect(m_cmbPLZ->lineEdit(), &QLineEdit::editingFinished, this, &frmFirmen::plzVerlassen);
    connect(m_cmbPLZ, &QComboBox::activated, this, &frmFirmen::plzVerlassen);
    connect(m_cmbOrt->lineEdit(), &QLineEdit::editingFinished, this, &frmFirmen::ortVerlassen);
    // clicked() comes from the user alone, unlike toggled(). When datensatzZeigen() ticks the box
    // with setChecked(), this does not run, and the stored lock date is not replaced by today's.
    // Unticking clears the date, and ticking again sets today, even if an older date was stored.
    connect(m_chkSperre, &QCheckBox::clicked, this, [this](bool an) {
        m_datumSperre = an ? QDate::currentDate() : QDate();
        m_txtDatumSperre->setText(datumAlsText(m_datumSperre));
    });
    // Takes the address from the fields, so it also works for entries that are not saved yet.
    connect(m_cmdKarte, &QPushButton::clicked, this,
        [this] { karteZeigen(m_cmbPLZ->currentText(), m_cmbOrt->currentText(), m_txtStrasse->text()); });
    return seite;
}

QWidget* frmFirmen::bankSeite()
{
    auto* seite = new QWidget(this);
    m_txtProvJahr = textfeld(QStringLiteral("txtProvJahr"), seite);
    m_txtProvVorjahr = textfeld(QStringLiteral("txtProvVorjahr"), seite);
    m_txtSEPAID = textfeld(
        QStringLiteral("txtSEPAID"), seite, QStringLiteral("Die SEPA-Gläubiger-ID erhalten Sie von Ihrer Bank"));
    // The order of the headings has to match the order of the cells that kontenZeigen() appends.
    m_konten = new Listenmodell({ QStringLiteral("BLZ"), QStringLiteral("Bankname"), QStringLiteral("BIC"),
                                    QStringLiteral("IBAN"), QStringLiteral("Konto"), QStringLiteral("Kontoinhaber") },
        this);
    m_lvKonten = modellansicht(QStringLiteral("lvKonten"), m_konten, seite);
    m_cmdKonten = knopf(QStringLiteral("cmdKonten"), QStringLiteral("Konten"), seite);
    m_cmdKonten->setToolTip(QStringLiteral("Erzeugt aus Bank und Konto den IBAN-Code"));
    auto* provision = new QHBoxLayout;
    provision->addWidget(m_txtProvJahr);
    provision->addWidget(m_txtProvVorjahr);
    auto* form = new QFormLayout(seite);
    form->addRow(QStringLiteral("Provision: (Akt.Jahr / Vorjahr) in %"), provision);
    form->addRow(QStringLiteral("SEPA Gläubiger-ID"), m_txtSEPAID);
    form->addRow(m_lvKonten);
    form->addRow(m_cmdKonten);
    connect(m_cmdKonten, &QPushButton::clicked, this, &frmFirmen::kontenOeffnen);
    return seite;
}

QWidget* frmFirmen::logoSeite()
{
    auto* seite = new QWidget(this);
    m_lblLogo = new QLabel(seite);
    m_lblLogo->setObjectName(QStringLiteral("lblLogo"));
    m_lblLogo->setMinimumSize(200, 120);
    m_lblLogo->setAlignment(Qt::AlignCenter);
    m_txtLogo = textfeld(QStringLiteral("txtLogo"), seite);
    // The path changes through the file dialog only, which keeps the text equal to m_logo.
    m_txtLogo->setReadOnly(true);
    m_txtLogo->setPlaceholderText(LogoPlatzhalter);
    auto* suchen = knopf(QStringLiteral("cmdSuchen"), QStringLiteral("Suchen"), seite);
    auto* pfad = new QHBoxLayout;
    pfad->addWidget(m_txtLogo, 1);
    pfad->addWidget(suchen);
    auto* layout = new QVBoxLayout(seite);
    layout->addWidget(m_lblLogo, 1);
    layout->addLayout(pfad);
    connect(suchen, &QPushButton::clicked, this, &frmFirmen::logoSuchen);
    return seite;
}

QWidget* frmFirmen::zuordnungSeite()
{
    auto* seite = new QWidget(this);
    // The order has to match zuordnungenZeigen(). Column 0 must stay the tenant number, because
    // zuordnungLoeschen() reads the number back from there.
    m_zuordnungen = new Listenmodell({ QStringLiteral("Mandant"), QStringLiteral("Name"), QStringLiteral("PLZ"),
                                         QStringLiteral("Ort"), QStringLiteral("Datum"), QStringLiteral("Anwender") },
        this);
    m_lvZuordnung = modellansicht(QStringLiteral("lvZuordnung"), m_zuordnungen, seite);
    m_cmbFirmen = liste(QStringLiteral("cmbFirmen"), false, seite);
    m_cmdZuordnen = knopf(QStringLiteral("cmdZuordnen"), QStringLiteral("Hinzufügen"), seite);
    m_cmdZuordnungLoeschen = knopf(QStringLiteral("cmdZuordnungLoeschen"), QStringLiteral("Löschen"), seite);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_cmbFirmen, 1);
    knoepfe->addWidget(m_cmdZuordnen);
    knoepfe->addWidget(m_cmdZuordnungLoeschen);
    auto* layout = new QVBoxLayout(seite);
    layout->addWidget(m_lvZuordnung, 1);
    layout->addLayout(knoepfe);
    connect(m_cmdZuordnen, &QPushButton::clicked, this, &frmFirmen::zuordnen);
    connect(m_cmdZuordnungLoeschen, &QPushButton::clicked, this, &frmFirmen::zuordnungLoeschen);
    return seite;
}

// Returns 0 for a new record and for an empty list. The position test also protects the access to
// m_firmen, as the position is negative when there is no record.
qint64 frmFirmen::firmenId() const
{
    return !neuerDatensatz() && position() >= 0 ? m_firmen.at(position()).FirmenID : 0;
}

void frmFirmen::firmenLesen(qint64 zeigen)
{
    DbFehler fehler;
    // The leading :: picks the free function from Firmenstamm.h; without it the name would mean
    // this method.
    m_firmen = ::firmenLesen(&fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Lesen der Mandanten."), QStringLiteral("frmFirmen.Laden"));
    // The list has just been replaced, so an old position may point to another tenant or past the
    // end. The position is therefore worked out again from the FirmenID to be shown.
    positionSetzen(positionNachLesen(navigation(), m_firmen, &Firma::FirmenID, zeigen));
}

void frmFirmen::datensatzZeigen()
{
    // A negative position means there is no record to show, so the form is emptied rather than
    // left with the previous tenant's values.
    if (position() < 0) {
        felderLeeren();
        return;
    }
    const Firma& f = m_firmen.at(position());
    m_txtFirmenNr->setText(QString::number(f.FirmenID));
    listeSetzen(m_cmbAnrede, f.AnredeID);
    listeSetzen(m_cmbBranche, f.BranchenID);
    m_txtName->setText(f.Name);
    m_txtStrasse->setText(f.Strasse);
    m_txtLand->setText(f.Land);
    m_cmbPLZ->setCurrentText(f.plz);
    m_cmbOrt->setCurrentText(f.Ort);
    m_txtRegion->setText(f.region);
    m_txtPostfach->setText(f.Postfach);
    m_txtTelefon->setText(f.Telefon);
    m_txtTelefax->setText(f.Telefax);
    m_txtEmail->setText(f.Email);
    m_txtInternet->setText(f.Internet);
    m_txtSteuerNr->setText(f.SteuerNr);
    m_txtUStNr->setText(f.UStNr);
    m_chkSperre->setChecked(f.SperreJN);
    // The member holds the date that speichern() writes; the text field beside it is for display.
    m_datumSperre = f.DatumSperre;
    m_txtDatumSperre->setText(datumAlsText(m_datumSperre));
    m_txtProvJahr->setText(f.ProvJahr.deutsch());
    m_txtProvVorjahr->setText(f.ProvVorjahr.deutsch());
    m_txtSEPAID->setText(f.SEPAID);
    m_txtBemerkungen->setPlainText(f.Bemerkungen);
    logoSetzen(f.Logo);
    m_stempel->setzen(f.DatumAnlage, f.Anwender, f.DatumAenderung, f.AenderungsAnwender);
    // Both lists are read from the database each time a record is shown, so they follow the tenant
    // and not the state at loading.
    kontenZeigen(f.FirmenID);
    zuordnungenZeigen(f.FirmenID);
}

void frmFirmen::kontenOeffnen()
{
    const qint64 firma = firmenId();
    // An account needs a stored tenant to belong to.
    if (firma == 0)
        return;
    // The handler below asks firmenId() again when the accounts window closes instead of keeping
    // this number. If the user has moved on to another tenant by then, the list shows that
    // tenant's accounts.
    auto* konten = frmFirmenstammBanken::Aufruf(firma);
    // Was dort hinzukommt oder sich ändert, zeigt die Kontenliste, sobald das Kontenfenster zu ist.
    connect(konten, &frmFirmenstammBanken::geschlossen, this, [this] { kontenZeigen(firmenId()); });
}

void frmFirmen::kontenZeigen(qint64 FirmenID)
{
    // Emptied before reading, so after an error the list does not show the previous tenant's
    // accounts.
    m_konten->leeren();
    DbFehler fehler;
    for (const Firmenkonto& k : firmenkontenLesen(FirmenID, &fehler))
        m_konten->zeileAnhaengen({ { k.blz }, { k.Bankname }, { k.BIC }, { k.IBAN }, { k.Konto }, { k.Kontoinhaber } });
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Lesen der Bankkonten."), QStringLiteral("frmFirmen.KontenZeigen"));
}

void frmFirmen::zuordnungenZeigen(qint64 FirmenID)
{
    m_zuordnungen->leeren();
    DbFehler fehler;
    for (const Mandantenzuordnung& z : zugeordneteMandanten(FirmenID, &fehler)) {
        // Number and time are passed as text together with their raw value, the other cells as
        // text alone.
        m_zuordnungen->zeileAnhaengen({ { QString::number(z.FirmenID), z.FirmenID }, { z.Name }, { z.plz }, { z.Ort },
            { zeitpunktAlsText(z.DatumAnlage), z.DatumAnlage }, { z.Anwender } });
    }
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Lesen der Firmenzuordnung."),
            QStringLiteral("frmFirmen.ZuordnungenZeigen"));
    // Passes the shown tenant as the one to leave out, so that it is not offered for assignment to
    // itself. The list therefore has to be refilled for each tenant.
    MandantenAnzeigen(*m_cmbFirmen, Mandantenform::AlleAusser, true, FirmenID);
    // Nothing is preselected, so the mandatory field check in zuordnen() forces a deliberate
    // choice.
    m_cmbFirmen->setGewaehlteZeile(-1);
    // Comes last, because the delete button depends on the number of rows just read.
    knoepfeSchalten();
}

void frmFirmen::funktionGewaehlt()
{
    m_cmdAusfuehren->setEnabled(gewaehlteFunktion(m_cmbFunktion) != Funktion::BitteWaehlen);
}

void frmFirmen::felderLeeren()
{
    for (QLineEdit* feld : { m_txtFirmenNr, m_txtName, m_txtStrasse, m_txtLand, m_txtRegion, m_txtPostfach,
             m_txtTelefon, m_txtTelefax, m_txtEmail, m_txtInternet, m_txtSteuerNr, m_txtUStNr, m_txtDatumSperre,
             m_txtProvJahr, m_txtProvVorjahr, m_txtSEPAID })
        feld->clear();
    for (Auswahlliste* l : { m_cmbAnrede, m_cmbBranche, m_cmbPLZ, m_cmbOrt })
        l->setGewaehlteZeile(-1);
    // Text typed into these two editable lists need not belong to a row, so removing the selection
    // is not enough to clear it.
    m_cmbPLZ->setCurrentText(QString());
    m_cmbOrt->setCurrentText(QString());
    m_txtBemerkungen->clear();
    m_chkSperre->setChecked(false);
    // speichern() writes this member without checking for a change. If it kept its value, a new
    // tenant would get the lock date of the one shown before.
    m_datumSperre = QDate();
    logoSetzen(QString());
    m_stempel->leeren();
    // Konten und Zuordnungen hängen an einem gespeicherten Mandanten; ein neuer hat noch keine.
    m_konten->leeren();
    m_zuordnungen->leeren();
    m_cmbFirmen->setGewaehlteZeile(-1);
    knoepfeSchalten();
}

// The same list serves for marking the mandatory fields and for checking them before saving, so
// both stay in agreement.
QList<QWidget*> frmFirmen::pflichtfelder() const
{
    return { m_cmbAnrede, m_cmbBranche, m_txtName, m_txtStrasse, m_cmbPLZ, m_cmbOrt, m_txtTelefon, m_txtLand };
}

// Here the chosen function decides between creating and changing, not the record on display.
// "Hinzufügen" while a stored tenant is shown creates a second tenant from the values in the
// fields.
void frmFirmen::ausfuehren()
{
    const Funktion f = gewaehlteFunktion(m_cmbFunktion);
    if (f == Funktion::PflichtfelderZeigen)
        PflichtfelderZeigen(pflichtfelder());
    else if (f == Funktion::Hinzufuegen || f == Funktion::Bearbeiten)
        speichern(f == Funktion::Hinzufuegen);
}

// Ignores the function list and goes by the state of the form: a new record, or no record at all,
// is created, anything else is changed.
bool frmFirmen::eingabenSpeichern() { return speichern(neuerDatensatz() || position() < 0); }

// Checks first, then builds the record, writes it and reads the list again. Returns true only if
// the database accepted the record; each false comes after the checks or the error display have
// stopped the saving.
bool frmFirmen::speichern(bool neu)
{
    if (!neu && firmenId() == 0) {
        katalogmeldung(72, Symbol::Information, QString(), this);
        return false;
    }
    // True means that a mandatory field is missing, so saving stops here.
    if (PflichtfelderPruefen(pflichtfelder()))
        return false;
    // Both rates are read before the record is built. A field without a readable number gives an
    // empty optional, and the focus then goes to the first such field.
    const auto provJahr = betragAusFeld(m_txtProvJahr);
    const auto provVorjahr = betragAusFeld(m_txtProvVorjahr);
    if (!provJahr || !provVorjahr) {
        meldung(NurZahlen, Symbol::Fehler, this);
        (provJahr ? m_txtProvVorjahr : m_txtProvJahr)->setFocus();
        return false;
    }
    // Works on a copy, so m_firmen still matches the database if saving fails. For a change the
    // copy also supplies the values of untouched fields.
    Firma f = neu ? Firma {} : m_firmen.at(position());
    // Was der Anwender nicht angefasst hat, bleibt wie gespeichert: ein Schlüssel, den die Liste
    // nicht (mehr) anbietet, und ein Satz mit mehr Stellen, als das Feld zeigt, gingen sonst verloren.
    const auto uebernehmen = [this, neu](const QWidget* feld, auto& ziel, const auto& eingabe) {
        // A new record takes every field, since there are no stored values to keep. For a change,
        // only the fields the user edited overwrite the copy.
        if (neu || feldGeaendert(feld))
            ziel = eingabe;
    };
    uebernehmen(m_cmbAnrede, f.AnredeID, schluesselOderNull(m_cmbAnrede));
    uebernehmen(m_cmbBranche, f.BranchenID, schluesselOderNull(m_cmbBranche));
    uebernehmen(m_txtName, f.Name, m_txtName->text());
    uebernehmen(m_txtStrasse, f.Strasse, m_txtStrasse->text());
    uebernehmen(m_txtRegion, f.region, m_txtRegion->text());
    uebernehmen(m_cmbPLZ, f.plz, m_cmbPLZ->currentText().trimmed());
    uebernehmen(m_cmbOrt, f.Ort, m_cmbOrt->currentText());
    uebernehmen(m_txtLand, f.Land, m_txtLand->text());
    uebernehmen(m_txtPostfach, f.Postfach, m_txtPostfach->text());
    uebernehmen(m_txtTelefon, f.Telefon, m_txtTelefon->text());
    uebernehmen(m_txtTelefax, f.Telefax, m_txtTelefax->text());
    uebernehmen(m_txtEmail, f.Email, m_txtEmail->text());
    uebernehmen(m_txtInternet, f.Internet, m_txtInternet->text());
    uebernehmen(m_txtSEPAID, f.SEPAID, m_txtSEPAID->text());
    uebernehmen(m_txtSteuerNr, f.SteuerNr, m_txtSteuerNr->text());
    uebernehmen(m_txtUStNr, f.UStNr, m_txtUStNr->text());
    uebernehmen(m_txtProvJahr, f.ProvJahr, *provJahr);
    uebernehmen(m_txtProvVorjahr, f.ProvVorjahr, *provVorjahr);
    uebernehmen(m_chkSperre, f.SperreJN, m_chkSperre->isChecked());
    // Needs no check for changes: the member holds either the date loaded with the record or the
    // one set by clicking the box. The same goes for the logo path, which comes from the record or
    // from the file dialog.
    f.DatumSperre = m_datumSperre;
    uebernehmen(m_txtBemerkungen, f.Bemerkungen, m_txtBemerkungen->toPlainText());
    f.Logo = m_logo;

    DbFehler fehler;
    // Already right for a change; for a new tenant it is 0 here and is replaced by the number
    // firmaAnlegen() returns.
    qint64 gespeichert = f.FirmenID;
    if (neu)
        gespeichert = firmaAnlegen(f, &fehler).value_or(0);
    else
        fehler = firmaAendern(f);
    // Returns before the list is read again, so the entries stay in the fields and can be
    // corrected and saved once more.
    if (fehler.istFehler()) {
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Speichern des Mandanten."),
            QStringLiteral("frmFirmen.Ausfuehren"), this);
        return false;
    }
    // Reading again brings in what was set while saving, such as number and time stamps, and moves
    // to the saved tenant, for example from an empty form to the record just created.
    firmenLesen(gespeichert);
    katalogmeldung(68, Symbol::Information, QString(), this);
    return true;
}

// Runs for both signals of the postcode list. The free function called here differs from this
// method only in its capital letters.
void frmFirmen::plzVerlassen()
{
    // Ort und Region folgen einer neu eingegebenen Postleitzahl, nicht dem bloßen Verlassen des Felds.
    if (feldNeuEingegeben(m_cmbPLZ))
        PLZVerlassen(m_cmbPLZ, m_cmbOrt, m_txtRegion);
}

void frmFirmen::ortVerlassen() { OrtVerlassen(m_cmbOrt, m_cmbPLZ); }

// The one place where the logo changes, so that the member to be saved, the visible path and the
// picture stay in step. An empty path stands for no logo.
void frmFirmen::logoSetzen(const QString& pfad)
{
    m_logo = pfad;
    m_txtLogo->setText(pfad);
    bildZeigen(m_lblLogo, pfad);
}

void frmFirmen::logoSuchen()
{
    const QString datei = bilddateiWaehlen(this, QStringLiteral("Logo"));
    // An empty name means the dialog was cancelled, and the present logo stays. A chosen file is
    // stored only when the tenant is saved.
    if (!datei.isEmpty())
        logoSetzen(datei);
}

void frmFirmen::zuordnen()
{
    const qint64 haupt = firmenId();
    // The assignment stores the numbers of both tenants, and an unsaved one has none.
    if (haupt == 0) {
        meldung(QStringLiteral("Bitte speichern Sie zuerst den Mandanten; erst dann lassen sich ihm andere "
                               "Mandanten zuordnen."),
            Symbol::Information, this);
        return;
    }
    if (PflichtfelderPruefen({ m_cmbFirmen }))
        return;
    const qint64 firma = m_cmbFirmen->wert().toLongLong();
    DbFehler fehler;
    // The answer counts only if the query worked. After an error the insert is skipped too, and
    // the same error reaches the single display below.
    const bool vorhanden = mandantZugeordnet(haupt, firma, &fehler);
    if (!fehler.istFehler() && vorhanden) {
        katalogmeldung(118, Symbol::Information, QString(), this);
        return;
    }
    if (!fehler.istFehler())
        fehler = mandantZuordnen(haupt, firma);
    if (fehler.istFehler())
        speicherfehlerZeigen(
            fehler, QStringLiteral("Fehler beim Zuordnen des Mandanten."), QStringLiteral("frmFirmen.Zuordnen"), this);
    // Also read after a failure, so that the list shows what the database holds.
    zuordnungenZeigen(haupt);
}

void frmFirmen::zuordnungLoeschen()
{
    const qint64 haupt = firmenId();
    // The view works on a sorting proxy, so its row numbers are not those of m_zuordnungen. After
    // sorting by name, the first visible row may be row 3 of the model; without mapToSource() the
    // wrong assignment would be deleted.
    const auto* sortierung = qobject_cast<const QSortFilterProxyModel*>(m_lvZuordnung->model());
    const QModelIndex gewaehlt = sortierung->mapToSource(m_lvZuordnung->currentIndex());
    // The question stands last in the condition, so the user is asked only when a stored tenant is
    // shown and a row is selected.
    if (haupt == 0 || !gewaehlt.isValid() || !katalogfrage(74, true, QString(), this))
        return;
    // The number is read back from column 0. It is passed together with the main tenant, so
    // assignments of the same company elsewhere remain.
    if (const DbFehler fehler = mandantZuordnungLoeschen(haupt, m_zuordnungen->text(gewaehlt.row(), 0).toLongLong());
        fehler.istFehler())
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Löschen der Zuordnung."),
            QStringLiteral("frmFirmen.ZuordnungLoeschen"), this);
    zuordnungenZeigen(haupt);
}

void frmFirmen::knoepfeSchalten()
{
    // Konten und Zuordnungen gibt es nur zu einem gespeicherten Mandanten. Zum Lösen braucht es
    // eine Zuordnung; das Zuordnen bleibt möglich, sonst käme nie die erste zustande.
    const bool gespeichert = firmenId() != 0;
    m_cmdKonten->setEnabled(gespeichert);
    m_cmdZuordnen->setEnabled(gespeichert);
    // A stored tenant without assignments has "Hinzufügen" enabled and "Löschen" disabled; with
    // one row both are enabled, and for a new tenant both are off. This is why the method has to
    // run after every change to the rows.
    m_cmdZuordnungLoeschen->setEnabled(gespeichert && m_zuordnungen->rowCount() > 0);
}

// Hands over the same fill functions the constructor uses, so a refreshed list is built in the
// same way as at the start.
void frmFirmen::auswahllistenAuffrischen()
{
    auswahllisteAuffrischen(*m_cmbAnrede, AnredenAnzeigen);
    auswahllisteAuffrischen(*m_cmbBranche, BranchenAnzeigen);
}
