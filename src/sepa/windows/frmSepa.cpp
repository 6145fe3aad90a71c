/*
 * Dialog that collects the details of a SEPA file and has it written, for three kinds of run:
 * collecting contributions, entries from the booking list, and writing the file of an existing run
 * again. Each static entry creates the window, lets a preparing method set m_lauf and fill the
 * fields, and only then runs it modally. erstellen checks the mandatory fields and branches by
 * m_lauf to the method that builds the order and reports the result. The lists depend on one
 * another: the kind of file fills the pain versions, the version fills the direct debit types, and
 * the type sets the execution date. Code that fills fields has to follow this order, because each
 * step overwrites the ones after it.
 */
#include "frmSepa.h"

#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "Einzugslauf.h"
#include "Fensterhilfen.h"
#include "Fortschrittsbalken.h"
#include "Laufneuerstellung.h"
#include "Meldungsbox.h"
#include "PainVersion.h"
#include "SepaCodeliste.h"
#include "SepaListen.h"
#include "SepaTermin.h"
#include "Sitzung.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

/// Was die Meldung nach einem Testlauf anhängt.
const QString TestlaufHinweis = QStringLiteral(
    "\n\nTestlauf: die Datei ist nur zur Probe und nicht für die Bank bestimmt; die Daten sind unverändert.");

// The object name makes the widget addressable through findChild and style sheets, as in option
// below.
QComboBox* auswahl(const QString& name, QWidget* eltern)
{
    auto* liste = new QComboBox(eltern);
    liste->setObjectName(name);
    return liste;
}

QRadioButton* option(const QString& name, const QString& text, QWidget* eltern)
{
    auto* o = new QRadioButton(text, eltern);
    o->setObjectName(name);
    return o;
}

} // namespace

