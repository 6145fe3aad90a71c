/*
 * Shows and edits the staff of one company, one person at a time, together with that person's
 * notes and the commission list of a team leader. Choosing a company loads its people into
 * m_personal, and position() picks the one that datensatzZeigen spreads over the five tabs. Saving
 * goes the other way: speichern checks the fields, copies changed ones into a Person, writes it
 * and reads the list again. Notes and commission rows are written at once by their own buttons, so
 * they need a person who is already stored. personalId() returns 0 when there is none, and the
 * methods for notes and commissions stop on that value.
 */
#include "frmPersonal.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Bankauswahl.h"
#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "Feldhinweise.h"
#include "Funktionsliste.h"
#include "Iban.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Meldungsbox.h"
#include "Personalkorrespondenz.h"
#include "Provisionsstaffel.h"
#include "Sitzung.h"
#include "Programmstarts.h"
#include "Speicherfehler.h"
#include "Statustext.h"
#include "Stempelrahmen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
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

// Shared by speichern and provisionHinzufuegen for a rate field whose text cannot be read as a
// number.
const QString NurZahlen = QStringLiteral("Es sind nur nummerische Werte erlaubt!");

} // namespace

// The order matters: the pages create the widgets, then the lists are filled, then the signals of
// the upper row are connected and the inputs are watched, and only then is the first person
// loaded.
frmPersonal::frmPersonal(QWidget* eltern)
    : Datensatzfenster(eltern)
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("&Ausführen"), this))
    , m_cmbFirma(liste(QStringLiteral("cmbFirma"), false, this))
    , m_register(new QTabWidget(this))
    , m_stempel(new Stempelrahmen(this))
{
    // Qt keeps override cursors on a stack, so this call needs exactly one restoreOverrideCursor
    // at the end. An early return added in between would leave the wait cursor on for the whole
    // application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmPersonal"));
    setWindowTitle(QStringLiteral("Personalstamm"));
    // The window frees itself when it is closed, so a pointer returned by Aufruf must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_cmbFunktion->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));
    funktionslisteFuellen(m_cmbFunktion,
        { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten, Funktion::PflichtfelderZeigen,
            Funktion::Loeschen });
    // Stays locked until funktionGewaehlt sees a choice other than BitteWaehlen.
    m_cmdAusfuehren->setEnabled(false);

    // The page methods set the member pointers that the filling calls and eingabenBeobachten use
    // further down, so they must run first. Stammdaten has to remain the tab with index 0, because
    // speichern and teamleiterGeschaltet jump to it by that number.
    m_register->addTab(stammdatenSeite(), QStringLiteral("Stammdaten"));
    m_register->addTab(bankSeite(), QStringLiteral("Bankverbindung"));
    m_register->addTab(zusatzSeite(), QStringLiteral("Zusatz"));
    m_register->addTab(provisionSeite(), QStringLiteral("Provisionen"));
    m_register->addTab(korrespondenzSeite(), QStringLiteral("Korrespondenz"));

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Firma"), this));
    oben->addWidget(m_cmbFirma, 1);
    oben->addWidget(m_cmbFunktion, 1);
    oben->addWidget(m_cmdAusfuehren);
    auto* navigation = new QHBoxLayout;
    navigationsleisteAnlegen(navigation);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(m_register);
    layout->addLayout(navigation);
    layout->addWidget(m_stempel);

    Feldhinweise::einrichten(this);

    // Filled before currentIndexChanged is connected below, so filling the list does not start a
    // load for each change of its index.
    MandantenAnzeigen(*m_cmbFirma, Mandantenform::Alle, false);
    PersonaltypenAnzeigen(*m_cmbPersonaltyp);
    m_cmbPersonaltyp->setGewaehlteZeile(0);
    AnredenAnzeigen(*m_cmbAnrede);
    PrioritaetAnzeigen(*m_cmbWichtigkeit, QStringLiteral("DE"));
    BLZAnzeigen(*m_cmbBLZ);
    PLZAnzeigen(*m_cmbPLZ);

    funktionslisteVerbinden(m_cmbFunktion, funktionstext(Funktion::Hinzufuegen), [this] { funktionGewaehlt(); });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmPersonal::ausfuehren);
    connect(m_cmbFirma, &QComboBox::currentIndexChanged, this, &frmPersonal::mandantGewaehlt);

    // Die Notizen speichern ihre eigenen Knöpfe; sie gehören nicht zu den Eingaben der Person.
    eingabenBeobachten({ m_cmbPersonaltyp, m_cmbAnrede, m_txtName, m_txtVorname, m_txtStrasse, m_txtLand, m_cmbPLZ,
        m_cmbOrt, m_txtRegion, m_txtTelefon, m_txtTelefax, m_txtMobil, m_txtEmail, m_txtInternet, m_cmbBLZ, m_txtKonto,
        m_txtIBAN, m_txtBIC, m_txtBankname, m_chkSperre, m_chkProvision, m_txtProvSatz, m_txtProvSatzVorjahr,
        m_chkVorgesetzter, m_txtBemerkungen, m_cmbVorgesetzter });
    // The first load is called by hand, because the company list got its entry before its signal
    // was connected. By now the other lists are filled, so the keys of the first person can be
    // selected in them.
    mandantGewaehlt();
    Statustext(QStringLiteral("Personalstamm geladen..."));
    m_register->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
}

frmPersonal* frmPersonal::Aufruf() { return kindfensterOeffnen<frmPersonal>(); }

