/*
 * Filters members by client, team leader, staff, period and contract choice and shows the result
 * in seven tabs, four lists and three charts. StatistikAnzeigen() does the loading: it checks the
 * dates, takes the filter from auswahl() and queries only for the tab in front. Changing the tab,
 * the staff filters or the cancellation option calls it at once, while edited dates wait for the
 * next load. Deleting members and extending cards work on ticked rows and reload after success.
 * ausfuehren() hands the same filter and the figures on display to a report preview.
 */
#include "frmMitgliederStatistik.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "BerichtVorschauDrucken.h"
#include "Datumseingabe.h"
#include "Diagrammansicht.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Meldungsbox.h"
#include "Mitgliederbereinigung.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "Umsatzstatistik.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QString statistikBetrag(Geld g) { return g.deutsch() + QStringLiteral(" €"); }

// Starts at "0", because ausfuehren() passes the label texts on to the report and they should hold
// a figure even before a count has been loaded.
QLabel* ergebnisfeld(const QString& name, QWidget* eltern)
{
    auto* l = new QLabel(QStringLiteral("0"), eltern);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(150);
    return l;
}

} // namespace

// Builds the widgets, fills them with their starting values, connects the signals and only then
// loads once, so that the filling itself triggers no queries. Members are initialised in the order
// of their declaration in the class, so each Listenmodell must be declared before the view that
// receives it. The column titles given here must keep the same order as the cells that
// listeZeigen() and StatistikAnzeigen() append.
frmMitgliederStatistik::frmMitgliederStatistik(QWidget* eltern)
    : QWidget(eltern)
    , m_cmbMandant(liste(QStringLiteral("cmbMandant"), false, this))
    , m_cmbTeamleiter(liste(QStringLiteral("cmbTeamleiter"), false, this))
    , m_cmbPersonal(liste(QStringLiteral("cmbPersonal"), false, this))
    , m_txtVon(textfeld(QStringLiteral("txtVon"), this))
    , m_txtBis(textfeld(QStringLiteral("txtBis"), this))
    , m_optJa(new QRadioButton(QStringLiteral("Ja"), this))
    , m_optNein(new QRadioButton(QStringLiteral("Nein"), this))
    , m_optBeides(new QRadioButton(QStringLiteral("Beides"), this))
    , m_fraZeitraum(new QGroupBox(QStringLiteral("Erfassungszeitraum"), this))
    , m_fraIntervall(new QGroupBox(QStringLiteral("Intervall"), this))
    , m_lblGesamt(ergebnisfeld(QStringLiteral("lblGesamtanzahl"), this))
    , m_lblGueltig(ergebnisfeld(QStringLiteral("lblGueltig"), this))
    , m_lblStorniert(ergebnisfeld(QStringLiteral("lblStorniert"), this))
    , m_lblGekuendigt(ergebnisfeld(QStringLiteral("lblGekuendigt"), this))
    , m_lblJaehrlich(ergebnisfeld(QStringLiteral("lblJaehrlich"), this))
    , m_lblVierteljaehrlich(ergebnisfeld(QStringLiteral("lblVierteljaehrlich"), this))
    , m_lblHalbjaehrlich(ergebnisfeld(QStringLiteral("lblHalbjaehrlich"), this))
    , m_lblMonatlich(ergebnisfeld(QStringLiteral("lblMonatlich"), this))
    , m_reiter(new QTabWidget(this))
    , m_optStorniert(new QRadioButton(QStringLiteral("Storniert"), this))
    , m_optGekuendigt(new QRadioButton(QStringLiteral("Gekündigt"), this))
    , m_gesamtModell(new Listenmodell({ QStringLiteral("Mitglieder-ID"), QStringLiteral("Mitglied seit"),
                                          QStringLiteral("Nächste Fälligkeit"), QStringLiteral("Dauer (Jahre)"),
                                          QStringLiteral("Einzugszeitraum"), QStringLiteral("Anrede"), QStringLiteral("Name"),
                                          QStringLiteral("Vorname"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                                          QStringLiteral("Betrag"), QStringLiteral("Status") },
          this))
    , m_lvGesamt(modellansicht(QStringLiteral("lvGesamt"), m_gesamtModell, this))
    , m_zahlungModell(new Listenmodell({ QStringLiteral("Mitglieder-ID"), QStringLiteral("Ausführungsdatum"),
                                           QStringLiteral("Einzugszeitraum"), QStringLiteral("Anrede"), QStringLiteral("Name"),
                                           QStringLiteral("Vorname"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                                           QStringLiteral("Betrag"), QStringLiteral("Status") },
          this))
    , m_lvZahlung(modellansicht(QStringLiteral("lvZahlung"), m_zahlungModell, this))
    , m_stornoModell(new Listenmodell({ QStringLiteral("Mitglieder-ID"), QStringLiteral("Erfassungsdatum"),
                                          QStringLiteral("Austrittsdatum"), QStringLiteral("Einzugszeitraum"),
                                          QStringLiteral("Anrede"), QStringLiteral("Name"), QStringLiteral("Vorname"),
                                          QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Betrag"),
                                          QStringLiteral("Status") },
          this))
    , m_lvStorno(modellansicht(QStringLiteral("lvStorno"), m_stornoModell, this))
    , m_chkAlleStorno(kaestchen(QStringLiteral("chkAlleStorno"), QStringLiteral("Alle auswählen"), this))
    , m_cmdLoeschen(knopf(QStringLiteral("cmdLoeschen"), QStringLiteral("Ausgewählte Mitglieder löschen"), this))
    , m_ausweisModell(new Listenmodell({ QStringLiteral("Mitglieder-ID"), QStringLiteral("Anrede"), QStringLiteral("Name"),
                                           QStringLiteral("Vorname"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                                           QStringLiteral("Ausweise-Start"), QStringLiteral("Ausweis-Ende") },
          this))
    , m_lvAusweise(modellansicht(QStringLiteral("lvAusweise"), m_ausweisModell, this))
    , m_chkAlleAusweise(kaestchen(QStringLiteral("chkAlleAusweise"), QStringLiteral("Alle auswählen"), this))
    , m_cmdVerlaengern(knopf(QStringLiteral("cmdVerlaengern"), QStringLiteral("Um 1. Jahr verlängern"), this))
    , m_diaEntwicklung(new Diagrammansicht(QStringLiteral("diaEntwicklung"), this))
    , m_diaAlter(new Diagrammansicht(QStringLiteral("diaAlter"), this))
    , m_diaEinzuege(new Diagrammansicht(QStringLiteral("diaEinzuege"), this))
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("&Ausführen"), this))
{
    setObjectName(QStringLiteral("frmMitgliederStatistik"));
    setWindowTitle(QStringLiteral("Mitgliederübersicht - Statistik"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Ten characters are exactly the length of a date as TT.MM.JJJJ.
    m_txtVon->setMaxLength(10);
    m_txtBis->setMaxLength(10);
    m_optJa->setObjectName(QStringLiteral("optJa"));
    m_optNein->setObjectName(QStringLiteral("optNein"));
    m_optBeides->setObjectName(QStringLiteral("optBeides"));
    m_optStorniert->setObjectName(QStringLiteral("optStorniert"));
    m_optGekuendigt->setObjectName(QStringLiteral("optGekuendigt"));
    // Only these two lists get tick boxes, as only their rows are picked for an action: deletion
    // in one, extension of the cards in the other.
    m_stornoModell->setAnkreuzbar(true);
    m_ausweisModell->setAnkreuzbar(true);
    m_cmdLoeschen->setEnabled(false);
    m_cmdVerlaengern->setEnabled(false);
    m_reiter->setObjectName(QStringLiteral("tabReiter"));
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_cmbFunktion->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));
    // The position of an entry is its meaning: ausfuehren() uses the index to look up the report
    // in a list of its own, so both lists must keep the same order. Entry 0 is only the prompt,
    // and the button stays disabled for it.
    m_cmbFunktion->addItems({ QStringLiteral("Bitte wählen ..."), QStringLiteral("Mitglieder ..."),
        QStringLiteral("Personal-Statistik ..."), QStringLiteral("Stornomitglieder ...") });
    m_cmdAusfuehren->setEnabled(false);
    auto* cmdAktualisieren = knopf(QStringLiteral("cmdAktualisieren"), QStringLiteral("&Aktualisieren"), this);

    // Auswahl
    auto* filter = new QGridLayout;
    filter->addWidget(new QLabel(QStringLiteral("Mandant"), this), 0, 0);
    filter->addWidget(m_cmbMandant, 0, 1);
    filter->addWidget(new QLabel(QStringLiteral("Teamleiter"), this), 1, 0);
    filter->addWidget(m_cmbTeamleiter, 1, 1);
    filter->addWidget(new QLabel(QStringLiteral("Personal"), this), 2, 0);
    filter->addWidget(m_cmbPersonal, 2, 1);
    filter->addWidget(new QLabel(QStringLiteral("( * ) = Geperrt"), this), 3, 1);
    auto* zeitraum = new QFormLayout(m_fraZeitraum);
    zeitraum->addRow(QStringLiteral("Von"), m_txtVon);
    zeitraum->addRow(QStringLiteral("Bis"), m_txtBis);
    auto* fraVertraege = new QGroupBox(QStringLiteral("Verträge"), this);
    auto* vertraege = new QVBoxLayout(fraVertraege);
    vertraege->addWidget(m_optJa);
    vertraege->addWidget(m_optNein);
    vertraege->addWidget(m_optBeides);
    auto* fraMitglieder = new QGroupBox(QStringLiteral("Mitglieder"), this);
    auto* mitglieder = new QFormLayout(fraMitglieder);
    mitglieder->addRow(QStringLiteral("Gesamtanzahl:"), m_lblGesamt);
    mitglieder->addRow(QStringLiteral("Gültig:"), m_lblGueltig);
    mitglieder->addRow(QStringLiteral("Storniert:"), m_lblStorniert);
    mitglieder->addRow(QStringLiteral("Gekündigt:"), m_lblGekuendigt);
    auto* intervall = new QFormLayout(m_fraIntervall);
    intervall->addRow(QStringLiteral("Jährlich:"), m_lblJaehrlich);
    intervall->addRow(QStringLiteral("Vierteljährlich:"), m_lblVierteljaehrlich);
    intervall->addRow(QStringLiteral("Halbjährlich:"), m_lblHalbjaehrlich);
    intervall->addRow(QStringLiteral("Monatlich:"), m_lblMonatlich);
    auto* oben = new QHBoxLayout;
    oben->addLayout(filter, 2);
    oben->addWidget(m_fraZeitraum);
    oben->addWidget(fraVertraege);
    oben->addWidget(fraMitglieder);
    oben->addWidget(m_fraIntervall);

    // Reiter
    m_reiter->addTab(m_lvGesamt, QStringLiteral("Gesamtübersicht"));
    auto* storno = new QWidget(this);
    auto* stornoKopf = new QHBoxLayout;
    stornoKopf->addWidget(m_optStorniert);
    stornoKopf->addWidget(m_optGekuendigt);
    stornoKopf->addWidget(m_chkAlleStorno);
    stornoKopf->addStretch(1);
    stornoKopf->addWidget(m_cmdLoeschen);
    auto* stornoLayout = new QVBoxLayout(storno);
    stornoLayout->addLayout(stornoKopf);
    stornoLayout->addWidget(m_lvStorno, 1);
    // The order of the addTab() calls gives the tabs their numbers. The switch in
    // StatistikAnzeigen() and its list of frame titles go by these numbers, so a tab inserted in
    // between shifts both.
    m_reiter->addTab(storno, QStringLiteral("Gefiltert (Storno / Kündigung)"));
    m_reiter->addTab(m_lvZahlung, QStringLiteral("Gefiltert (nach Zahlungslauf)"));
    auto* ausweise = new QWidget(this);
    auto* ausweisKopf = new QHBoxLayout;
    ausweisKopf->addWidget(m_chkAlleAusweise);
    ausweisKopf->addStretch(1);
    ausweisKopf->addWidget(m_cmdVerlaengern);
    auto* ausweisLayout = new QVBoxLayout(ausweise);
    ausweisLayout->addLayout(ausweisKopf);
    ausweisLayout->addWidget(m_lvAusweise, 1);
    m_reiter->addTab(ausweise, QStringLiteral("Gefiltert (Ausweise-Ablauf)"));
    m_reiter->addTab(m_diaEntwicklung, QStringLiteral("Mitgliederentwicklung"));
    m_reiter->addTab(m_diaAlter, QStringLiteral("Altersstruktur"));
    m_reiter->addTab(m_diaEinzuege, QStringLiteral("Rücklastschriften je Lauf"));

    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(m_cmbFunktion);
    unten->addWidget(m_cmdAusfuehren);
    unten->addWidget(cmdAktualisieren);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(m_reiter, 1);
    layout->addLayout(unten);
    resize(1150, 640);
    // Erst nach dem Einsetzen in ihre Rahmen: vorher sind alle Optionen Geschwister und schlössen einander aus.
    m_optBeides->setChecked(true);
    m_optStorniert->setChecked(true);

    MandantenAnzeigen(*m_cmbMandant, Mandantenform::Alle, false);
    // Both staff lists depend on the client, so the client list has to be filled before them. The
    // last argument limits the list to one team leader; "*" stands for no particular one.
    PersonalNamenAnzeigen(*m_cmbTeamleiter, m_cmbMandant->wert().toLongLong(), true, QStringLiteral("*"));
    m_cmbTeamleiter->setGewaehlteZeile(0);
    PersonalNamenAnzeigen(*m_cmbPersonal, m_cmbMandant->wert().toLongLong(), false, QStringLiteral("*"));
    m_cmbPersonal->setGewaehlteZeile(0);
    const QDate heute = QDate::currentDate();
    // Presets the whole current month; in February 2024 that is 01.02.2024 to 29.02.2024.
    m_txtVon->setText(datumAlsText(QDate(heute.year(), heute.month(), 1)));
    m_txtBis->setText(datumAlsText(QDate(heute.year(), heute.month(), heute.daysInMonth())));

    // Staff chosen under the previous team leader need not belong to the new one, so the list is
    // refilled and set back to its first row before loading. Qt sends activated only for a choice
    // by the user, so changes made by code do not start this chain.
    connect(m_cmbTeamleiter, &QComboBox::activated, this, [this] {
        PersonalNamenAnzeigen(*m_cmbPersonal, m_cmbMandant->wert().toLongLong(), false,
            m_cmbTeamleiter->wert().isEmpty() ? QStringLiteral("*") : m_cmbTeamleiter->wert());
        m_cmbPersonal->setGewaehlteZeile(0);
        StatistikAnzeigen();
    });
    connect(m_cmbPersonal, &QComboBox::activated, this, &frmMitgliederStatistik::StatistikAnzeigen);
    connect(m_reiter, &QTabWidget::currentChanged, this, &frmMitgliederStatistik::StatistikAnzeigen);
    // Connecting one of the two options is enough: they exclude each other, so this one toggles at
    // every switch in either direction. With both connected, each switch would load twice.
    connect(m_optGekuendigt, &QRadioButton::toggled, this, &frmMitgliederStatistik::StatistikAnzeigen);
    connect(cmdAktualisieren, &QPushButton::clicked, this, &frmMitgliederStatistik::StatistikAnzeigen);
    connect(m_cmbFunktion, &QComboBox::currentIndexChanged, this, [this](int zeile) { m_cmdAusfuehren->setEnabled(zeile > 0); });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmMitgliederStatistik::ausfuehren);
    // clicked, not toggled: StatistikAnzeigen() clears these boxes with setChecked(), which sends
    // toggled but not clicked, and so does not run through all the rows.
    connect(m_chkAlleStorno, &QCheckBox::clicked, this, [this] { alleAuswaehlen(m_stornoModell, m_chkAlleStorno); });
    connect(m_chkAlleAusweise, &QCheckBox::clicked, this, [this] { alleAuswaehlen(m_ausweisModell, m_chkAlleAusweise); });
    // The button follows the ticks: after a data change the ticked rows are collected again, and
    // it is enabled as long as at least one is left.
    connect(m_stornoModell, &QAbstractItemModel::dataChanged, this,
        [this] { m_cmdLoeschen->setEnabled(!angekreuzte(m_stornoModell).isEmpty()); });
    connect(m_ausweisModell, &QAbstractItemModel::dataChanged, this,
        [this] { m_cmdVerlaengern->setEnabled(!angekreuzte(m_ausweisModell).isEmpty()); });
    connect(m_cmdLoeschen, &QPushButton::clicked, this, &frmMitgliederStatistik::loeschen);
    connect(m_cmdVerlaengern, &QPushButton::clicked, this, &frmMitgliederStatistik::verlaengern);
    // The lists share one handler, so l is captured by value to keep each connection on its own
    // list. An empty list shows no menu. For scrolling views Qt gives the position relative to the
    // viewport, hence the conversion through viewport().
    for (QTreeView* l : { m_lvGesamt, m_lvZahlung, m_lvStorno, m_lvAusweise }) {
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QWidget::customContextMenuRequested, this, [this, l](const QPoint& p) {
            if (l->model()->rowCount() > 0)
                exportmenue(l, this)->popup(l->viewport()->mapToGlobal(p));
        });
    }
    StatistikAnzeigen();
    Statustext(QStringLiteral("Mitgliederübersicht - Statistik geladen..."));
}