// Builds the window in the state common to all three kinds of run. What differs between them,
// including which fields are locked, is left to the preparing methods.
frmSepa::frmSepa(QWidget* eltern)
    : QDialog(eltern)
    , m_optLastschrift(option(QStringLiteral("optLastschrift"), QStringLiteral("SEPA Lastschrift"), this))
    , m_optUeberweisung(option(QStringLiteral("optUeberweisung"), QStringLiteral("SEPA Überweisung"), this))
    , m_chkTestlauf(kaestchen(QStringLiteral("chkTestlauf"), QStringLiteral("Testlauf durchführen"), this))
    , m_txtOrdner(textfeld(QStringLiteral("txtOrdner"), this))
    , m_cmdOrdner(knopf(QStringLiteral("cmdOrdner"), QStringLiteral("..."), this))
    , m_txtZahlungsanweisender(textfeld(QStringLiteral("txtZahlungsanweisender"), this))
    , m_txtKontoinhaber(textfeld(QStringLiteral("txtKontoinhaber"), this))
    , m_txtIBAN(textfeld(QStringLiteral("txtIBAN"), this))
    , m_txtBIC(textfeld(QStringLiteral("txtBIC"), this))
    , m_txtSammlerreferenz(textfeld(QStringLiteral("txtSammlerreferenz"), this))
    , m_txtAusfuehrungstermin(textfeld(QStringLiteral("txtAusfuehrungstermin"), this))
    , m_txtGlaeubigerId(textfeld(QStringLiteral("txtGlaeubigerId"), this))
    , m_txtBankname(textfeld(QStringLiteral("txtBankname"), this))
    , m_cmbLastschriftart(auswahl(QStringLiteral("cmbLastschriftart"), this))
    , m_cmbSeqTyp(auswahl(QStringLiteral("cmbSeqTyp"), this))
    , m_cmbPain(auswahl(QStringLiteral("cmbPain"), this))
    , m_cmdErstellen(knopf(QStringLiteral("cmdErstellen"), QStringLiteral("SEPA Datei erstellen"), this))
    , m_fortschritt(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("SEPA-Datei erstellen"));
    setModal(true);
    m_chkTestlauf->setToolTip(QStringLiteral("Schreiben der Datei, ohne Änderungen an den Daten"));
    m_txtAusfuehrungstermin->setMaxLength(10);
    datumsbreite(m_txtAusfuehrungstermin);
    // Kein vorgewählter Knopf: Enter in einem Feld öffnete sonst die Ordnerwahl, und einen Lauf über
    // Geld startet nur ein Klick auf "SEPA Datei erstellen", nie eine Taste beim Tippen.
    m_cmdOrdner->setAutoDefault(false);
    m_cmdErstellen->setAutoDefault(false);
    m_fortschritt->setObjectName(QStringLiteral("pbFortschritt"));
    m_fortschritt->setTextVisible(false);

    auto* art = new QGroupBox(QStringLiteral("Art der Datei"), this);
    auto* artZeile = new QHBoxLayout(art);
    artZeile->addWidget(m_optLastschrift);
    artZeile->addWidget(m_optUeberweisung);
    artZeile->addWidget(m_chkTestlauf);
    // Der Einzugslauf zieht Beiträge ein: eine Überweisungsdatei gibt es nur aus der Buchungsliste.
    m_optLastschrift->setChecked(true);
    // buchungVorbereiten enables this button again for entries from the booking list.
    m_optUeberweisung->setEnabled(false);

    auto* ordnerZeile = new QHBoxLayout;
    ordnerZeile->addWidget(m_txtOrdner, 1);
    ordnerZeile->addWidget(m_cmdOrdner);

    auto* angaben = new QGroupBox(QStringLiteral("SEPA-Angaben"), this);
    auto* form = new QFormLayout(angaben);
    form->addRow(QStringLiteral("Erstellungslaufwerk"), ordnerZeile);
    form->addRow(QStringLiteral("Zahlungsanweisender"), m_txtZahlungsanweisender);
    form->addRow(QStringLiteral("Kontoinhaber"), m_txtKontoinhaber);
    form->addRow(QStringLiteral("IBAN"), m_txtIBAN);
    form->addRow(QStringLiteral("BIC"), m_txtBIC);
    form->addRow(QStringLiteral("Sammler-Referenz"), m_txtSammlerreferenz);
    form->addRow(QStringLiteral("Ausführungstermin"), m_txtAusfuehrungstermin);
    form->addRow(QStringLiteral("SEPA-Gläubiger Ident.-Nr"), m_txtGlaeubigerId);
    form->addRow(QStringLiteral("Bankname"), m_txtBankname);
    form->addRow(QStringLiteral("Pain-Einstellung"), m_cmbPain);
    form->addRow(QStringLiteral("Lastschriftenart"), m_cmbLastschriftart);
    form->addRow(QStringLiteral("Type"), m_cmbSeqTyp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(art);
    layout->addWidget(angaben);
    layout->addWidget(m_fortschritt);
    layout->addWidget(m_cmdErstellen, 0, Qt::AlignRight);

    // One connection covers both buttons: they share the group box and exclude each other, so a
    // change to either side toggles this one.
    connect(m_optUeberweisung, &QRadioButton::toggled, this, &frmSepa::artGewaehlt);
    connect(m_cmbPain, &QComboBox::currentIndexChanged, this, &frmSepa::painGewaehlt);
    connect(m_cmbLastschriftart, &QComboBox::currentIndexChanged, this, &frmSepa::lastschriftartGewaehlt);
    connect(m_cmdOrdner, &QPushButton::clicked, this, &frmSepa::ordnerWaehlen);
    // textChanged also fires for text set by ordnerWaehlen, so a chosen folder enables the button
    // just like a typed one. A folder of blanks counts as empty.
    connect(m_txtOrdner, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_cmdErstellen->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_cmdErstellen, &QPushButton::clicked, this, &frmSepa::erstellen);

    // The folder field starts empty without ever sending textChanged, so the button needs its
    // first state by hand.
    m_cmdErstellen->setEnabled(false);
    codelisteFuellen(*m_cmbSeqTyp, SeqTypListeFuellen());
    // Starts the whole chain once: pain versions, direct debit types and execution date are filled
    // from here.
    artGewaehlt();
}