// Builds the first tab and sets its member pointers. The fields are children of the page, which
// the tab widget takes over in the constructor.
QWidget* frmPersonal::stammdatenSeite()
{
    auto* seite = new QWidget(this);
    m_txtPersonalID = textfeld(QStringLiteral("txtPersonalID"), seite,
        QStringLiteral("Personal-Nummer (wird vom Programm automatsich vergeben)"));
    // The number is only shown here. A new one comes from personAnlegen, and speichern never reads
    // this field.
    m_txtPersonalID->setReadOnly(true);
    m_cmbPersonaltyp = liste(QStringLiteral("cmbPersonaltyp"), false, seite);
    m_cmbAnrede = liste(QStringLiteral("cmbAnrede"), false, seite);
    m_txtName = textfeld(QStringLiteral("txtName"), seite);
    m_txtVorname = textfeld(QStringLiteral("txtVorname"), seite);
    m_txtStrasse = textfeld(QStringLiteral("txtStrasse"), seite);
    m_txtLand = textfeld(QStringLiteral("txtLand"), seite);
    m_cmbPLZ = liste(QStringLiteral("cmbPLZ"), true, seite);
    m_cmbOrt = liste(QStringLiteral("cmbOrt"), true, seite);
    m_txtRegion = textfeld(QStringLiteral("txtRegion"), seite);
    m_txtTelefon = textfeld(QStringLiteral("txtTelefon"), seite);
    m_txtTelefax = textfeld(QStringLiteral("txtTelefax"), seite);
    m_txtMobil = textfeld(QStringLiteral("txtMobil"), seite);
    m_txtEmail = textfeld(QStringLiteral("txtEmail"), seite);
    m_txtInternet = textfeld(QStringLiteral("txtInternet"), seite);
    m_cmdKarte = knopf(QStringLiteral("cmdKarte"), QStringLiteral("Karte"), seite);
    m_cmdListensuche = knopf(QStringLiteral("cmdListensuche"), QStringLiteral("Listensuche"), seite);
    // Die Suche nach Personal gibt es noch nicht: der Knopf bleibt gesperrt, statt ins Leere zu führen.
    m_cmdListensuche->setEnabled(false);

    auto* landPlz = new QHBoxLayout;
    landPlz->addWidget(m_txtLand);
    landPlz->addWidget(m_cmbPLZ, 1);
    auto* ort = new QHBoxLayout;
    ort->addWidget(m_cmbOrt, 1);
    ort->addWidget(m_cmdKarte);
    auto* form = new QFormLayout(seite);
    form->addRow(QStringLiteral("Personal-Nr"), m_txtPersonalID);
    form->addRow(QStringLiteral("Personaltyp"), m_cmbPersonaltyp);
    form->addRow(QStringLiteral("Anrede"), m_cmbAnrede);
    form->addRow(QStringLiteral("Name"), m_txtName);
    form->addRow(QStringLiteral("Vorname"), m_txtVorname);
    form->addRow(QStringLiteral("Strasse"), m_txtStrasse);
    form->addRow(QStringLiteral("Land / PLZ"), landPlz);
    form->addRow(QStringLiteral("Ort"), ort);
    form->addRow(QStringLiteral("Region"), m_txtRegion);
    form->addRow(QStringLiteral("Telefon"), m_txtTelefon);
    form->addRow(QStringLiteral("Telefax"), m_txtTelefax);
    form->addRow(QStringLiteral("Mobil"), m_txtMobil);
    form->addRow(QStringLiteral("EMail"), m_txtEmail);
    form->addRow(QStringLiteral("Internet"), m_txtInternet);
    form->addRow(m_cmdListensuche);

    // lineEdit() exists only on an editable combo box, so the postal code and town lists must be
    // created as editable or this connect gets a null pointer. Typing ends in editingFinished and
    // picking from the list in activated. Both can fire for one entry, and plzVerlassen decides
    // whether there is anything new to follow.
    connect(m_cmbPLZ->lineEdit(), &QLineEdit::editingFinished, this, &frmPersonal::plzVerlassen);
    connect(m_cmbPLZ, &QComboBox::activated, this, &frmPersonal::plzVerlassen);
    connect(m_cmbOrt->lineEdit(), &QLineEdit::editingFinished, this, &frmPersonal::ortVerlassen);
    // The lambda reads the fields at the moment of the click, so the map gets the address on
    // screen even if it has not been saved yet.
    connect(m_cmdKarte, &QPushButton::clicked, this,
        [this] { karteZeigen(m_cmbPLZ->currentText(), m_cmbOrt->currentText(), m_txtStrasse->text()); });
    return seite;
}

// Builds the bank tab. The button for the IBAN is a local variable because nothing outside this
// method needs to reach it.
QWidget* frmPersonal::bankSeite()
{
    auto* seite = new QWidget(this);
    m_cmbBLZ = liste(QStringLiteral("cmbBLZ"), false, seite);
    m_txtKonto = textfeld(QStringLiteral("txtKonto"), seite);
    m_txtIBAN = textfeld(QStringLiteral("txtIBAN"), seite);
    m_txtBIC = textfeld(QStringLiteral("txtBIC"), seite);
    m_txtBankname = textfeld(QStringLiteral("txtBankname"), seite);
    auto* erzeugen = knopf(QStringLiteral("cmdErzeugen"), QStringLiteral("Erzeugen"), seite);
    auto* iban = new QHBoxLayout;
    iban->addWidget(m_txtIBAN, 1);
    iban->addWidget(erzeugen);
    auto* form = new QFormLayout(seite);
    form->addRow(QStringLiteral("BLZ"), m_cmbBLZ);
    form->addRow(QStringLiteral("Konto"), m_txtKonto);
    form->addRow(QStringLiteral("IBAN"), iban);
    form->addRow(QStringLiteral("BIC"), m_txtBIC);
    form->addRow(QStringLiteral("Bankname"), m_txtBankname);
    connect(erzeugen, &QPushButton::clicked, this, &frmPersonal::ibanErzeugen);
    // activated fires only when the user picks an entry, not when code sets one. That keeps the
    // stored BIC and bank name intact while datensatzZeigen selects the bank code of a loaded
    // person. Columns 2 and 3 have to match the bank name and BIC columns that BLZAnzeigen
    // supplies.
    connect(m_cmbBLZ, &QComboBox::activated, this, [this] {
        m_txtBIC->setText(m_cmbBLZ->spaltenwert(3));
        m_txtBankname->setText(m_cmbBLZ->spaltenwert(2));
    });
    return seite;
}