frmMitgliederStatistik* frmMitgliederStatistik::Aufruf() { return kindfensterOeffnen<frmMitgliederStatistik>(); }

// Reads the filter from the widgets anew on each call; nothing is stored, so loading and reports
// work with what the fields hold at that moment.
Statistikauswahl frmMitgliederStatistik::auswahl() const
{
    Statistikauswahl a;
    a.FirmenID = m_cmbMandant->wert().toLongLong();
    // Tells "no number" apart from the number 0: an entry whose value is empty or not numeric
    // gives nullopt, while "17" gives 17. The client above has no such distinction and becomes 0
    // in that case.
    const auto nummer = [](const Auswahlliste* l) -> std::optional<qint64> {
        bool ok = false;
        const qint64 n = l->wert().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    };
    a.TeamPersonalID = nummer(m_cmbTeamleiter);
    a.PersonalID = nummer(m_cmbPersonal);
    // An empty field becomes an invalid QDate, which the later steps test with isValid() to choose
    // their own default.
    a.von = datumAusEingabe(m_txtVon->text()).value_or(QDate());
    a.bis = datumAusEingabe(m_txtBis->text()).value_or(QDate());
    // "Beides" is also the result if neither of the other two options is checked.
    a.vertraege = m_optJa->isChecked() ? Statistikauswahl::Vertraege::Ja
        : m_optNein->isChecked()       ? Statistikauswahl::Vertraege::Nein
                                       : Statistikauswahl::Vertraege::Beides;
    return a;
}