// Everything except the bank name is trimmed here. laufangabenAusFeldern takes the fields as they
// stand, so blanks around an IBAN or BIC would otherwise travel on into the order.
void frmSepa::eigenesKontoSetzen(const QString& name, const QString& inhaber, const EigenesKonto& konto)
{
    m_txtZahlungsanweisender->setText(name.trimmed());
    m_txtKontoinhaber->setText(inhaber.trimmed());
    m_txtIBAN->setText(konto.IBAN.trimmed());
    m_txtBIC->setText(konto.BIC.trimmed());
    m_txtGlaeubigerId->setText(konto.SEPAID.trimmed());
    m_txtBankname->setText(konto.Bankname);
}

// exec returns only when the window closes. The preparation has to come first, because erstellen
// picks its branch by m_lauf.
bool frmSepa::Aufruf(const Einzugsuebergabe& uebergabe, QWidget* eltern)
{
    frmSepa fenster(eltern);
    fenster.einzugVorbereiten(uebergabe);
    fenster.exec();
    return fenster.SepaDateiErstellt();
}

void frmSepa::einzugVorbereiten(const Einzugsuebergabe& uebergabe)
{
    m_lauf = Lauf::Einzug;
    m_uebergabe = uebergabe;
    m_erstellt = false;
    // The braces fill EigenesKonto by position: IBAN, BIC, creditor identifier, bank name.
    eigenesKontoSetzen(uebergabe.Name, uebergabe.Kontoinhaber,
        { uebergabe.IBAN, uebergabe.BIC, uebergabe.SEPAID, uebergabe.Bankname });
    // Only a suggestion: this field is not among those locked below.
    m_txtSammlerreferenz->setText(QStringLiteral("ID-0001"));
    lastschriftartGewaehlt();

    // Jede Lastschrift steht unter dem Sequenztyp ihres Mandats, je Typ in einer eigenen Datei:
    // die Auswahl zeigt den gewählten Typ der Liste oder, ohne Wahl, dass er aus dem Mandat kommt.
    const QString typ = uebergabe.auswahl.SepaType;
    // An empty type and "*" both mean that no single type was chosen. "FRST" selects its row in
    // the list, "*" leads to the additional row for the mandate.
    const bool fest = !typ.isEmpty() && typ != QStringLiteral("*");
    if (fest)
        codeWaehlen(*m_cmbSeqTyp, typ);
    else {
        // The additional row carries an empty code, so the order later gets an empty SeqTp.
        // Inserting it above the current row moves the selection down to row 1, hence the explicit
        // choice of row 0.
        m_cmbSeqTyp->insertItem(0, QStringLiteral("je Lastschrift aus dem Mandat"), QString());
        m_cmbSeqTyp->setCurrentIndex(0);
    }
    m_cmbSeqTyp->setToolTip(QStringLiteral("Der Sequenztyp folgt aus dem Mandat jedes Mitglieds (erste Lastschrift "
                                           "FRST, danach RCUR; OOFF, FNAL); je Typ entsteht eine eigene Datei."));
    // The type is shown but not open to choice. artGewaehlt respects this lock by enabling the
    // list only for manual runs.
    EingabenSperren(true, { m_cmbSeqTyp });
    EingabenSperren(
        true, { m_txtZahlungsanweisender, m_txtKontoinhaber, m_txtIBAN, m_txtBIC, m_txtGlaeubigerId, m_txtBankname });
}

// Returns two facts because they can differ: a run may be stored although its file could not be
// written, giving true and false. From this the caller can tell that the entries were already
// processed.
frmSepa::Buchungslauf frmSepa::AufrufAusBuchung(const Buchungsuebergabe& uebergabe, QWidget* eltern)
{
    frmSepa fenster(eltern);
    fenster.buchungVorbereiten(uebergabe);
    fenster.exec();
    return { fenster.m_laufGespeichert, fenster.SepaDateiErstellt() };
}

