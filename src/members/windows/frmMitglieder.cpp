/*
 * Builds the member window, fills its lists and keeps the filters, the browsing list and the shown
 * record in step. Aufruf() starts everything: initialisieren() fills the lists, then a
 * preselection or the requested member loads the key list through mitgliederLaden(). From there
 * datensatzZeigen() reads the full record for the current position and writes it into the fields.
 * Each filter handler first passes through filterWechselKlaeren(), which may put the old filters
 * back. Since the lists influence each other, code that changes them blocks their signals and then
 * calls the follow-up steps itself.
 */
#include "frmMitglieder.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Bankverzeichnis.h"
#include "Datumsfeld.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "KorrespondenzRahmen.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Meldungsbox.h"
#include "Mitgliederstamm.h"
#include "Personalstamm.h"
#include "Statustext.h"
#include "Zahlungszeilen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

frmMitglieder::frmMitglieder(QWidget* eltern)
    : Datensatzfenster(eltern)
{
    setObjectName(QStringLiteral("frmMitglieder"));
    setWindowTitle(QStringLiteral("Mitgliederstamm"));
    // Qt deletes the window once it is closed, so a plain pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Must run before eingabenBeobachten(): the widget pointers in that list are null until the
    // window has been built.
    aufbauen();
    // Die Filter, die Funktionsliste und die Korrespondenz (mit eigenen Knöpfen) gehören nicht dazu.
    eingabenBeobachten({ m_txtMitgliederID, m_cmbAnrede, m_cmbTitel, m_txtName, m_txtVorname, m_txtStrasse, m_txtLand,
        m_cmbPLZ, m_txtOrt, m_txtRegion, m_txtTelefon, m_txtTelefax, m_txtMobil, m_txtEmail, m_txtInternet,
        m_txtGeburtsdatum, m_txtMitgliedSeit, m_txtAustrittsdatum, m_cmbBeruf, m_txtDienststelle, m_txtPAnrede,
        m_cmbGueltigBis, m_txtAusweisErstelltAm, m_cmbKategorie, m_cmbAbteilung, m_cmbGeschlecht, m_cmbFamilienstand,
        m_txtAnzahlKinder, m_chkDatenschutz, m_chkSperre, m_txtDatumSperre, m_chkInformation, m_txtInfoDatei,
        m_chkMitglied, m_chkEhrenamtlich, m_chkAuMitglieder, m_chkOMitglieder, m_chkBesitzer, m_chkVermittler,
        m_chkPflegestelle, m_txtKonto, m_txtKontoinhaber, m_cmbBLZ, m_txtIBAN, m_txtMandatsID, m_txtBIC,
        m_txtAusgestelltAm, m_txtBankname, m_chkAbbuchung, m_chkGebuehr, m_txtGebuehr, m_chkBankeinzug,
        m_chkErstbuchung, m_txtErstzahlung, m_txtSepaZweck, m_cmbSepaType, m_txtBetrag, m_txtNaechsteFaelligkeit,
        m_cmbBeitrag, m_cmbEinzug, m_cmbErloeskonto, m_txtBemerkungen });
}