// Puts one set of counts into the labels. Most texts come ready from statistiktexte(); the
// terminated members are formatted here, with their share of the total.
void frmMitgliederStatistik::zahlenZeigen(const Mitgliederzahlen& z)
{
    const Statistiktexte t = statistiktexte(z);
    m_lblGesamt->setText(t.Gesamtanzahl);
    m_lblGueltig->setText(t.Gueltig);
    m_lblStorniert->setText(t.Storniert);
    m_lblGekuendigt->setText(anzahlMitAnteil(z.gekuendigt, z.gesamt));
    const Geld summe = z.intervallsumme();
    m_lblJaehrlich->setText(t.Jaehrlich);
    m_lblVierteljaehrlich->setText(t.Vierteljaehrlich);
    m_lblHalbjaehrlich->setText(t.Halbjaehrlich);
    m_lblMonatlich->setText(t.Monatlich);
    // The title is written in both cases, so a sum from an earlier load cannot stay behind when
    // the new one is zero.
    m_fraIntervall->setTitle(summe == Geld() ? QStringLiteral("Intervall") : QStringLiteral("Intervall (%1 )").arg(statistikBetrag(summe)));
}

// Fills one of the two lists with tick boxes; the flag chooses between the eight card columns and
// the eleven cancellation columns. The cells must follow the column titles set in the constructor.
void frmMitgliederStatistik::listeZeigen(Listenmodell* modell, const QList<Statistikmitglied>& zeilen, bool ausweise)
{
    modell->leeren();
    for (const Statistikmitglied& m : zeilen) {
        // The first cell carries the member number as text and as a value. The text must stay
        // plain digits, because angekreuzte() converts it back into the number that is used for
        // deleting and extending.
        const QVariant nummer = m.MitgliederID;
        // The start of the card is shown as month and year only, for example 03/2024, and stays
        // empty without a valid date. Unlike the other branch, this one also gives each row a
        // style by its status.
        if (ausweise)
            modell->zeileAnhaengen({ { QString::number(m.MitgliederID), nummer }, { m.Anrede }, { m.Name }, { m.Vorname },
                { m.plz }, { m.Ort }, { m.AusweisErstelltAm.isValid() ? m.AusweisErstelltAm.toString(QStringLiteral("MM/yyyy")) : QString() },
                { m.AusweisGueltigBis } }, mitgliedszeilenstil(m.Verarbeitungsstatus, false));
        else
            modell->zeileAnhaengen({ { QString::number(m.MitgliederID), nummer }, { datumAlsText(m.AuftragsDatum) },
                { datumAlsText(m.Austrittsdatum) }, { m.Einzugsbezeichnung }, { m.Anrede }, { m.Name }, { m.Vorname },
                { m.plz }, { m.Ort }, { statistikBetrag(m.Beitrag) }, { QString::number(m.Verarbeitungsstatus) } });
    }
}