QWidget* frmPersonal::zusatzSeite()
{
    auto* seite = new QWidget(this);
    m_chkSperre = kaestchen(QStringLiteral("chkSperre"), QStringLiteral("Sperre"), seite);
    m_txtDatumSperre = textfeld(QStringLiteral("txtDatumSperre"), seite);
    // Read-only because the date follows the check box. The value that gets saved is
    // m_datumSperre, not this text.
    m_txtDatumSperre->setReadOnly(true);
    m_chkProvision = kaestchen(QStringLiteral("chkProvision"), QStringLiteral("Provision"), seite);
    m_txtProvSatz = textfeld(QStringLiteral("txtProvSatz"), seite);
    m_txtProvSatzVorjahr = textfeld(QStringLiteral("txtProvSatzVorjahr"), seite);
    m_chkVorgesetzter = kaestchen(QStringLiteral("chkVorgesetzter"), QStringLiteral("Vorgesetzter"), seite);
    m_lblBild = new QLabel(seite);
    m_lblBild->setObjectName(QStringLiteral("lblBild"));
    m_lblBild->setMinimumSize(120, 120);
    auto* laden = knopf(QStringLiteral("cmdBildLaden"), QStringLiteral("Bild laden"), seite);
    auto* entfernen = knopf(QStringLiteral("cmdBildLoeschen"), QStringLiteral("Bild löschen"), seite);
    m_txtBemerkungen = new QPlainTextEdit(seite);
    m_txtBemerkungen->setObjectName(QStringLiteral("txtBemerkungen"));

    auto* sperre = new QHBoxLayout;
    sperre->addWidget(m_chkSperre);
    sperre->addWidget(m_txtDatumSperre);
    auto* saetze = new QHBoxLayout;
    saetze->addWidget(m_chkProvision);
    saetze->addWidget(m_txtProvSatz);
    saetze->addWidget(m_txtProvSatzVorjahr);
    auto* bild = new QHBoxLayout;
    bild->addWidget(m_lblBild, 1);
    bild->addWidget(laden);
    bild->addWidget(entfernen);
    auto* form = new QFormLayout(seite);
    form->addRow(sperre);
    form->addRow(QStringLiteral("(Akt.Jahr | Vorjahr) %"), saetze);
    form->addRow(m_chkVorgesetzter);
    form->addRow(bild);
    form->addRow(QStringLiteral("Bemerkungen"), m_txtBemerkungen);

    // clicked is used instead of toggled because setChecked does not emit it: loading a locked
    // person keeps the stored date. A click on the box sets today, and taking the tick away sets a
    // null date. Removing and setting the tick again therefore replaces an older date with
    // today's.
    connect(m_chkSperre, &QCheckBox::clicked, this, [this](bool an) {
        m_datumSperre = an ? QDate::currentDate() : QDate();
        m_txtDatumSperre->setText(datumAlsText(m_datumSperre));
    });
    // toggled also fires when setChecked changes the state, so the two rate fields follow both a
    // click and the loading of another person.
    connect(m_chkProvision, &QCheckBox::toggled, this, [this](bool an) {
        m_txtProvSatz->setEnabled(an);
        m_txtProvSatzVorjahr->setEnabled(an);
    });
    connect(m_chkVorgesetzter, &QCheckBox::toggled, this, &frmPersonal::teamleiterGeschaltet);
    // An empty path means that no file was chosen, and the present picture stays. Only the delete
    // button passes an empty path on to bildSetzen on purpose.
    connect(laden, &QPushButton::clicked, this, [this] {
        const QString datei = bilddateiWaehlen(this, QStringLiteral("Bild laden"));
        if (!datei.isEmpty())
            bildSetzen(datei);
    });
    connect(entfernen, &QPushButton::clicked, this, [this] { bildSetzen(QString()); });
    // The check box starts without a tick, and toggled is not emitted when the first person has
    // none either. Without these two lines the rate fields would then be open although the box is
    // off.
    m_txtProvSatz->setEnabled(false);
    m_txtProvSatzVorjahr->setEnabled(false);
    return seite;
}

// Combines two things that are saved differently: the superior is a field of the person and goes
// through speichern, while the group box below writes rows directly through its own buttons.
QWidget* frmPersonal::provisionSeite()
{
    auto* seite = new QWidget(this);
    // The parent must be the tab page itself. teamleiterGeschaltet looks up the tab through
    // parentWidget() of this list, and inside the group box that lookup would give -1.
    m_cmbVorgesetzter = liste(QStringLiteral("cmbVorgesetzter"), false, seite);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Vorgesetzter"), m_cmbVorgesetzter);

    // Die Provisionsliste schreibt ihre eigenen Knöpfe; sie gehört nicht zu den Eingaben der Person.
    auto* uebersicht = new QGroupBox(QStringLiteral("Provisionsübersicht"), seite);
    // provisionenZeigen must append its cells in this column order. provisionLoeschen reads the
    // position from column 0 and the person's number from column 1, so moving those two would
    // address the wrong row in the database.
    m_provisionen = new Listenmodell({ QStringLiteral("Pos"), QStringLiteral("Personal"), QStringLiteral("Name"),
                                         QStringLiteral("Vorname"), QStringLiteral("Prov.Aktuell"),
                                         QStringLiteral("Prov.Vorjahr"), QStringLiteral("Datum"), QStringLiteral("Anwender") },
        this);
    m_lvProvisionen = modellansicht(QStringLiteral("lvProvisionen"), m_provisionen, uebersicht);
    m_cmbProvisionPersonal = liste(QStringLiteral("cmbProvisionPersonal"), false, uebersicht);
    m_txtProvisionAktuell = textfeld(QStringLiteral("txtProvisionAktuell"), uebersicht,
        QStringLiteral("Tragen Sie den Provisionssatz für das aktuelle Jahr ein "));
    m_txtProvisionVorjahr = textfeld(QStringLiteral("txtProvisionVorjahr"), uebersicht,
        QStringLiteral("Tragen Sie den Provisionssatz für das Vorjahr ein "));
    m_cmdProvisionHinzufuegen = knopf(QStringLiteral("cmdProvisionHinzufuegen"), QStringLiteral("&Hinzufügen"), uebersicht);
    m_cmdProvisionLoeschen = knopf(QStringLiteral("cmdProvisionLoeschen"), QStringLiteral("&Löschen"), uebersicht);
    auto* saetze = new QHBoxLayout;
    saetze->addWidget(m_txtProvisionAktuell);
    saetze->addWidget(m_txtProvisionVorjahr);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_cmdProvisionHinzufuegen);
    knoepfe->addWidget(m_cmdProvisionLoeschen);
    auto* uForm = new QFormLayout;
    uForm->addRow(QStringLiteral("Personal"), m_cmbProvisionPersonal);
    uForm->addRow(QStringLiteral("Provisionsstaffel (Akt.Jahr | Vorjahr)"), saetze);
    auto* uLayout = new QVBoxLayout(uebersicht);
    uLayout->addWidget(m_lvProvisionen, 1);
    uLayout->addLayout(uForm);
    uLayout->addLayout(knoepfe);

    auto* layout = new QVBoxLayout(seite);
    layout->addLayout(form);
    layout->addWidget(uebersicht, 1);
    connect(m_cmdProvisionHinzufuegen, &QPushButton::clicked, this, &frmPersonal::provisionHinzufuegen);
    connect(m_cmdProvisionLoeschen, &QPushButton::clicked, this, &frmPersonal::provisionLoeschen);
    return seite;
}