void frmSepa::buchungVorbereiten(const Buchungsuebergabe& uebergabe)
{
    m_lauf = Lauf::Manuell;
    m_buchungen = uebergabe;
    m_erstellt = false;
    m_laufGespeichert = false;
    // The booking list supplies one name, which serves as both ordering party and account holder.
    eigenesKontoSetzen(
        uebergabe.Name, uebergabe.Name, { uebergabe.IBAN, uebergabe.BIC, uebergabe.SEPAID, uebergabe.Bankname });
    // The reference is a mandatory field in erstellen; the substitute keeps an empty one from
    // blocking the run.
    m_txtSammlerreferenz->setText(
        uebergabe.ReferenzID.isEmpty() ? QStringLiteral("NOTPROVIDED") : uebergabe.ReferenzID);

    // Aus der Buchungsliste gibt es beides: Beträge einziehen oder auszahlen.
    m_optUeberweisung->setEnabled(true);
    // sArt gives the preset and Art overrides it when it holds a known code: sArt 1 with "DD"
    // becomes a direct debit, sArt 0 with "TRF" a transfer. With any other Art, sArt decides.
    bool ueberweisung = uebergabe.sArt == 1;
    if (uebergabe.Art == QLatin1String("DD"))
        ueberweisung = false;
    else if (uebergabe.Art == QLatin1String("TRF"))
        ueberweisung = true;
    (ueberweisung ? m_optUeberweisung : m_optLastschrift)->setChecked(true);
    // Called explicitly because toggled stays silent when direct debit was already selected. It
    // also has to run before the codes are chosen below, since it refills the direct debit types
    // and would discard the choice.
    artGewaehlt();

    // An empty code selects the first row. A code missing from the list changes nothing in
    // codeWaehlen, so the first row chosen during filling remains there too.
    for (auto [liste, code] :
        { std::pair { m_cmbLastschriftart, uebergabe.LastCode }, std::pair { m_cmbSeqTyp, uebergabe.LastType } }) {
        if (code.isEmpty())
            liste->setCurrentIndex(0);
        else
            codeWaehlen(*liste, code);
    }
    // Set after the loop, because choosing a direct debit type writes its own date into this
    // field. Six days after a Monday is a Sunday, which is why the result goes through
    // WochenendeUeberspringen.
    m_txtAusfuehrungstermin->setText(datumAlsText(WochenendeUeberspringen(QDate::currentDate().addDays(6))));
    // Unlike in einzugVorbereiten, the creditor identifier stays open, so that one missing from
    // the booking data can be entered; a direct debit demands it.
    EingabenSperren(true, { m_txtZahlungsanweisender, m_txtKontoinhaber, m_txtIBAN, m_txtBIC, m_txtBankname });
}

SepaArt frmSepa::gewaehlteArt() const
{
    return m_optUeberweisung->isChecked() ? SepaArt::Ueberweisung : SepaArt::Lastschrift;
}

void frmSepa::artGewaehlt()
{
    const SepaArt art = gewaehlteArt();
    {
        // Die heutige Version steht vorn und ist vorgewählt; painGewaehlt füllt danach die Lastschriftarten.
        const QSignalBlocker still(m_cmbPain);
        // Without the blocker, clear() would already trigger painGewaehlt, with no version
        // selected, and the first new entry would trigger it again.
        m_cmbPain->clear();
        for (const QString& version : PainListeFuellen(art))
            m_cmbPain->addItem(PainBezeichnung(version), version);
        m_cmbPain->setCurrentIndex(0);
    }
    // The blocked list reported nothing, so the next link of the chain is called by hand.
    painGewaehlt();
    // Lastschriftart und Sequenztyp gibt es in einer Überweisung nicht.
    const bool lastschrift = art == SepaArt::Lastschrift;
    m_cmbLastschriftart->setEnabled(lastschrift);
    // In the other two kinds of run the sequence type is locked, and enabling it here would undo
    // that lock.
    if (m_lauf == Lauf::Manuell)
        m_cmbSeqTyp->setEnabled(lastschrift);
}