// Loads the tab in front and leaves the others as they are; they are loaded when the user changes
// to them. All queries report into the same DbFehler, which is evaluated once at the end.
void frmMitgliederStatistik::StatistikAnzeigen()
{
    // Loading replaces the rows and their ticks with them, so both buttons start out disabled; new
    // ticks enable them again.
    m_cmdLoeschen->setEnabled(false);
    m_cmdVerlaengern->setEnabled(false);
    // Ein vertipptes Datum gälte sonst als leer, und die Zahlen stünden für einen ganz anderen Zeitraum.
    for (const auto& [feld, name] : { std::pair { m_txtVon, QStringLiteral("Von") }, { m_txtBis, QStringLiteral("Bis") } })
        if (!feld->text().trimmed().isEmpty() && !datumAusEingabe(feld->text())) {
            meldung(QStringLiteral("\"%1\" in \"%2\" ist kein Datum (TT.MM.JJJJ); die Statistik wurde nicht neu geladen.")
                        .arg(feld->text(), name),
                Symbol::Warnung, this);
            // Leaves before the wait cursor is set, so there is nothing to restore, and the rows
            // and figures of the last load stay on show.
            return;
        }
    // Override cursors are stacked, so this needs exactly one restoreOverrideCursor(). There is no
    // return between here and the end; a new one would leave the wait cursor standing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Statistikauswahl a = auswahl();
    DbFehler fehler;
    const int reiter = m_reiter->currentIndex();
    // The two date fields mean something else on each tab, so the frame title changes with the tab
    // number: on tab 0 they limit the date of entry, on tab 5 only "Bis" counts, as the reference
    // day. value() gives an empty title if no tab is current.
    static const QStringList zeitraeume { QStringLiteral("Erfassungszeitraum"), QStringLiteral("Austrittszeitraum"),
        QStringLiteral("Ausführungszeitraum der Bank"), QStringLiteral("Ausweis Erstellungszeitraum"),
        QStringLiteral("Zeitraum der Entwicklung"), QStringLiteral("Stichtag (Bis)"), QStringLiteral("Ausführungszeitraum der Bank") };
    m_fraZeitraum->setTitle(zeitraeume.value(reiter));
    switch (reiter) {
    case Gesamt:
        // Two queries, the counts first and then the rows. If the counts fail, the second is
        // skipped; the list has been emptied by then, so no old rows stand below a failed load.
        zahlenZeigen(mitgliederzahlen(a, Statistikansicht::Gesamtuebersicht, &fehler));
        m_gesamtModell->leeren();
        if (!fehler.istFehler())
            for (const Statistikmitglied& m : uebersichtsmitglieder(a, &fehler))
                m_gesamtModell->zeileAnhaengen({ { QString::number(m.MitgliederID), m.MitgliederID }, { datumAlsText(m.MitgliedSeit) },
                    { datumAlsText(m.NaechsteFaelligkeit) }, { dauerInJahren(m.MitgliedSeit, m.NaechsteFaelligkeit) },
                    { m.Einzugsbezeichnung }, { m.Anrede }, { m.Name }, { m.Vorname }, { m.plz }, { m.Ort },
                    { statistikBetrag(m.Mitgliedsbetrag) }, { QString::number(m.Verarbeitungsstatus) } },
                    mitgliedszeilenstil(m.Verarbeitungsstatus, true));
        break;
    case Zahlungslauf:
        // Same sequence as for the overview tab, but counted for the payment run view and with the
        // execution date instead of the membership dates.
        zahlenZeigen(mitgliederzahlen(a, Statistikansicht::Zahlungslauf, &fehler));
        m_zahlungModell->leeren();
        if (!fehler.istFehler())
            for (const Statistikmitglied& m : zahlungsmitglieder(a, &fehler))
                m_zahlungModell->zeileAnhaengen({ { QString::number(m.MitgliederID), m.MitgliederID },
                    { datumAlsText(m.AusfuehrungDatum) }, { m.Einzugsbezeichnung }, { m.Anrede }, { m.Name }, { m.Vorname },
                    { m.plz }, { m.Ort }, { statistikBetrag(m.Beitrag) }, { QString::number(m.Verarbeitungsstatus) } },
                    mitgliedszeilenstil(m.Verarbeitungsstatus, false));
        break;
    case Storno:
        // The new rows come without ticks, so the box and its caption must go back to the start as
        // well; otherwise the next click would offer to deselect rows that are not selected.
        m_chkAlleStorno->setChecked(false);
        m_chkAlleStorno->setText(QStringLiteral("Alle auswählen"));
        // The option above the list decides which group is queried, the terminated members or the
        // cancelled ones.
        listeZeigen(m_stornoModell, stornomitglieder(a, m_optGekuendigt->isChecked(), &fehler), false);
        break;
    case Ausweise:
        m_chkAlleAusweise->setChecked(false);
        m_chkAlleAusweise->setText(QStringLiteral("Alle auswählen"));
        listeZeigen(m_ausweisModell, ausweismitglieder(a, &fehler), true);
        break;
    case Entwicklung: {
        // Example for the rule below: "Von" 01.03.2024 and "Bis" 31.03.2024 lie too close
        // together, since 01.03.2024 plus 11 months is after "Bis". The start then moves to
        // 31.03.2024 less 11 months, which is 30.04.2023, and April to March makes twelve months.
        // "Von" 01.01.2023 would be kept. A missing "Von" is treated like one that is too late.
        const QDate bis = a.bis.isValid() ? a.bis : QDate::currentDate();
        // Ein Zeitraum unter einem Jahr zeigt die zwölf Monate bis "Bis": eine Entwicklung braucht Verlauf.
        const QDate von = a.von.isValid() && a.von.addMonths(11) <= bis ? a.von : bis.addMonths(-11);
        const QList<Mitgliedermonat> monate = mitgliederentwicklung(a.FirmenID, von, bis, &fehler);
        QStringList kategorien;
        // The three series and the categories grow together, one entry per month, because
        // Diagrammansicht matches them by index.
        Diagrammreihe zu { QStringLiteral("Zugänge") }, ab { QStringLiteral("Abgänge") }, bestand { QStringLiteral("Bestand") };
        for (const Mitgliedermonat& m : monate) {
            // Two digits each for month and year: March 2024 becomes 03/24, which keeps the labels
            // narrow.
            kategorien.append(QStringLiteral("%1/%2").arg(m.Monat, 2, 10, QLatin1Char('0')).arg(m.Jahr % 100, 2, 10, QLatin1Char('0')));
            zu.werte.append(double(m.zugaenge));
            zu.texte.append(QString::number(m.zugaenge));
            ab.werte.append(double(m.abgaenge));
            ab.texte.append(QString::number(m.abgaenge));
            bestand.werte.append(double(m.bestand));
            bestand.texte.append(QString::number(m.bestand));
        }
        // Names the period actually used, which can differ from the date fields after the
        // adjustment above.
        m_diaEntwicklung->setTitel(QStringLiteral("Mitgliederentwicklung %1 bis %2").arg(datumAlsText(von), datumAlsText(bis)));
        m_diaEntwicklung->setArt(Diagrammansicht::Art::Linie);
        m_diaEntwicklung->setDaten(kategorien, { zu, ab, bestand });
        break;
    }
    case Alter: {
        // Ages need a single reference day, so "Von" is not used here; without "Bis" it is today.
        const QDate stichtag = a.bis.isValid() ? a.bis : QDate::currentDate();
        QStringList kategorien;
        Diagrammreihe m { QStringLiteral("männlich") }, w { QStringLiteral("weiblich") }, d { QStringLiteral("divers") },
            o { QStringLiteral("ohne Angabe") };
        for (const Altersgruppe& g : altersstruktur(a.FirmenID, stichtag, &fehler)) {
            kategorien.append(g.bezeichnung);
            // The pairs hold pointers, so the values go into the four series themselves and not
            // into copies. Each age group adds one value to every series, even a zero, and so
            // keeps them level with the categories.
            for (auto [reihe, wert] : { std::pair { &m, g.maennlich }, { &w, g.weiblich }, { &d, g.divers }, { &o, g.ohneAngabe } }) {
                reihe->werte.append(double(wert));
                reihe->texte.append(QString::number(wert));
            }
        }
        m_diaAlter->setTitel(QStringLiteral("Altersstruktur am %1").arg(datumAlsText(stichtag)));
        // Stacked, so the full height of a bar is the size of the age group and its parts show the
        // split.
        m_diaAlter->setArt(Diagrammansicht::Art::GestapelteBalken);
        m_diaAlter->setDaten(kategorien, { m, w, d, o });
        break;
    }
    case Einzuege: {
        // Same period rule as for the development of members: at least the twelve months up to
        // "Bis", which is today if the field is empty.
        const QDate bis = a.bis.isValid() ? a.bis : QDate::currentDate();
        const QDate von = a.von.isValid() && a.von.addMonths(11) <= bis ? a.von : bis.addMonths(-11);
        QStringList kategorien;
        // Die Quote je Lauf als Linie: ein Anstieg der Rücklastschriften fällt so auf.
        Diagrammreihe quote { QStringLiteral("Rücklastschriftquote (%)") };
        for (const Laufqualitaet& l : einzugsqualitaet(a.FirmenID, von, bis, &fehler)) {
            kategorien.append(l.Ausfuehrung.toString(QStringLiteral("MM/yy")));
            // The rate comes in hundredths of a percent, so 1234 is drawn as 12.34.
            quote.werte.append(double(l.quoteHundertstelProzent()) / 100.0);
            // This long text appears in the tooltip and in the table. It gives the run, its date,
            // the exact rate and the amounts behind it, which the line alone cannot show.
            quote.texte.append(QStringLiteral("Lauf %1 vom %2: %3 % (%4 von %5 zurückgebucht, %6 Positionen)")
                                   .arg(l.SepaIndex)
                                   .arg(datumAlsText(l.Ausfuehrung))
                                   .arg(Anteil { l.quoteHundertstelProzent() }.deutsch())
                                   .arg(statistikBetrag(l.zurueckBetrag), statistikBetrag(l.eingezogen))
                                   .arg(l.zurueckgebucht));
        }
        m_diaEinzuege->setTitel(QStringLiteral("Rücklastschriften je Lauf %1 bis %2").arg(datumAlsText(von), datumAlsText(bis)));
        m_diaEinzuege->setArt(Diagrammansicht::Art::Linie);
        m_diaEinzuege->setDaten(kategorien, { quote });
        break;
    }
    default:
        break;
    }
    // Reached from every case, so a failed query is logged here whichever tab it came from, and
    // the wait cursor is removed afterwards in any event.
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"), QStringLiteral("DatenAnzeigen"));
    QApplication::restoreOverrideCursor();
}