// Builds the notes tab: the text and its options at the top, the stored notes of the person below.
QWidget* frmPersonal::korrespondenzSeite()
{
    auto* seite = new QWidget(this);
    m_txtNotiz = new QPlainTextEdit(seite);
    m_txtNotiz->setObjectName(QStringLiteral("txtNotiz"));
    m_cmbWichtigkeit = liste(QStringLiteral("cmbWichtigkeit"), false, seite);
    m_chkErledigt = kaestchen(QStringLiteral("chkErledigt"), QStringLiteral("Erledigt"), seite);
    // Column 0 holds the position by which notes are completed and deleted, and column 3 holds the
    // mark that decides the caption of m_cmdErledigen. notizenZeigen must keep the same order.
    m_notizen = new Listenmodell({ QStringLiteral("Pos"), QStringLiteral("Beschreibung"), QStringLiteral("Wichtig"),
                                     QStringLiteral("Erledigt"), QStringLiteral("Datum"), QStringLiteral("Anwender") },
        this);
    m_lvNotizen = modellansicht(QStringLiteral("lvNotizen"), m_notizen, seite);
    m_cmdNotizHinzufuegen = knopf(QStringLiteral("cmdNotizHinzufuegen"), QStringLiteral("&Hinzufügen"), seite);
    m_cmdNotizLoeschen = knopf(QStringLiteral("cmdNotizLoeschen"), QStringLiteral("&Löschen"), seite);
    m_cmdErledigen = knopf(QStringLiteral("cmdErledigen"), QStringLiteral("Erledigt"), seite);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_cmbWichtigkeit);
    knoepfe->addWidget(m_chkErledigt);
    knoepfe->addWidget(m_cmdNotizHinzufuegen);
    knoepfe->addWidget(m_cmdNotizLoeschen);
    knoepfe->addWidget(m_cmdErledigen);
    auto* layout = new QVBoxLayout(seite);
    layout->addWidget(m_txtNotiz);
    layout->addLayout(knoepfe);
    layout->addWidget(m_lvNotizen, 1);
    connect(m_txtNotiz, &QPlainTextEdit::textChanged, this, &frmPersonal::notiztextGeaendert);
    connect(m_cmdNotizHinzufuegen, &QPushButton::clicked, this, &frmPersonal::notizHinzufuegen);
    connect(m_cmdNotizLoeschen, &QPushButton::clicked, this, &frmPersonal::notizLoeschen);
    connect(m_cmdErledigen, &QPushButton::clicked, this, &frmPersonal::notizErledigen);
    // The selection model belongs to the model currently set on the view, so this connect has to
    // follow modellansicht and would be lost if the view were given another model later.
    connect(m_lvNotizen->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // The button names the opposite of the present state: an empty mark gives "Erledigt", an
        // "X" gives "Nicht erledigt". With no current row, as after the list is emptied, the old
        // caption stays.
        if (const int notiz = gewaehlteNotiz(); notiz >= 0)
            m_cmdErledigen->setText(
                m_notizen->text(notiz, 3).isEmpty() ? QStringLiteral("Erledigt") : QStringLiteral("Nicht erledigt"));
    });
    // textChanged has not fired for the empty field yet, so the first state of the buttons is set
    // here by hand.
    notiztextGeaendert();
    return seite;
}

// Text that is not a number, including an empty choice, turns into 0 here.
// auswahllistenAuffrischen uses that to recognise that no company is chosen.
qint64 frmPersonal::firmenId() const { return m_cmbFirma->wert().toLongLong(); }

// Returns the row in m_notizen, not the row in the view, because the two differ as soon as the
// view is sorted. If the newest note has source row 4 but is shown at the top, view row 0 becomes
// 4. The result is -1 when no row is current, since an invalid index is mapped to an invalid one.
int frmPersonal::gewaehlteNotiz() const
{
    const auto* sortierung = qobject_cast<const QSortFilterProxyModel*>(m_lvNotizen->model());
    const QModelIndex zeile = sortierung->mapToSource(m_lvNotizen->currentIndex());
    return zeile.isValid() ? zeile.row() : -1;
}

// Returns 0 for a new record and for an empty list, the shared sign for "no stored person". The
// test of position() must come before at(), which does not allow a negative index.
qint64 frmPersonal::personalId() const
{
    return !neuerDatensatz() && position() >= 0 ? m_personal.at(position()).PersonalID : 0;
}

// Passes 0 instead of a number, because the person shown so far belongs to the list of another
// company.
void frmPersonal::mandantGewaehlt() { personalLesen(0); }

// Replaces the whole list and then chooses the position; zeigen is the PersonalID that should be
// shown afterwards, or 0 for no particular one.
void frmPersonal::personalLesen(qint64 zeigen)
{
    DbFehler fehler;
    // The leading :: is needed. The method has the same name as the free function and would hide
    // it.
    m_personal = ::personalLesen(firmenId(), &fehler);
    // A read error only goes to the log. The method carries on with the list it got, so the
    // position still matches m_personal.
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Lesen des Personals."), QStringLiteral("frmPersonal.Laden"));
    // Must come after m_personal has been replaced, because datensatzZeigen uses the position as
    // an index into that list.
    positionSetzen(positionNachLesen(navigation(), m_personal, &Person::PersonalID, zeigen));
}