// Creates the widgets and connects them, but loads no members and leaves the data lists to
// initialisieren(). The connections to page fields stand at the end because the page functions
// have to create those fields first.
void frmMitglieder::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);

    auto* optionen = new QGroupBox(QStringLiteral("Optionen"), this);
    auto* opt = new QGridLayout(optionen);
    m_cmbFirma = liste(QStringLiteral("cmbFirma"), false, this);
    m_cmbTeamleiter = liste(QStringLiteral("cmbTeamleiter"), false, this);
    m_cmbPersonal = liste(QStringLiteral("cmbPersonal"), false, this);
    int zeile = 0;
    for (auto [titel, feld] : { std::pair { "Firma", m_cmbFirma }, std::pair { "Teamleiter(IN)", m_cmbTeamleiter },
             std::pair { "Personal", m_cmbPersonal } }) {
        // Die Beschriftung gehört zum Feld: Meldungen über ein leeres Feld nennen es so.
        auto* beschriftung = new QLabel(QString::fromUtf8(titel), this);
        beschriftung->setBuddy(feld);
        opt->addWidget(beschriftung, zeile, 0);
        // The row counter advances only here, so label and field share a row: Firma 0, Teamleiter
        // 1, Personal 2. The hint about the asterisk then takes row 3.
        opt->addWidget(feld, zeile++, 1);
    }
    opt->addWidget(new QLabel(QStringLiteral("( * ) = Gesperrt"), this), 3, 1);
    opt->setVerticalSpacing(2);
    // The order is a rule, not just layout: statusfilter() casts the button's index to
    // Statusfilter. Other methods also rely on the first entry being the active members and the
    // last being all of them.
    const QStringList filtertitel { QStringLiteral("&Aktive (A, M, E, X) "), QStringLiteral("&Stornierte"),
        QStringLiteral("Gekündigte (K)"), QStringLiteral("Divers (U, V)"), QStringLiteral("A&lle") };
    for (int i = 0; i < filtertitel.size(); ++i) {
        auto* o = new QRadioButton(filtertitel.at(i), this);
        o->setObjectName(QStringLiteral("optFilter%1").arg(i));
        // The grid place follows from the index: 0 to 2 fill column 2 from top to bottom, 3 and 4
        // go to column 3. Index 4 gives row 4 % 3 = 1 and column 2 + 4 / 3 = 3.
        m_filter.append(o);
        // Zwei Spalten statt fünf Zeilen: der Platz gehört den Stammdaten.
        opt->addWidget(o, i % 3, 2 + i / 3);
        // clicked comes from the user, not from setChecked(). Code can therefore switch the status
        // filter without reloading the list or raising the question about unsaved entries.
        connect(o, &QRadioButton::clicked, this, &frmMitglieder::statusGewaehlt);
    }
    // Radio buttons under one parent exclude each other, so checking one later clears this one.
    m_filter.first()->setChecked(true);

    auto* funktion = new QGroupBox(QStringLiteral("Funktion"), this);
    auto* fkt = new QHBoxLayout(funktion);
    m_cmbFunktion = new QComboBox(this);
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_cmbFunktion->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));
    // Die Trennzeilen der Liste sollen das Fenster nicht verbreitern.
    m_cmbFunktion->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the width follows these 20 characters and not the longest entry.
    m_cmbFunktion->setMinimumContentsLength(20);
    befehlslisteFuellen();
    m_cmdAusfuehren = knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("&Ausführen"), this);
    m_cmdAusfuehren->setEnabled(false);
    fkt->addWidget(m_cmbFunktion, 1);
    fkt->addWidget(m_cmdAusfuehren);
    navigationsleisteAnlegen(fkt);
    m_lblPosition = new QLabel(this);
    m_lblPosition->setObjectName(QStringLiteral("lblPosition"));
    // "Neuer Datensatz (500 in der Liste)" ist länger als der Text, mit dem das Fenster seine
    // Breite fand; er bricht um, statt abgeschnitten zu werden.
    m_lblPosition->setWordWrap(true);
    // Die übliche Position bleibt einzeilig; umbrechen muss nur der längere Text.
    m_lblPosition->setMinimumWidth(
        m_lblPosition->fontMetrics().horizontalAdvance(QStringLiteral("Datensatz 999 von 999")));
    // Der Platz, den die Zeile hat, geht an den Text, damit er nur umbricht, wenn es eng ist.
    fkt->addWidget(m_lblPosition, 1);
    funktionslisteVerbinden(m_cmbFunktion, QStringLiteral("Hinzufügen"), [this] { funktionGewaehlt(); });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmMitglieder::ausfuehren);

    auto* oben = new QHBoxLayout;
    // Die Auswahl braucht nicht mehr als ihre Listen; den Rest bekommt die Befehlszeile.
    oben->addWidget(optionen);
    // Befehlsliste und Blättern oben in ihrem Rahmen, ohne leere Fläche darunter.
    oben->addWidget(funktion, 1, Qt::AlignTop);
    haupt->addLayout(oben);

    m_reiter = new QTabWidget(this);
    m_reiter->addTab(rollbar(stammdatenSeite()), QStringLiteral("Stammdaten"));
    m_reiter->addTab(rollbar(bankSeite()), QStringLiteral("Bank,-und Zahlungsinformationen"));
    m_reiter->addTab(rollbar(korrespondenzSeite()), QStringLiteral("Korrespondenz,-und Bemerkungen"));
    // Die Stammdaten bekommen den Platz: auf 1366×768 sollen sie ohne Rollen zu sehen sein.
    haupt->addWidget(m_reiter, 4);

    auto* uebersicht = new QGroupBox(QStringLiteral("Übersicht"), this);
    auto* ueb = new QVBoxLayout(uebersicht);
    m_buchungen = new Listenmodell(
        { QStringLiteral("Index"), QStringLiteral("Sepa-Betrag"), QStringLiteral("Datum"), QStringLiteral("Belastet"),
            QStringLiteral("Rück.-Betrag"), QStringLiteral("TeamProv"), QStringLiteral("PersProv") },
        this);
    m_lvBuchungen = modellansicht(QStringLiteral("lvBuchungen"), m_buchungen, this);
    auto* bearbeiten = new QAction(QStringLiteral("Buchung bearbeiten"), m_lvBuchungen);
    auto* abrechnung = new QAction(QStringLiteral("Provisionsabrechnung"), m_lvBuchungen);
    m_lvBuchungen->addActions({ bearbeiten, abrechnung });
    connect(bearbeiten, &QAction::triggered, this, &frmMitglieder::buchungBearbeiten);
    connect(m_lvBuchungen, &QTreeView::doubleClicked, this, &frmMitglieder::buchungBearbeiten);
    connect(abrechnung, &QAction::triggered, this, &frmMitglieder::provisionsabrechnungZeigen);
    ueb->addWidget(m_lvBuchungen);
    // Die Reiter mit den Feldern bekommen den Platz, die Lastschriften darunter einige Zeilen:
    // auf 1366x768 blieben den Feldern sonst zwei Zeilen.
    m_lvBuchungen->setMinimumHeight(fontMetrics().height() * 5);
    // Ignored drops the size hint of the view, so its height comes from the minimum above and the
    // stretch factors: 4 for the tabs against 1 for this frame.
    m_lvBuchungen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    haupt->addWidget(uebersicht, 1);

    auto* stempel = new QHBoxLayout;
    m_lblAnlage = new QLabel(this);
    m_lblAnlage->setObjectName(QStringLiteral("lblStammdatenanlage"));
    m_lblAenderung = new QLabel(this);
    m_lblAenderung->setObjectName(QStringLiteral("lblStammdatenaenderung"));
    stempel->addWidget(new QLabel(QStringLiteral("Stammdatenanlage:"), this));
    stempel->addWidget(m_lblAnlage, 1);
    stempel->addWidget(new QLabel(QStringLiteral("Stammdatenänderung:"), this));
    stempel->addWidget(m_lblAenderung, 1);
    // Der Name bleibt (Makros und Tests kennen ihn), die Beschriftung sagt, was der Knopf tut.
    m_cmdCommand1 = knopf(QStringLiteral("cmdCommand1"), QStringLiteral("IBAN ergänzen"), this);
    m_cmdCommand1->setToolTip(
        QStringLiteral("IBAN, BIC und Bankname aller Mitglieder aus Bankleitzahl und Konto ergänzen"));
    stempel->addWidget(m_cmdCommand1);
    haupt->addLayout(stempel);
    connect(m_cmdCommand1, &QPushButton::clicked, this, &frmMitglieder::ibanNachtragen);

    // The three lists are still empty here. Whoever fills them later must block their signals, or
    // these handlers run in the middle of filling.
    connect(m_cmbFirma, &QComboBox::currentIndexChanged, this, &frmMitglieder::mandantGewaehlt);
    connect(m_cmbTeamleiter, &QComboBox::currentIndexChanged, this, &frmMitglieder::teamleiterGewaehlt);
    connect(m_cmbPersonal, &QComboBox::currentIndexChanged, this, &frmMitglieder::personalGewaehlt);

    stammdatenVerbinden();
    bankVerbinden();
    // Schnellsuche mit Enter in Nummer, Name und Strasse; Verlassen eines Textfeldes leert die Statuszeile.
    for (QLineEdit* e : { m_txtMitgliederID, m_txtName, m_txtStrasse })
        connect(e, &QLineEdit::returnPressed, this, [this, e] { schnellsuche(e); });
    // Finds the line edits that exist at this moment, at any depth, so the pages must already be
    // built; one created later would not be covered. editingFinished also comes with Enter, not
    // only on leaving the field.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::editingFinished, this, [] { Statustext(QStringLiteral(" ")); });
}