// Collects the member numbers of the ticked rows in list order, read back from the text of column
// 0. The result is empty if nothing is ticked; the buttons take their enabled state from that.
QList<qint64> frmMitgliederStatistik::angekreuzte(const Listenmodell* modell) const
{
    QList<qint64> ids;
    for (int z = 0; z < modell->rowCount(); ++z)
        if (modell->angekreuzt(z))
            ids.append(modell->text(z, 0).toLongLong());
    return ids;
}

void frmMitgliederStatistik::alleAuswaehlen(Listenmodell* modell, QCheckBox* kaestchen)
{
    const bool an = kaestchen->isChecked();
    // The tick sits in column 0 of each row. Setting it through setData() takes the same way as a
    // tick by hand, so the action button can follow through dataChanged.
    for (int z = 0; z < modell->rowCount(); ++z)
        modell->setData(modell->index(z, 0), an ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // The caption names what the next click will do, not the present state.
    kaestchen->setText(an ? QStringLiteral("Alle abwählen") : QStringLiteral("Alle auswählen"));
}

void frmMitgliederStatistik::loeschen()
{
    // Taken once before the question, so the number confirmed by the user and the members handed
    // over for deletion are the same.
    const QList<qint64> ids = angekreuzte(m_stornoModell);
    if (ids.isEmpty())
        return;
    if (!frage(QStringLiteral("Sollen die %1 ausgewählten Mitglieder gelöscht werden?\n"
                              "Mitglieder mit Einzügen der letzten %2 Jahre bleiben für die Aufbewahrung ohne Namen, "
                              "Anschrift und Bankverbindung stehen.")
                   .arg(ids.size())
                   .arg(AufbewahrungJahre),
            true, Symbol::Frage, this))
        return;
    // The current date goes in as an argument. The result counts deleted and anonymised members
    // separately, as those still within the retention period are kept without their personal data.
    const Bereinigungsergebnis r = gekuendigteLoeschen(m_cmbMandant->wert().toLongLong(), ids, QDate::currentDate());
    if (r.fehler.istFehler()) {
        fehlerProtokollieren(r.fehler, QStringLiteral("Fehler beim Löschen der Mitglieder"), QStringLiteral("MitgliederLoeschen"));
        meldung(QStringLiteral("Es wurde kein Mitglied gelöscht.\n") + r.fehler.text, Symbol::Warnung, this);
        // No reload after an error: the list and its ticks stay, so the user can try again without
        // selecting everything anew.
        return;
    }
    meldung(QStringLiteral("%1 Mitglieder gelöscht, %2 anonymisiert (Aufbewahrungsfrist).").arg(r.geloescht).arg(r.anonymisiert),
        Symbol::Information, this);
    // Fetches the list again, so that it matches the database after the deletion and the delete
    // button is disabled until new ticks are set.
    StatistikAnzeigen();
}

// Same course as loeschen(): collect the ticked rows, ask, change, then reload only after success.
// After an error the selection is kept.
void frmMitgliederStatistik::verlaengern()
{
    const QList<qint64> ids = angekreuzte(m_ausweisModell);
    if (ids.isEmpty())
        return;
    if (!frage(QStringLiteral("Sollen die Ausweise der %1 ausgewählten Mitglieder um ein Jahr verlängert werden?").arg(ids.size()),
            false, Symbol::Frage, this))
        return;
    const Verlaengerungsergebnis r = ausweiseVerlaengern(m_cmbMandant->wert().toLongLong(), ids);
    if (r.fehler.istFehler()) {
        fehlerProtokollieren(r.fehler, QStringLiteral("Fehler beim ändern des Ausweises"),
            QStringLiteral("modFunktion.MitgliedAusweisGueltigBis"));
        meldung(QStringLiteral("Es wurde kein Ausweis verlängert.\n") + r.fehler.text, Symbol::Warnung, this);
        return;
    }
    meldung(QStringLiteral("Ausweis wurde verlängert"), Symbol::Information, this);
    // Shows the new end dates and drops the ticks, so a second click does not extend the same
    // cards by another year.
    StatistikAnzeigen();
}

// Turns the current filter into a report request and opens the preview; it runs no query for the
// figures itself.
void frmMitgliederStatistik::ausfuehren()
{
    const Statistikauswahl a = auswahl();
    Berichtsanfrage anfrage;
    // Goes by the position in the function box: 1 is the member selection, 2 the staff statistics,
    // 3 the cancellations. Position 0 and any index outside the list give no report name, and the
    // method ends without a preview.
    static const QStringList berichte { QString(), QStringLiteral("rptMitgliederAuswahl"),
        QStringLiteral("rptMitgliederStatistik"), QStringLiteral("rptMitgliederAuswahlStornos") };
    anfrage.Bericht = berichte.value(m_cmbFunktion->currentIndex());
    if (anfrage.Bericht.isEmpty())
        return;
    anfrage.FirmenID = a.FirmenID;
    // The request has no optional number, so "no staff chosen" is passed as 0.
    anfrage.PersonalID = a.PersonalID.value_or(0);
    anfrage.DatumVon = a.von;
    anfrage.DatumBis = a.bis;
    // Year and month come from "Von" alone: 15.03.2024 gives 2024 and 3, whatever "Bis" says.
    // Without a valid "Von" they are -1 and 100, values that no real date has.
    anfrage.Jahr = a.von.isValid() ? a.von.year() : -1;
    anfrage.Monat = a.von.isValid() ? a.von.month() : 100;
    anfrage.BesitzerJN = a.vertraege == Statistikauswahl::Vertraege::Ja ? QStringLiteral("J")
        : a.vertraege == Statistikauswahl::Vertraege::Nein             ? QStringLiteral("N")
                                                                       : QStringLiteral("%");
    // Passes the label texts as they stand, so the report shows the same figures as the window.
    // The labels are filled by the overview and payment run tabs only and keep the figures of the
    // last such load while another tab is open. The values are matched by position, so their order
    // must follow the fields of statistik.
    anfrage.statistik = { m_lblGesamt->text(), m_lblGueltig->text(), m_lblStorniert->text(), m_lblJaehrlich->text(),
        m_lblVierteljaehrlich->text(), m_lblHalbjaehrlich->text(), m_lblMonatlich->text() };
    BerichtVorschauDrucken(anfrage, this);
}