// codelisteFuellen selects the first type and reports it, which leads on to
// lastschriftartGewaehlt. Changing the version therefore discards both the chosen type and a date
// typed by hand. If the version has no types, nothing is reported and the date stays.
void frmSepa::painGewaehlt()
{
    codelisteFuellen(*m_cmbLastschriftart, LastschriftartListeFuellen(m_cmbPain->currentData().toString()));
}

// Replaces the date with the one Ausfuehrungstermin gives for this type, counted from today.
// Without a selected type the field keeps its content.
void frmSepa::lastschriftartGewaehlt()
{
    const QString code = gewaehlterCode(*m_cmbLastschriftart);
    if (!code.isEmpty())
        m_txtAusfuehrungstermin->setText(datumAlsText(Ausfuehrungstermin(code, QDate::currentDate())));
}

void frmSepa::ordnerWaehlen()
{
    const QString ordner = Ordnerauswahl(this, QStringLiteral("Erstellungslaufwerk"));
    // An empty result leaves the folder entered so far in place.
    if (!ordner.isEmpty())
        m_txtOrdner->setText(ordner);
}

void frmSepa::erstellen()
{
    QList<QWidget*> pflicht { m_txtOrdner, m_txtZahlungsanweisender, m_txtKontoinhaber, m_txtIBAN, m_txtBIC,
        m_txtSammlerreferenz, m_txtAusfuehrungstermin };
    // Eine Überweisung braucht keine Gläubiger-Identifikationsnummer.
    if (gewaehlteArt() == SepaArt::Lastschrift)
        pflicht.append(m_txtGlaeubigerId);
    // The check returns true when the run must not start.
    if (PflichtfelderPruefen(pflicht))
        return;
    bool erfolgreich = false;
    switch (m_lauf) {
    case Lauf::Einzug:
        erfolgreich = einzugslaufErstellen();
        break;
    case Lauf::Manuell:
        erfolgreich = manuellerLaufErstellen();
        break;
    case Lauf::Neuerstellung:
        erfolgreich = laufdateiNeuErstellen();
        break;
    }
    // Only success closes the window here. After a failure it stays open for corrections, unless
    // laufGescheitert has already closed it because the run is stored.
    m_erstellt = erfolgreich;
    if (erfolgreich)
        accept();
}

// Gathers what the collection run and the manual run have in common. The date is the only input
// checked here; without a valid one the user gets a message, the focus goes to the field, and the
// empty result makes the caller stop before anything is written.
std::optional<SepaLaufangaben> frmSepa::laufangabenAusFeldern()
{
    const std::optional<QDate> termin = datumAusEingabe(m_txtAusfuehrungstermin->text());
    if (!termin || !termin->isValid()) {
        meldung(QStringLiteral("Der Ausführungstermin \"%1\" ist kein gültiges Datum.")
                    .arg(m_txtAusfuehrungstermin->text()),
            Symbol::Fehler, this);
        m_txtAusfuehrungstermin->setFocus();
        return std::nullopt;
    }
    SepaLaufangaben a;
    // The data of the row holds the version itself; the visible text is only its label from
    // PainBezeichnung.
    a.painVersion = m_cmbPain->currentData().toString();
    a.Lastschriftart = gewaehlterCode(*m_cmbLastschriftart);
    // Empty for a collection without a fixed type: the row "je Lastschrift aus dem Mandat" has no
    // code.
    a.SeqTp = gewaehlterCode(*m_cmbSeqTyp);
    a.Zahlungsanweisender = m_txtZahlungsanweisender->text();
    a.Kontoinhaber = m_txtKontoinhaber->text();
    a.IBAN = m_txtIBAN->text();
    a.BIC = m_txtBIC->text();
    a.Bankname = m_txtBankname->text();
    a.GlaeubigerId = m_txtGlaeubigerId->text();
    a.Sammlerreferenz = m_txtSammlerreferenz->text();
    a.Ausfuehrungstermin = *termin;
    a.ordner = m_txtOrdner->text();
    a.testlauf = m_chkTestlauf->isChecked();
    a.anwender = sitzung().Anwender;
    // The time of the click counts, not the time the window was opened.
    a.zeitpunkt = QDateTime::currentDateTime();
    return a;
}