void frmPersonal::datensatzZeigen()
{
    // Covers a new record as well as a company without staff. Everything below may rely on a valid
    // index.
    if (position() < 0) {
        felderLeeren();
        return;
    }
    const Person& p = m_personal.at(position());
    m_txtPersonalID->setText(QString::number(p.PersonalID));
    listeSetzen(m_cmbPersonaltyp, p.PersonalTypID);
    listeSetzen(m_cmbAnrede, p.AnredeID);
    m_txtName->setText(p.Name);
    m_txtVorname->setText(p.Vorname);
    m_txtStrasse->setText(p.Strasse);
    // DE is only a display default for an empty country. The record keeps its empty value on
    // saving unless the field counts as changed.
    m_txtLand->setText(p.Land.isEmpty() ? QStringLiteral("DE") : p.Land);
    m_cmbPLZ->setCurrentText(p.plz);
    m_cmbOrt->setCurrentText(p.Ort);
    m_txtRegion->setText(p.region);
    m_txtTelefon->setText(p.Telefon);
    m_txtTelefax->setText(p.Telefax);
    m_txtMobil->setText(p.Mobil);
    m_txtEmail->setText(p.Email);
    m_txtInternet->setText(p.Internet);
    listeSetzen(m_cmbBLZ, p.blz);
    m_txtKonto->setText(p.Konto);
    m_txtIBAN->setText(p.IBAN);
    m_txtBIC->setText(p.BIC);
    m_txtBankname->setText(p.Bankname);
    m_chkSperre->setChecked(p.SperreJN);
    // setChecked above does not emit clicked, so the stored date is taken over here. speichern
    // later writes this member back.
    m_datumSperre = p.DatumSperre;
    m_txtDatumSperre->setText(datumAlsText(m_datumSperre));
    m_chkProvision->setChecked(p.ProvJN);
    m_txtProvSatz->setText(p.ProvSatz.deutsch());
    m_txtProvSatzVorjahr->setText(p.ProvSatzVorjahr.deutsch());
    m_txtBemerkungen->setPlainText(p.Bemerkungen);
    bildSetzen(p.LogoDatei);
    // The list depends on the person, so it is filled again for each one. The stored superior can
    // be selected only after that, because filling replaces the entries.
    PersonalNamenAnzeigen(*m_cmbVorgesetzter, firmenId(), false, QString::number(p.PersonalID));
    listeSetzen(m_cmbVorgesetzter, p.TeamPersonalNr);
    m_chkVorgesetzter->setChecked(p.TeamleiterJN);
    // Called directly because toggled stays silent when the box already had this state. If the
    // first person shown is no team leader, the box does not change, and without this call the
    // commission tab would stay open.
    teamleiterGeschaltet(p.TeamleiterJN);
    m_stempel->setzen(p.DatumAnlage, p.Anwender, p.DatumAenderung, p.AenderungsAnwender);
    // Notes and commission rows are not part of Person. Both methods read them from the database
    // for the number that personalId() now returns.
    notizenZeigen();
    PersonalNamenAnzeigen(*m_cmbProvisionPersonal, firmenId(), false, QStringLiteral("*"));
    provisionenZeigen();
}

// Brings the fields into the state for no person. It is reached through datensatzZeigen with a
// negative position.
void frmPersonal::felderLeeren()
{
    for (QLineEdit* feld : { m_txtPersonalID, m_txtName, m_txtVorname, m_txtStrasse, m_txtLand, m_txtRegion,
             m_txtTelefon, m_txtTelefax, m_txtMobil, m_txtEmail, m_txtInternet, m_txtKonto, m_txtIBAN, m_txtBIC,
             m_txtBankname, m_txtProvSatz, m_txtProvSatzVorjahr, m_txtDatumSperre })
        feld->clear();
    // Row -1 means no choice. The person type is not in this group and keeps its current entry.
    for (Auswahlliste* l : { m_cmbAnrede, m_cmbBLZ, m_cmbVorgesetzter })
        l->setGewaehlteZeile(-1);
    m_cmbPLZ->setCurrentText(QString());
    m_cmbOrt->setCurrentText(QString());
    m_chkSperre->setChecked(false);
    // setChecked does not run the handler for clicked, so the date has to be reset separately.
    // Otherwise a new person would be saved with the lock date of the one shown before.
    m_datumSperre = QDate();
    // If the person shown before was a team leader, this change emits toggled and so locks the
    // commission tab as well.
    m_chkVorgesetzter->setChecked(false);
    // Bild, Bemerkungen und Notizen gehören der bisher gezeigten Person, nicht der neuen.
    m_txtBemerkungen->clear();
    bildSetzen(QString());
    m_stempel->leeren();
    // With a negative position personalId() is 0, so this call and the next only empty their lists
    // and read nothing from the database.
    notizenZeigen();
    provisionenZeigen();
}

void frmPersonal::funktionGewaehlt()
{
    m_cmdAusfuehren->setEnabled(gewaehlteFunktion(m_cmbFunktion) != Funktion::BitteWaehlen);
}

// The same list serves for showing the required fields and for checking them before saving, so the
// two cannot drift apart.
QList<QWidget*> frmPersonal::pflichtfelder() const
{
    return { m_cmbFirma, m_cmbAnrede, m_txtName, m_txtStrasse, m_txtLand, m_txtVorname, m_cmbPLZ, m_cmbOrt };
}

// Hinzufuegen and Bearbeiten share one path and differ only in the flag. BitteWaehlen matches no
// branch and does nothing.
void frmPersonal::ausfuehren()
{
    const Funktion f = gewaehlteFunktion(m_cmbFunktion);
    if (f == Funktion::PflichtfelderZeigen)
        PflichtfelderZeigen(pflichtfelder());
    else if (f == Funktion::Hinzufuegen || f == Funktion::Bearbeiten)
        speichern(f == Funktion::Hinzufuegen);
    else if (f == Funktion::Loeschen)
        loeschen();
}

// Without a shown person there is nothing to change, so an entry made in an empty list is saved as
// a new person too. The result tells the caller whether the entries were really stored.
bool frmPersonal::eingabenSpeichern() { return speichern(neuerDatensatz() || position() < 0); }