// Fills the lists that do not depend on the chosen Mandant. Teamleiter and Personal are filled by
// the filter handlers, because their content changes with the Mandant.
void frmMitglieder::listenFuellen()
{
    AnredenAnzeigen(*m_cmbAnrede);
    TitelAnzeigen(*m_cmbTitel);
    m_cmbBLZ->leeren();
    QList<Auswahlspalte> blzSpalten;
    for (const Listenspalte& s : BLZListenSpalten())
        blzSpalten.append({ s.titel, s.breite });
    m_cmbBLZ->spaltenSetzen(blzSpalten);
    QList<QStringList> banken;
    // The cells are placed by position, while the headings come from BLZListenSpalten(). A change
    // to the columns there needs the same change here.
    for (const BLZEintrag& e : BLZListeFuellen())
        banken.append({ e.ID, e.Bezeichnung, e.BIC, e.PLZ, e.Ort });
    m_cmbBLZ->zeilenHinzufuegen(banken);
    // No bank is chosen until a member is shown or the user picks one.
    m_cmbBLZ->setGewaehlteZeile(-1);
    BerufeAnzeigen(*m_cmbBeruf);
    EinzugsErmaechtigungAnzeigen(*m_cmbEinzug);
    BeitraegeAnzeigen(*m_cmbBeitrag);
    KategorienAnzeigen(*m_cmbKategorie);
    m_cmbSepaType->leeren();
    m_cmbSepaType->spaltenSetzen({ { QStringLiteral("ID"), 0 }, { QStringLiteral("Bezeichnung"), 2000 } });
    // The tab separates the cells of a row: the code goes into the first column, which has width
    // 0, and its text into the second.
    for (const char* typ : { "FRST", "RCUR", "OOFF", "FNAL" })
        m_cmbSepaType->zeileHinzufuegen(QLatin1String(typ) + QLatin1Char('\t') + sepaTypText(QLatin1String(typ)));
    // Row 0 is FRST, the first code of the loop above, so the order of the codes also sets the
    // default.
    m_cmbSepaType->setGewaehlteZeile(0);
    GeschlechtAnzeigen(*m_cmbGeschlecht, QStringLiteral("DE"));
    AbteilungenAnzeigen(*m_cmbAbteilung);
    FamilienstandAnzeigen(*m_cmbFamilienstand);
    ErloeskontenAnzeigen(*m_cmbErloeskonto);
    PLZAnzeigen(*m_cmbPLZ);
    m_cmbPLZ->setFreieEingabe(true);

    m_cmbGueltigBis->clear();
    // Offers the months of this year and the next, 24 entries in all. The month is padded to two
    // digits: month 3 of 2030 reads "03/2030".
    const int jahr = QDate::currentDate().year();
    for (int j : { jahr, jahr + 1 }) {
        for (int m = 1; m <= 12; ++m)
            m_cmbGueltigBis->addItem(QStringLiteral("%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(j));
    }
    // A QComboBox selects its first entry when it stops being empty; -1 takes that back so that no
    // month looks chosen.
    m_cmbGueltigBis->setCurrentIndex(-1);
}

void frmMitglieder::auswahllistenAuffrischen()
{
    // Die Bank- und Postleitzahlenlisten ändert nur die Bankleitzahlen-Aktualisierung bzw. der
    // Postleitzahl-Editor selten; sie sind groß und bleiben, wie sie sind.
    auswahllisteAuffrischen(*m_cmbAnrede, AnredenAnzeigen);
    auswahllisteAuffrischen(*m_cmbTitel, TitelAnzeigen);
    auswahllisteAuffrischen(*m_cmbBeruf, BerufeAnzeigen);
    auswahllisteAuffrischen(*m_cmbEinzug, EinzugsErmaechtigungAnzeigen);
    auswahllisteAuffrischen(*m_cmbBeitrag, BeitraegeAnzeigen);
    auswahllisteAuffrischen(*m_cmbKategorie, KategorienAnzeigen);
    auswahllisteAuffrischen(*m_cmbAbteilung, AbteilungenAnzeigen);
    auswahllisteAuffrischen(*m_cmbFamilienstand, FamilienstandAnzeigen);
    auswahllisteAuffrischen(*m_cmbErloeskonto, ErloeskontenAnzeigen);
    // Without a chosen Mandant the key counts as 0, and both staff lists stay as they are.
    const qint64 firma = schluessel(m_cmbFirma).value_or(0);
    if (firma > 0) {
        auswahllisteAuffrischen(
            *m_cmbTeamleiter, [firma](Auswahlliste& l) { PersonalNamenAnzeigen(l, firma, true, QStringLiteral("*")); });
        // mandantGewaehlt() leaves Personal empty until a Teamleiter is chosen. An empty list is
        // therefore skipped here, so that refreshing does not fill it ahead of that choice.
        if (m_cmbPersonal->count() > 0) {
            // An empty Teamleiter value means all of them, written as "*"; teamleiterGewaehlt()
            // uses the same rule.
            const QString leiter
                = m_cmbTeamleiter->wert().isEmpty() ? QStringLiteral("*") : m_cmbTeamleiter->wert().trimmed();
            auswahllisteAuffrischen(
                *m_cmbPersonal, [firma, leiter](Auswahlliste& l) { PersonalNamenAnzeigen(l, firma, false, leiter); });
        }
    }
}

// Puts the window into its starting state: lists filled, Korrespondenz locked, Mandant chosen, but
// no members loaded yet. Aufruf() decides afterwards what is shown.
void frmMitglieder::initialisieren()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_liste.clear();
    listenFuellen();
    m_korrespondenz->setGesperrt(true);
    // Disables the first four status filters; the fifth, for all members, stays usable.
    // kommandosSperren() follows the same rule and later releases the others.
    for (int i = 0; i < 4; ++i)
        m_filter.at(i)->setEnabled(false);
    m_reiter->setCurrentIndex(0);
    m_txtNaechsteFaelligkeit->setDatum(QDate::currentDate());
    bankfelderSperren();
    zahlungsknoepfeSchalten();
    // Has to stand between setting today's date and mandantGewaehlt(). That call asks about
    // unsaved entries, and the preset date is not one of them.
    eingabenFesthalten();

    {
        // Filling and choosing would each trigger mandantGewaehlt(); it is called once below
        // instead, after the choice is final.
        const QSignalBlocker sperre(m_cmbFirma);
        MandantenAnzeigen(*m_cmbFirma, Mandantenform::Alle, false);
        // Falls back to the first row when the caller named no Mandant or the list does not
        // contain it.
        if (m_firmaAufruf <= 0 || !m_cmbFirma->setWert(m_firmaAufruf))
            m_cmbFirma->setGewaehlteZeile(0);
    }
    mandantGewaehlt();
    Statustext(QStringLiteral("Mitgliederstamm geladen..."));
    QApplication::restoreOverrideCursor();
}

void frmMitglieder::Aufruf(
    const QString& modus, qint64 MitgliederID, qint64 FirmenID, const QString& teamleiter, const QString& personal)
{
    Q_UNUSED(teamleiter);
    m_firmaAufruf = FirmenID;
    m_angefordert = modus == QLatin1String("Erstellen") ? 0 : MitgliederID;
    m_personalAufruf = modus == QLatin1String("Anzeigen") ? personal : QString();
    m_nurLesen = modus == QLatin1String("Anzeigen");
    // The call's values must be stored before this: initialisieren() chooses the Mandant from
    // m_firmaAufruf, and loading later reads m_angefordert.
    initialisieren();
    // With no fields observed, a read-only window has no entries to ask about when browsing or
    // closing.
    if (m_nurLesen)
        eingabenBeobachten({});
    // "Erstellen" starts with the office's preselection and ignores the number. The other modes
    // need a number above 0; with 0 no members are loaded and the inputs are not released.
    if (modus == QLatin1String("Erstellen")) {
        vorauswahlTreffen();
    } else if (MitgliederID > 0) {
        // Teamleiter und Personal "(alle)", Filter "Alle": das Mitglied ist sicher in der Liste.
        m_cmbTeamleiter->setGewaehlteZeile(0);
        m_filter.last()->setChecked(true);
        {
            // Unblocked, personalGewaehlt() would load the list and show its first member before
            // the requested one is loaded below.
            const QSignalBlocker sperre(m_cmbPersonal);
            m_cmbPersonal->setGewaehlteZeile(0);
        }
        // The blocked signal kept personalGewaehlt() from running, so the filter value is taken
        // over by hand before loading reads it.
        personalfilterUebernehmen();
        mitgliederLaden(0, MitgliederID);
        // In read-only mode kommandosSperren() turns this release back into a lock.
        kommandosSperren(false);
    }
    if (m_nurLesen) {
        // Stands after loading and kommandosSperren(), since both update the commands and could
        // undo a lock set earlier.
        for (QWidget* w : std::initializer_list<QWidget*> {
                 m_cmbFirma, m_cmbTeamleiter, m_cmbFunktion, m_cmdAusfuehren, m_cmdCommand1 })
            w->setEnabled(false);
        for (QAbstractButton* k : navigation())
            k->hide();
        m_korrespondenz->setGesperrt(true);
        zahlungsknoepfeSchalten();
    }
    filterFesthalten();
}

void frmMitglieder::vorauswahlTreffen()
{
    {
        // Both lists are changed with signals blocked, so the members are loaded once, by the call
        // below, and not for each step.
        const QSignalBlocker sperre(m_cmbTeamleiter);
        m_cmbTeamleiter->setGewaehlteZeile(0);
    }
    {
        const QSignalBlocker sperre(m_cmbPersonal);
        PersonalNamenAnzeigen(*m_cmbPersonal, schluessel(m_cmbFirma).value_or(0), false, QStringLiteral("*"));
        m_cmbPersonal->setGewaehlteZeile(0);
    }
    personalfilterUebernehmen();
    m_filter.first()->setChecked(true);
    mitgliederLaden();
    // With no member found, the form starts as a new record. The defaults are then recorded as the
    // starting state, so they do not count as entries of the user.
    if (m_liste.isEmpty()) {
        vorbelegen();
        eingabenFesthalten();
    }
    // Gezeigte Mitglieder lassen sich sofort bearbeiten, ein neues sofort anlegen: Personal und
    // Teamleiter prüft erst das Speichern, mit einer Meldung, die die Liste nennt.
    kommandosSperren(false);
    filterFesthalten();
}

void frmMitglieder::geschaeftsstelleVorwaehlen()
{
    // A choice of Personal already made is kept, and a read-only window changes nothing.
    if (m_nurLesen || schluessel(m_cmbPersonal))
        return;
    DbFehler fehler;
    const std::optional<qint64> buero = geschaeftsstelle(schluessel(m_cmbFirma).value_or(0), &fehler);
    // A failed read is logged without a message to the user; if no office comes back, Personal
    // simply stays unchosen.
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Lesen der Geschäftsstelle."), QStringLiteral("MitgliedVorbelegen"));
    if (!buero)
        return;
    // Nur das Personal: die Blätterliste bleibt, wie sie gelesen wurde, der Teamleiter folgt beim
    // Speichern aus der Provisionsliste.
    const QSignalBlocker sperre(m_cmbPersonal);
    m_cmbPersonal->setWert(QString::number(*buero));
}

void frmMitglieder::positionAnzeigen()
{
    // A new record is checked first, as it has its own text whatever the position. position()
    // counts from 0 and is negative without a record, so position 2 of 500 reads "Datensatz 3 von
    // 500".
    if (neuerDatensatz())
        m_lblPosition->setText(anzahl() > 0 ? QStringLiteral("Neuer Datensatz (%1 in der Liste)").arg(anzahl())
                                            : QStringLiteral("Neuer Datensatz"));
    else if (position() < 0)
        m_lblPosition->setText(QStringLiteral("Kein Datensatz"));
    else
        m_lblPosition->setText(QStringLiteral("Datensatz %1 von %2").arg(position() + 1).arg(anzahl()));
}

void frmMitglieder::kommandosSperren(bool gesperrt)
{
    // The read-only mode wins over every caller, so code that releases the inputs need not check
    // for it.
    if (m_nurLesen)
        gesperrt = true;
    EingabenSperren(gesperrt, { m_cmbFunktion });
    m_cmbFunktion->setEnabled(!gesperrt);
    // The last filter, for all members, stays enabled even while the rest is locked; clicking it
    // loads the list through statusGewaehlt().
    for (QRadioButton* o : std::as_const(m_filter))
        o->setEnabled(!gesperrt || o == m_filter.last());
    befehleAktualisieren();
}

// Refills Teamleiter for the new Mandant and empties Personal, but loads no members. The browsing
// list keeps its content until Personal or a status is chosen.
void frmMitglieder::mandantGewaehlt()
{
    if (!filterWechselKlaeren())
        return;
    {
        const QSignalBlocker s1(m_cmbTeamleiter);
        const QSignalBlocker s2(m_cmbPersonal);
        m_cmbPersonal->leeren();
        PersonalNamenAnzeigen(*m_cmbTeamleiter, schluessel(m_cmbFirma).value_or(0), true, QStringLiteral("*"));
    }
    personalfilterUebernehmen();
    filterFesthalten();
}

// Narrows Personal to the chosen Teamleiter. As with the Mandant, the members are loaded only by
// the next choice.
void frmMitglieder::teamleiterGewaehlt()
{
    if (!filterWechselKlaeren())
        return;
    {
        const QSignalBlocker sperre(m_cmbPersonal);
        PersonalNamenAnzeigen(*m_cmbPersonal, schluessel(m_cmbFirma).value_or(0), false,
            m_cmbTeamleiter->wert().isEmpty() ? QStringLiteral("*") : m_cmbTeamleiter->wert().trimmed());
    }
    personalfilterUebernehmen();
    filterFesthalten();
}

void frmMitglieder::personalGewaehlt()
{
    if (!filterWechselKlaeren())
        return;
    // Must come before loading, because mitgliederLaden() filters by m_personalfilter and not by
    // the list itself.
    personalfilterUebernehmen();
    mitgliederLaden();
    kommandosSperren(false);
}

void frmMitglieder::statusGewaehlt()
{
    if (filterWechselKlaeren())
        mitgliederLaden();
}

bool frmMitglieder::filterWechselKlaeren()
{
    // Remembered beforehand, because clarifying may itself change the state; the check at the end
    // needs to know whether there was anything to discard.
    const bool ungespeichertVorher = ungespeichert();
    if (!aenderungenKlaeren()) {
        // When this runs, the list already shows the new choice. Without the blockers, setting it
        // back would call the handlers again and repeat the question.
        const QSignalBlocker s1(m_cmbFirma);
        const QSignalBlocker s2(m_cmbTeamleiter);
        const QSignalBlocker s3(m_cmbPersonal);
        // Row indexes are enough here because the handlers refill dependent lists only after this
        // method has returned true. The status button needs no blocker, as setChecked() does not
        // emit clicked.
        m_cmbFirma->setCurrentIndex(m_filterstand[0]);
        m_cmbTeamleiter->setCurrentIndex(m_filterstand[1]);
        m_cmbPersonal->setCurrentIndex(m_filterstand[2]);
        m_filter.at(m_filterstand[3])->setChecked(true);
        return false;
    }
    // "Nein": die verworfenen Eingaben verschwinden auch dann, wenn der Filter die Liste nicht neu liest.
    if (ungespeichertVorher && ungespeichert())
        positionSetzen(position());
    return true;
}

void frmMitglieder::personalfilterUebernehmen() { m_personalfilter = m_cmbPersonal->wert().trimmed(); }

void frmMitglieder::filterFesthalten()
{
    // The order Mandant, Teamleiter, Personal, status is the one filterWechselKlaeren() reads
    // back; the last value is also the index into m_filter.
    m_filterstand = { m_cmbFirma->currentIndex(), m_cmbTeamleiter->currentIndex(), m_cmbPersonal->currentIndex(),
        static_cast<int>(statusfilter()) };
}

Statusfilter frmMitglieder::statusfilter() const
{
    // The button's index is the enum value: a check on the third button gives index 2. If none is
    // checked, the active members apply.
    for (int i = 0; i < m_filter.size(); ++i) {
        if (m_filter.at(i)->isChecked())
            return static_cast<Statusfilter>(i);
    }
    return Statusfilter::Aktive;
}

qint64 frmMitglieder::gezeigtesMitglied() const { return m_geladen ? m_geladen->MitgliederID : 0; }

// Reads the key list with the current filters and moves to the wanted member. The full record is
// read later, in datensatzZeigen().
void frmMitglieder::mitgliederLaden(qint64 FirmenID, qint64 MitgliederID)
{
    Mitgliederfilter f;
    f.FirmenID = schluessel(m_cmbFirma).value_or(0);
    f.PersonalID = m_personalfilter;
    f.TeamPersonalID = m_cmbTeamleiter->wert().trimmed();
    f.MitgliederID = m_angefordert;
    f.status = statusbereich(statusfilter());
    DbFehler fehler;
    m_liste = mitgliederlisteLaden(f, &fehler);
    // An error is logged and reported, but the method goes on with the list it received, so title
    // and position match that list.
    if (fehler.istFehler()) {
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Laden der Mitglieder."), QStringLiteral("MitgliederLaden"));
        meldung(QStringLiteral("Die Mitglieder konnten nicht gelesen werden.\n") + fehler.text, Symbol::Fehler, this);
    }
    setWindowTitle(m_liste.isEmpty() ? QStringLiteral("Mitgliederstamm [keine Daten vorhanden ...]")
                                     : QStringLiteral("Mitgliederstamm"));
    // -1 means no member was asked for or the filters exclude it; the window then goes to position
    // 0.
    const int gefunden = MitgliederID > 0 ? mitgliedSuchenNummer(m_liste, MitgliederID, FirmenID) : -1;
    positionSetzen(gefunden >= 0 ? gefunden : 0);
}

void frmMitglieder::datensatzZeigen()
{
    DbFehler fehler;
    // A negative position and a failed read end the same way, with m_geladen empty and the fields
    // cleared below.
    m_geladen = position() >= 0
        ? mitgliedLesen(m_liste.at(position()).FirmenID, m_liste.at(position()).MitgliederID, &fehler)
        : std::nullopt;
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Anzeigen des Mitglieds."), QStringLiteral("MitgliedAnzeigen"));
    // Das Erfassen endet, sobald ein Mitglied gezeigt wird; "Ausführen" legt dann nichts mehr an.
    if (gewaehlterBefehl() == Befehl::Hinzufuegen)
        m_cmbFunktion->setCurrentIndex(0);
    if (!m_geladen) {
        felderLoeschen();
        m_gezeigt.reset();
        m_korrespondenz->anzeigen(0, 0);
    } else {
        felderSchreiben(*m_geladen);
        // Reads the fields back right after writing them, so m_gezeigt holds the values as the
        // fields present them, which can differ from the loaded record. schnellsuche() restores a
        // field from it.
        m_gezeigt = felderLesen();
        zahlungenAnzeigen();
        buchungenAnzeigen();
        m_korrespondenz->anzeigen(m_geladen->FirmenID, m_geladen->MitgliederID);
        // Follows the lock set by initialisieren(): the notes open up with the first shown member,
        // except in a read-only window.
        m_korrespondenz->setGesperrt(m_nurLesen);
    }
    // Comes after the fields are written, since the sources are taken from the window and must
    // belong to the member now shown.
    m_ableitung.mitgliedGezeigt(ableitungsquellen());
    zahlungsknoepfeSchalten();
    befehleAktualisieren();
    positionAnzeigen();
    // Das Zeigen stellt das Personal auf das des Mitglieds.
    filterFesthalten();
}

void frmMitglieder::schnellsuche(QLineEdit* feld)
{
    const QString text = feld->text().trimmed();
    if (text.isEmpty() || m_liste.isEmpty())
        return;
    int gefunden = -1;
    // Text that is not a number becomes 0 in toLongLong(), so the search then runs for number 0.
    if (feld == m_txtMitgliederID)
        gefunden = mitgliedSuchenNummer(m_liste, text.toLongLong());
    else if (feld == m_txtName)
        // Der Vorname schränkt nur ein, wenn der Anwender ihn getippt hat; der des gezeigten
        // Mitglieds müsste sonst erst gelöscht werden.
        gefunden = mitgliedSuchenName(m_liste, text, feldGeaendert(m_txtVorname) ? m_txtVorname->text() : QString());
    else
        gefunden = mitgliedSuchenStrasse(m_liste, text);
    // Der Suchtext ist keine Änderung am gezeigten Mitglied: das Feld zeigt wieder, was es zeigte.
    if (m_geladen && m_gezeigt) {
        // Happens before the change of position, or the search text would count as an unsaved
        // entry there. While a new member is entered nothing is loaded, so the typed text stays.
        feld->setText(feld == m_txtMitgliederID ? QString::number(m_gezeigt->MitgliederID)
                : feld == m_txtName             ? m_gezeigt->Name
                                                : m_gezeigt->Strasse);
    }
    if (gefunden < 0) {
        meldung(
            QStringLiteral("Datensatz wurde nicht gefunden!\nGrund: Die ausgesuchte Filtereinstellung verbietet das!"),
            Symbol::Information, this);
        return;
    }
    // Takes the same route as browsing, so other unsaved entries are still asked about before the
    // window leaves the member.
    zuPositionWechseln(gefunden);
}