// Returns false on both paths, so callers can pass it straight on as their own result. What
// matters is whether the run is stored: if so, the window closes; if not, it stays open for
// another attempt.
bool frmSepa::laufGescheitert(const QString& fehler, bool laufGespeichert)
{
    if (laufGespeichert) {
        // Der Lauf ist festgeschrieben, nur seine Datei fehlt: Meldung 123 ("Die Daten wurden
        // nicht verändert") wäre falsch, und ein zweiter Versuch liefe ein zweites Mal.
        meldung(fehler, Symbol::Fehler, this);
        reject();
        return false;
    }
    katalogmeldung(123, Symbol::Information, QStringLiteral("\n\n") + fehler, this);
    return false;
}

bool frmSepa::manuellerLaufErstellen()
{
    const std::optional<SepaLaufangaben> angaben = laufangabenAusFeldern();
    if (!angaben)
        return false;
    ManuellerAuftrag auftrag;
    // Copies the common part into the base of the order; the fields that only the manual order has
    // are filled afterwards.
    static_cast<SepaLaufangaben&>(auftrag) = *angaben;
    auftrag.art = gewaehlteArt();
    auftrag.FirmenID = m_buchungen.FirmenID;
    auftrag.positionen = m_buchungen.positionen;
    auftrag.Programmversion = sitzung().Version;

    // Qt stacks override cursors, so each one set needs its restore. It comes before the messages,
    // which would otherwise appear with the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ManuellesErgebnis ergebnis = ManuellerLaufErstellen(auftrag, fortschrittsbalken(m_fortschritt));
    QApplication::restoreOverrideCursor();
    // Noted before success is checked: AufrufAusBuchung has to report a stored run even when its
    // file failed.
    m_laufGespeichert = ergebnis.laufGespeichert;
    if (!ergebnis.erfolgreich())
        return laufGescheitert(ergebnis.fehler, ergebnis.laufGespeichert);
    // Eine Probe nennt ihre Datei: sie liegt neben der für die Bank, nicht an ihrem Platz.
    katalogmeldung(122, Symbol::Information,
        auftrag.testlauf ? auftrag.ordner + u'\n' + QFileInfo(ergebnis.pfad).fileName() + TestlaufHinweis
                         : auftrag.ordner,
        this);
    return true;
}