// Runs in a fixed order: check the fields, copy them into a Person, write it, read the list again.
// Each false leaves the method before the list is read, so what the user typed is still in the
// fields. With neu set while a person is on screen, the shown entries are stored as a further
// person under a new number.
bool frmPersonal::speichern(bool neu)
{
    // This also protects m_personal.at(position()) below: a personalId() other than 0 implies a
    // position that is not negative.
    if (!neu && personalId() == 0) {
        katalogmeldung(72, Symbol::Information, QString(), this);
        return false;
    }
    // A result of true means that the check objected, so nothing is saved.
    if (PflichtfelderPruefen(pflichtfelder()))
        return false;
    const auto satz = betragAusFeld(m_txtProvSatz);
    const auto vorjahr = betragAusFeld(m_txtProvSatzVorjahr);
    // Both fields are read before either is judged. If both are unreadable, the focus goes to the
    // rate of the current year, the first of the two.
    if (!satz || !vorjahr) {
        meldung(NurZahlen, Symbol::Fehler, this);
        (satz ? m_txtProvSatzVorjahr : m_txtProvSatz)->setFocus();
        return false;
    }
    // Nur ein getippter Satz wird geprüft: ein gespeicherter bleibt, wie er ist, solange niemand ihn ändert.
    for (auto [feld, wert] : { std::pair { m_txtProvSatz, *satz }, std::pair { m_txtProvSatzVorjahr, *vorjahr } }) {
        // A new person has no stored rates, so both values are checked. For an existing one, a
        // stored 120 % passes as long as nobody touches the field, while a newly typed 120 is
        // refused because the range ends at 100.
        if ((neu || feldGeaendert(feld)) && !provisionssatzMoeglich(wert)) {
            meldung(provisionssatzGrund(), Symbol::Information, this);
            // The rate fields are direct children of their tab page, so parentWidget() is the page
            // to bring forward. That comes before setFocus, since the field may lie on a hidden
            // tab.
            m_register->setCurrentWidget(feld->parentWidget());
            feld->setFocus();
            return false;
        }
    }
    // Works on a copy, so m_personal keeps the stored state if the write fails. An existing person
    // also keeps the fields that have no input here, such as DatumAnlage.
    Person p = neu ? Person {} : m_personal.at(position());
    if (neu)
        p.FirmenID = firmenId();
    // Was der Anwender nicht angefasst hat, bleibt wie gespeichert: ein Schlüssel, den die Liste
    // nicht (mehr) anbietet, und ein Satz mit mehr Stellen, als das Feld zeigt, gingen sonst verloren.
    const auto uebernehmen = [this, neu](const QWidget* feld, auto& ziel, const auto& eingabe) {
        // A new person takes every value, because there is no stored one to preserve.
        if (neu || feldGeaendert(feld))
            ziel = eingabe;
    };
    uebernehmen(m_cmbPersonaltyp, p.PersonalTypID, schluesselOderNull(m_cmbPersonaltyp));
    uebernehmen(m_cmbAnrede, p.AnredeID, schluesselOderNull(m_cmbAnrede));
    uebernehmen(m_txtName, p.Name, m_txtName->text());
    uebernehmen(m_txtVorname, p.Vorname, m_txtVorname->text());
    uebernehmen(m_txtStrasse, p.Strasse, m_txtStrasse->text());
    uebernehmen(m_txtRegion, p.region, m_txtRegion->text());
    uebernehmen(m_txtLand, p.Land, m_txtLand->text());
    // Outer blanks are removed because the database compares the code with its PLZ table and
    // refuses an unknown one.
    uebernehmen(m_cmbPLZ, p.plz, m_cmbPLZ->currentText().trimmed());
    uebernehmen(m_cmbOrt, p.Ort, m_cmbOrt->currentText());
    uebernehmen(m_txtTelefon, p.Telefon, m_txtTelefon->text());
    uebernehmen(m_txtTelefax, p.Telefax, m_txtTelefax->text());
    uebernehmen(m_txtMobil, p.Mobil, m_txtMobil->text());
    uebernehmen(m_txtEmail, p.Email, m_txtEmail->text());
    uebernehmen(m_txtInternet, p.Internet, m_txtInternet->text());
    uebernehmen(m_txtBIC, p.BIC, m_txtBIC->text());
    uebernehmen(m_cmbBLZ, p.blz, m_cmbBLZ->wert());
    uebernehmen(m_chkSperre, p.SperreJN, m_chkSperre->isChecked());
    // Needs no test for a change: the member holds the stored date until the user clicks the box.
    // The picture path in m_bild works the same way, as bildSetzen receives the stored path on
    // loading.
    p.DatumSperre = m_datumSperre;
    uebernehmen(m_txtKonto, p.Konto, m_txtKonto->text());
    uebernehmen(m_txtIBAN, p.IBAN, m_txtIBAN->text().trimmed());
    p.LogoDatei = m_bild;
    uebernehmen(m_txtBemerkungen, p.Bemerkungen, m_txtBemerkungen->toPlainText());
    uebernehmen(m_chkProvision, p.ProvJN, m_chkProvision->isChecked());
    uebernehmen(m_txtProvSatz, p.ProvSatz, *satz);
    uebernehmen(m_txtProvSatzVorjahr, p.ProvSatzVorjahr, *vorjahr);
    // Ein geleerter Bankname ist leerer Text, wie bei einer neuen Person.
    const QString bankname = m_txtBankname->text();
    uebernehmen(m_txtBankname, p.Bankname, bankname.isNull() ? QStringLiteral("") : bankname);
    uebernehmen(m_chkVorgesetzter, p.TeamleiterJN, m_chkVorgesetzter->isChecked());
    uebernehmen(m_cmbVorgesetzter, p.TeamPersonalNr, schluesselOderNull(m_cmbVorgesetzter));

    DbFehler fehler;
    // Starts with the number of the existing person; for a new one personAnlegen supplies it. The
    // 0 from value_or stands for a failed insert, which the error branch below handles before the
    // number is used.
    qint64 gespeichert = p.PersonalID;
    if (neu)
        gespeichert = personAnlegen(p, &fehler).value_or(0);
    else
        fehler = personAendern(p);
    // Returns before the list is read again, so the entries remain in the fields and can be
    // corrected.
    if (fehler.istFehler()) {
        // Eine Postleitzahl, die es nicht gibt, bessert der Anwender im Feld nach.
        const bool plzUnbekannt = fehler.nummer == Jet::VerwandteDatensaetze;
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Speichern des Personals."),
            QStringLiteral("frmPersonal.Ausfuehren"), this,
            plzUnbekannt ? QStringLiteral("Die Postleitzahl „%1“ steht nicht im Postleitzahlenverzeichnis.").arg(p.plz)
                         : QString());
        // The postal code field lies on the first tab, which has to be in front before the field
        // can take the focus.
        if (plzUnbekannt) {
            m_register->setCurrentIndex(0);
            m_cmbPLZ->setFocus();
        }
        return false;
    }
    // Reading again brings in what the database functions set themselves, such as the new number
    // and the time and user of the change. Passing the number keeps the saved person on screen.
    personalLesen(gespeichert);
    katalogmeldung(68, Symbol::Information, QString(), this);
    return true;
}

// Deletes the person on screen after a confirmation. The number is taken once at the start, and 0
// ends the method before m_personal is indexed.
void frmPersonal::loeschen()
{
    const qint64 personal = personalId();
    if (personal == 0) {
        katalogmeldung(72, Symbol::Information, QString(), this);
        return;
    }
    const QString frageText
        = QStringLiteral("ACHTUNG: Wenn Sie diese Person aus dem Personalstamm entfernen, haben Sie \n"
                         "keine Möglichkeit mehr, die von dieser Person geworbenen Mitglieder\n"
                         "auszuwerten");
    if (!frage(frageText, true, Symbol::Frage, this))
        return;
    // The company comes from the record itself, so the key matches the person that was read.
    if (const DbFehler fehler = personLoeschen(m_personal.at(position()).FirmenID, personal); fehler.istFehler()) {
        speicherfehlerZeigen(
            fehler, QStringLiteral("Fehler beim Löschen des Personals."), QStringLiteral("frmPersonal.Loeschen"), this);
        return;
    }
    // The deleted number can no longer be found, so no particular person is asked for.
    personalLesen(0);
    meldung(QStringLiteral("Personal entfernt!!!"), Symbol::Information, this);
}

// Computes the IBAN from country, bank code and account number and replaces the text in the field.
// Nothing is stored until speichern runs.
void frmPersonal::ibanErzeugen()
{
    if (PflichtfelderPruefen({ m_txtLand, m_cmbBLZ, m_txtKonto }))
        return;
    // A German bank code has eight digits, so only the first eight characters of the list key go
    // into the calculation.
    m_txtIBAN->setText(
        IBANBerechnen(m_txtLand->text().trimmed(), m_cmbBLZ->wert().left(8), m_txtKonto->text().trimmed()));
}

void frmPersonal::plzVerlassen()
{
    // Ort und Region folgen einer neu eingegebenen Postleitzahl, nicht dem bloßen Verlassen des Felds.
    if (feldNeuEingegeben(m_cmbPLZ))
        PLZVerlassen(m_cmbPLZ, m_cmbOrt, m_txtRegion);
}

void frmPersonal::ortVerlassen() { OrtVerlassen(m_cmbOrt, m_cmbPLZ); }

// Keeps the path to be saved and the visible picture together. Setting only one of them would make
// speichern store a different picture from the one shown. An empty path stands for no picture.
void frmPersonal::bildSetzen(const QString& pfad)
{
    m_bild = pfad;
    bildZeigen(m_lblBild, pfad);
}

// Opens the commission tab only for team leaders. The tab is found through the parent of its list
// rather than by a fixed number, so it may change its place in the register.
void frmPersonal::teamleiterGeschaltet(bool an)
{
    const int seite = m_register->indexOf(m_cmbVorgesetzter->parentWidget());
    // Locking only blocks access to the page. Its fields keep their values, and speichern still
    // reads the superior from there.
    m_register->setTabEnabled(seite, an);
    if (!an && m_register->currentIndex() == seite)
        m_register->setCurrentIndex(0);
}

void frmPersonal::notizenZeigen()
{
    // Emptied before the test below, so the notes of the previous person disappear even when no
    // stored person follows.
    m_notizen->leeren();
    if (personalId() == 0)
        return;
    DbFehler fehler;
    const QList<Personalnotiz> notizen = personalnotizenLesen(firmenId(), personalId(), &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der PersonalKorrespondenzAnzeigen."),
            QStringLiteral("PersonalKorrespondenzAnzeigen"));
    // Wichtige Notizen stehen fett und rot.
    for (const Personalnotiz& n : notizen) {
        // Position and date are passed as real values beside their text; compared as text, "10"
        // would come before "9". The "X" in the fourth cell is what the handler in
        // korrespondenzSeite looks for. The last argument marks a note only if its priority is
        // exactly "Hoch".
        m_notizen->zeileAnhaengen({ { QString::number(n.Pos), n.Pos }, { n.Beschreibung }, { n.Wichtigkeit },
                                      { n.ErledigtJN ? QStringLiteral("X") : QString() },
                                      { datumAlsText(n.DatumAnlage.date()), n.DatumAnlage.date() }, { n.Anwender } },
            n.Wichtigkeit == QLatin1String("Hoch"));
    }
}

void frmPersonal::notiztextGeaendert()
{
    // Text made only of blanks or line breaks counts as empty.
    const bool text = !m_txtNotiz->toPlainText().trimmed().isEmpty();
    // The element type has to be spelled out: the pointers belong to different widget classes, and
    // the compiler cannot derive a common one from the braces.
    for (QWidget* feld : std::initializer_list<QWidget*> {
             m_cmdNotizHinzufuegen, m_cmbWichtigkeit, m_cmdNotizLoeschen, m_chkErledigt, m_cmdErledigen })
        feld->setEnabled(text);
}

void frmPersonal::notizHinzufuegen()
{
    // A note is stored under the number of its person, and a person not saved yet has none.
    if (personalId() == 0) {
        meldung(QStringLiteral("Bitte speichern Sie zuerst die Person; erst dann lassen sich Notizen zu ihr anlegen."),
            Symbol::Information, this);
        return;
    }
    // Pos is not filled in here, as the position is not an entry of the user.
    Personalnotiz n;
    n.Beschreibung = m_txtNotiz->toPlainText();
    n.Wichtigkeit = m_cmbWichtigkeit->wert();
    n.ErledigtJN = m_chkErledigt->isChecked();
    if (const DbFehler fehler = personalnotizAnlegen(firmenId(), personalId(), n); fehler.istFehler())
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Speichern der Notiz."),
            QStringLiteral("frmPersonal.NotizHinzufuegen"), this);
    // Runs after an error too, so the list shows what the database holds. It does not touch the
    // text field, so the typed note can be sent again.
    notizenZeigen();
}

void frmPersonal::notizErledigen()
{
    const int notiz = gewaehlteNotiz();
    if (notiz < 0)
        return;
    // The position in column 0 identifies the note within the person. The row number would not do,
    // since it only describes the present content of the list.
    if (const DbFehler fehler = personalnotizErledigen(firmenId(), personalId(), m_notizen->text(notiz, 0).toInt());
        fehler.istFehler())
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Erledigen der Notiz."),
            QStringLiteral("frmPersonal.NotizErledigen"), this);
    notizenZeigen();
}