bool frmSepa::einzugslaufErstellen()
{
    const std::optional<SepaLaufangaben> angaben = laufangabenAusFeldern();
    if (!angaben)
        return false;
    Einzugsauftrag auftrag;
    static_cast<SepaLaufangaben&>(auftrag) = *angaben;
    // Selection and ticked contributions come from the calling window; this dialog offers no way
    // to change them.
    auftrag.auswahl = m_uebergabe.auswahl;
    auftrag.angekreuzt = m_uebergabe.angekreuzt;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Einzugsergebnis ergebnis = EinzugslaufErstellen(auftrag, fortschrittsbalken(m_fortschritt));
    QApplication::restoreOverrideCursor();
    // Shown whether or not the new run succeeded.
    if (!ergebnis.fruehereLaeufe.isEmpty())
        meldung(ergebnis.fruehereLaeufe, Symbol::Information, this);

    if (!ergebnis.erfolgreich()) {
        // Message 114 has its own text and may be followed by the hint from austrittsHinweis;
        // message 123 then follows separately. This holds only while nothing is stored. A stored
        // run takes the path through laufGescheitert, which closes the window.
        if (ergebnis.meldung == 114 && !ergebnis.laufGespeichert) {
            const QString hinweis = ergebnis.austrittsHinweis(auftrag.testlauf);
            katalogmeldung(114, Symbol::Fehler, hinweis.isEmpty() ? QString() : QStringLiteral("\n\n") + hinweis, this);
            katalogmeldung(123, Symbol::Information, QString(), this);
            return false;
        }
        return laufGescheitert(ergebnis.fehler, ergebnis.laufGespeichert);
    }
    QString anhang = auftrag.ordner;
    // A single file of a real run needs only the folder. With FRST and RCUR there are two files,
    // and each gets a line with its type and name. A test run lists even a single file, so that it
    // can be recognised as a trial.
    if (ergebnis.dateien.size() > 1 || ergebnis.testlauf) {
        QStringList zeilen;
        for (const auto& [typ, pfad] : ergebnis.dateien)
            zeilen.append(QStringLiteral("%1: %2").arg(typ, QFileInfo(pfad).fileName()));
        anhang += u'\n' + zeilen.join(u'\n');
    }
    if (!ergebnis.gesichert.isEmpty())
        anhang += QStringLiteral("\n\n") + ergebnis.gesichert.join(u'\n');
    if (ergebnis.testlauf)
        anhang += TestlaufHinweis;
    if (ergebnis.ausgelassen > 0)
        anhang += QStringLiteral("\n\n%1 angekreuzte(r) Beitrag/Beiträge war(en) beim Start nicht mehr fällig "
                                 "und wurde(n) nicht eingezogen.")
                      .arg(ergebnis.ausgelassen);
    // The hint belongs to a successful run as well, not only to message 114.
    if (const QString hinweis = ergebnis.austrittsHinweis(auftrag.testlauf); !hinweis.isEmpty())
        anhang += QStringLiteral("\n\n") + hinweis;
    katalogmeldung(122, Symbol::Information, anhang, this);
    return true;
}

// If the run cannot be read, the window never appears and the result is false, the same as when
// the user closes it without creating a file.
bool frmSepa::AufrufNeuerstellung(qint64 SepaIndex, QWidget* eltern)
{
    frmSepa fenster(eltern);
    if (!fenster.neuerstellungVorbereiten(SepaIndex))
        return false;
    fenster.exec();
    return fenster.SepaDateiErstellt();
}

// Fills the window from the stored run instead of from a handover. Returns false before any field
// is touched if the run could not be read.
bool frmSepa::neuerstellungVorbereiten(qint64 SepaIndex)
{
    DbFehler fehler;
    const std::optional<Laufglaeubiger> lauf = LaufGlaeubigerLesen(SepaIndex, &fehler);
    if (!lauf)
        return false;
    m_lauf = Lauf::Neuerstellung;
    m_neuerstellungsIndex = SepaIndex;
    m_erstellt = false;
    const bool ueberweisung = laufArt(lauf->Art) == SepaArt::Ueberweisung;
    setWindowTitle(QStringLiteral("SEPA-Datei des Laufs %1 erneut erstellen").arg(SepaIndex));
    (ueberweisung ? m_optUeberweisung : m_optLastschrift)->setChecked(true);
    // The signals stay active here, unlike in artGewaehlt: the first version added becomes current
    // and fills the direct debit types through painGewaehlt. The date below relies on that
    // selection.
    m_cmbPain->clear();
    for (const QString& version : PainListeFuellen(laufArt(lauf->Art)))
        m_cmbPain->addItem(PainBezeichnung(version), version);
    m_cmbPain->setCurrentIndex(0);
    // The stored run supplies one name for both fields.
    m_txtZahlungsanweisender->setText(lauf->Kontoinhaber);
    m_txtKontoinhaber->setText(lauf->Kontoinhaber);
    m_txtIBAN->setText(lauf->IBAN);
    m_txtBIC->setText(lauf->BIC);
    m_txtGlaeubigerId->setText(lauf->SEPAID);
    m_txtBankname->setText(lauf->Bankname);
    m_txtSammlerreferenz->setText(QStringLiteral("ID-0001"));
    // Der Termin des Laufs, solange die Bank ihn noch annimmt; sonst der früheste der Lastschriftart.
    const QDate heute = QDate::currentDate();
    // An empty answer from AusfuehrungsterminPruefen means there is no objection to the date. This
    // has to come after filling the lists, because each newly selected direct debit type
    // overwrites the field.
    m_txtAusfuehrungstermin->setText(datumAlsText(AusfuehrungsterminPruefen(lauf->Ausfuehrung, heute).isEmpty()
            ? lauf->Ausfuehrung
            : Ausfuehrungstermin(gewaehlterCode(*m_cmbLastschriftart), heute)));
    codeWaehlen(*m_cmbSeqTyp, QStringLiteral("RCUR"));
    m_cmbSeqTyp->setToolTip(QStringLiteral("Jede Lastschrift behält den Sequenztyp, unter dem der Lauf sie schrieb; "
                                           "RCUR gilt nur für Läufe, die keinen vermerkt haben."));
    // Eine neue Datei ändert keine Daten: einen Testlauf gibt es dafür nicht.
    m_chkTestlauf->setChecked(false);
    // Folder, reference, execution date, pain version and direct debit type remain open. The rest
    // belongs to the stored run.
    EingabenSperren(true,
        { m_chkTestlauf, m_optLastschrift, m_optUeberweisung, m_cmbSeqTyp, m_txtZahlungsanweisender,
            m_txtKontoinhaber, m_txtIBAN, m_txtBIC, m_txtGlaeubigerId, m_txtBankname });
    return true;
}