void frmPersonal::notizLoeschen()
{
    const int notiz = gewaehlteNotiz();
    // The order saves a pointless question: the user is asked only when a note is selected. A
    // refusal ends the method without reading the list again.
    if (notiz < 0 || !katalogfrage(74, false, QString(), this))
        return;
    if (const DbFehler fehler = personalnotizLoeschen(firmenId(), personalId(), m_notizen->text(notiz, 0).toInt());
        fehler.istFehler())
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Löschen der Notiz."),
            QStringLiteral("frmPersonal.NotizLoeschen"), this);
    notizenZeigen();
}

void frmPersonal::provisionenZeigen()
{
    // List and rate fields are emptied before the test, so neither rows nor half-typed rates pass
    // over to the next person.
    m_provisionen->leeren();
    m_txtProvisionAktuell->clear();
    m_txtProvisionVorjahr->clear();
    if (personalId() == 0)
        return;
    DbFehler fehler;
    const QList<Provisionszeile> zeilen = provisionszeilenLesen(firmenId(), personalId(), &fehler);
    // As with the notes, an error is only logged while the window stays usable.
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der PersonalKorrespondenzAnzeigen."),
            QStringLiteral("PersonalKorrespondenzAnzeigen"));
    // Numbers, rates and dates go into the model as values beside their text. As text, "12,5"
    // would stand before "9,5".
    for (const Provisionszeile& z : zeilen)
        m_provisionen->zeileAnhaengen({ { QString::number(z.Pos), z.Pos }, { QString::number(z.PersonalID), z.PersonalID },
            { z.Name }, { z.Vorname },
            { z.ProvisionAktuell.deutsch(), QVariant::fromValue(z.ProvisionAktuell.zehntausendstel()) },
            { z.ProvisionVorjahr.deutsch(), QVariant::fromValue(z.ProvisionVorjahr.zehntausendstel()) },
            { datumAlsText(z.DatumAnlage.date()), z.DatumAnlage.date() }, { z.Anwender } });
}

// Adds a person with two rates to the list of the team leader shown. The number formats are
// handled here, while the range and duplicate checks come back from provisionszeileAnlegen as a
// result.
void frmPersonal::provisionHinzufuegen()
{
    if (personalId() == 0 || PflichtfelderPruefen({ m_cmbProvisionPersonal }))
        return;
    bool zahl = false;
    const qint64 person = m_cmbProvisionPersonal->wert().toLongLong(&zahl);
    if (!zahl)
        return; // "(alle)" ist keine Person
    const std::optional<Geld> aktuell = betragAusFeld(m_txtProvisionAktuell);
    // An empty field for the previous year counts as 0, whereas unreadable text stops the method
    // below. The current rate is passed on even when it is missing: with both fields empty,
    // provisionszeileAnlegen receives no value and 0 and answers with message 120.
    const bool vorjahrLeer = m_txtProvisionVorjahr->text().trimmed().isEmpty();
    const std::optional<Geld> vorjahr = vorjahrLeer ? std::optional<Geld>(Geld()) : betragAusFeld(m_txtProvisionVorjahr);
    if (!vorjahr) {
        meldung(NurZahlen, Symbol::Information, this);
        m_txtProvisionVorjahr->setFocus();
        return;
    }
    const Provisionsanlage anlage
        = provisionszeileAnlegen(firmenId(), personalId(), person, aktuell, vorjahr, sitzung().Anwender);
    // The refusals are handled before the database error, and each returns early so that the typed
    // rates stay in place. Message 120 concerns the current rate and moves the focus there; 119
    // means the person is already in the list, so no rate field is at fault.
    if (anlage.meldung != 0) {
        katalogmeldung(anlage.meldung, Symbol::Information, QString(), this);
        if (anlage.meldung == 120)
            m_txtProvisionAktuell->setFocus();
        return;
    }
    if (anlage.ausserhalb) {
        meldung(provisionssatzGrund(), Symbol::Information, this);
        (anlage.vorjahrFalsch ? m_txtProvisionVorjahr : m_txtProvisionAktuell)->setFocus();
        return;
    }
    if (anlage.fehler.istFehler())
        speicherfehlerZeigen(anlage.fehler, QStringLiteral("Fehler beim Speichern der Provision."),
            QStringLiteral("frmPersonal.ProvisionHinzufuegen"), this);
    // Reached after success and after a database error. In both cases provisionenZeigen reads the
    // rows again and empties the two rate fields.
    provisionenZeigen();
}

void frmPersonal::provisionLoeschen()
{
    const QModelIndex index = m_lvProvisionen->currentIndex();
    if (!index.isValid() || !katalogfrage(74, false, QString(), this))
        return;
    // The view may be sorted, so its row has to be translated into the row of m_provisionen before
    // the cells are read. Otherwise a different person could be removed from the list.
    const int zeile = qobject_cast<const QSortFilterProxyModel*>(m_lvProvisionen->model())->mapToSource(index).row();
    if (const DbFehler fehler = provisionszeileLoeschen(firmenId(), personalId(),
            m_provisionen->text(zeile, 1).toLongLong(), m_provisionen->text(zeile, 0).toInt());
        fehler.istFehler())
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Löschen der Provision."),
            QStringLiteral("frmPersonal.ProvisionLoeschen"), this);
    provisionenZeigen();
}

// Fills lists again whose source data may have changed while the window was open. The lists for
// company, bank code, postal code and priority are left as they are.
void frmPersonal::auswahllistenAuffrischen()
{
    auswahllisteAuffrischen(*m_cmbPersonaltyp, PersonaltypenAnzeigen);
    auswahllisteAuffrischen(*m_cmbAnrede, AnredenAnzeigen);
    // Without a company there is no staff to offer, so the two lists of people are left alone.
    const qint64 firma = firmenId();
    if (firma <= 0)
        return;
    // Wie beim Zeigen: die Vorgesetzten ohne die Person selbst, die Provisionsliste mit allen.
    const QString person = QString::number(personalId());
    // Company and person are captured by value, so the filling function does not depend on the
    // local variables of this method. For a new record the person is "0", the sign for no stored
    // person.
    auswahllisteAuffrischen(
        *m_cmbVorgesetzter, [firma, person](Auswahlliste& l) { PersonalNamenAnzeigen(l, firma, false, person); });
    auswahllisteAuffrischen(*m_cmbProvisionPersonal,
        [firma](Auswahlliste& l) { PersonalNamenAnzeigen(l, firma, false, QStringLiteral("*")); });
}