// Does not use laufangabenAusFeldern, because the order names the stored run by its number.
// Account holder, IBAN, BIC and creditor identifier are not handed over; those fields are only for
// display here.
bool frmSepa::laufdateiNeuErstellen()
{
    const std::optional<QDate> termin = datumAusEingabe(m_txtAusfuehrungstermin->text());
    if (!termin || !termin->isValid()) {
        meldung(QStringLiteral("Der Ausführungstermin \"%1\" ist kein gültiges Datum.")
                    .arg(m_txtAusfuehrungstermin->text()),
            Symbol::Fehler, this);
        m_txtAusfuehrungstermin->setFocus();
        return false;
    }
    Neuerstellungsauftrag auftrag;
    auftrag.SepaIndex = m_neuerstellungsIndex;
    auftrag.ordner = m_txtOrdner->text();
    auftrag.painVersion = m_cmbPain->currentData().toString();
    auftrag.Lastschriftart = gewaehlterCode(*m_cmbLastschriftart);
    auftrag.SeqTp = gewaehlterCode(*m_cmbSeqTyp);
    auftrag.Zahlungsanweisender = m_txtZahlungsanweisender->text();
    auftrag.Sammlerreferenz = m_txtSammlerreferenz->text();
    auftrag.Termin = *termin;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Neuerstellungsergebnis ergebnis = LaufErneutErstellen(auftrag);
    QApplication::restoreOverrideCursor();
    // The window stays open after an error, so that folder or date can be changed and the attempt
    // repeated.
    if (!ergebnis.erfolgreich()) {
        meldung(ergebnis.fehler, Symbol::Fehler, this);
        return false;
    }
    QStringList dateien;
    // A file with a type is listed as its path followed by, for example, "(RCUR)"; without a type
    // the path stands alone.
    for (const auto& [typ, pfad] : ergebnis.dateien)
        dateien.append(typ.isEmpty() ? QDir::toNativeSeparators(pfad)
                                     : QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(pfad), typ));
    const QString gesichert
        = ergebnis.gesichert.isEmpty() ? QString() : QStringLiteral("\n\n") + ergebnis.gesichert.join(u'\n');
    // The date named is the one from the result, not the one typed. The three texts go into one
    // arg call, which replaces them in a single pass; in separate calls, a path containing "%4"
    // would be taken for a placeholder.
    meldung(QStringLiteral("Die SEPA-Datei des Laufs %1 wurde zum %2 erstellt:\n%3%4")
                .arg(m_neuerstellungsIndex)
                .arg(datumAlsText(ergebnis.Termin), dateien.join(u'\n'), gesichert),
        Symbol::Information, this);
    return true;
}
