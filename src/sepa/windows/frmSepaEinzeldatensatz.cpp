/*
 * Shows the stored positions of a SEPA run one at a time and lets the user record a returned
 * debit, its costs and a dunning stage. positionenLaden fills m_positionen and picks the record to
 * show, and datensatzZeigen copies that record into the widgets. On the way back, ausfuehren
 * checks the required fields and calls speichern, which collects the input through eingaben, has
 * it checked, writes it and reads the record back into the list. While datensatzZeigen runs,
 * m_zeigt tells the signal handlers that the program and not the user is changing the fields.
 */
#include "frmSepaEinzeldatensatz.h"

#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Speicherfehler.h"
#include "Statustext.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These texts are both the entries of the function box and the values ausfuehren compares with, so
// box and comparison must go on using the same constants.
const QString EinzelBitteWaehlen = QStringLiteral("Bitte wählen ...");
const QString EinzelBearbeiten = QStringLiteral("Bearbeiten");
const QString EinzelPflichtfelder = QStringLiteral("Zeige Pflichtfelder");
const QString NurZahlen = QStringLiteral("Nur numerische Daten sind zugelassen!");

// Creates a read-only rather than a disabled field, so its text can still be selected and copied.
// ausfuehren also relies on isReadOnly to tell display fields from fields the user can fill in.
QLineEdit* einzelAnzeige(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = textfeld(name, eltern);
    feld->setReadOnly(true);
    return feld;
}

} // namespace

frmSepaEinzeldatensatz::frmSepaEinzeldatensatz(QWidget* eltern)
    : Datensatzfenster(eltern)
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("&Ausführen"), this))
    , m_txtSepaIndex(einzelAnzeige(QStringLiteral("txtSepaIndex"), this))
    , m_txtMitgliederID(textfeld(QStringLiteral("txtMitgliederID"), this))
    , m_txtEmpfaenger(einzelAnzeige(QStringLiteral("txtEmpfaenger"), this))
    , m_txtBLZ(einzelAnzeige(QStringLiteral("txtBLZ"), this))
    , m_txtKonto(einzelAnzeige(QStringLiteral("txtKonto"), this))
    , m_txtBank(einzelAnzeige(QStringLiteral("txtBank"), this))
    , m_txtAusfuehrung(einzelAnzeige(QStringLiteral("txtAusfuehrung"), this))
    , m_txtBetrag(einzelAnzeige(QStringLiteral("txtBetrag"), this))
    , m_txtRueckbuchungsBetrag(textfeld(QStringLiteral("txtRueckbuchungsBetrag"), this))
    , m_txtZusatzBetrag(textfeld(QStringLiteral("txtZusatzBetrag"), this))
    , m_txtVerwendungszweck(einzelAnzeige(QStringLiteral("txtVerwendungszweck"), this))
    , m_txtBIC(einzelAnzeige(QStringLiteral("txtBIC"), this))
    , m_txtIBAN(einzelAnzeige(QStringLiteral("txtIBAN"), this))
    , m_chkRueckbuchung(kaestchen(QStringLiteral("chkRueckbuchung"), QStringLiteral("Rückbelastung durchgeführt"), this))
    , m_chkMahnung(kaestchen(QStringLiteral("chkMahnung"), QStringLiteral("Mahnung erzeugen"), this))
    , m_cmbStufe(new QComboBox(this))
    , m_txtDatumAnlage(einzelAnzeige(QStringLiteral("txtDatumAnlage"), this))
    , m_txtAnwender(einzelAnzeige(QStringLiteral("txtAnwender"), this))
    , m_txtDatumAenderung(einzelAnzeige(QStringLiteral("txtDatumAenderung"), this))
    , m_txtAenderungsAnwender(einzelAnzeige(QStringLiteral("txtAenderungsAnwender"), this))
{
    setObjectName(QStringLiteral("frmSepaEinzeldatensatz"));
    setWindowTitle(QStringLiteral("SEPA-Einzeldatensatz bearbeiten ..."));
    // The window deletes itself when closed, so a pointer returned by Aufruf must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    // The prompt has to stay the first entry: the button logic treats index 0 as "nothing chosen"
    // and only higher indexes as a function.
    m_cmbFunktion->addItems({ EinzelBitteWaehlen, EinzelBearbeiten, EinzelPflichtfelder });
    m_cmbStufe->setObjectName(QStringLiteral("cmbStufe"));
    // datensatzZeigen looks up the stage by its index in the same Mahnstufen() list, so the box
    // must keep the order of that list.
    m_cmbStufe->addItems(Mahnstufen());
    // Starts disabled because the box stands on the prompt and no position has been loaded yet.
    m_cmdAusfuehren->setEnabled(false);

    auto* oben = new QHBoxLayout;
    oben->addWidget(m_cmbFunktion, 1);
    oben->addWidget(m_cmdAusfuehren);

    auto* daten = new QFormLayout;
    daten->addRow(QStringLiteral("SEPA-Index:"), m_txtSepaIndex);
    daten->addRow(QStringLiteral("Mitglieds-ID:"), m_txtMitgliederID);
    daten->addRow(QStringLiteral("Empfänger:"), m_txtEmpfaenger);
    daten->addRow(QStringLiteral("BLZ:"), m_txtBLZ);
    daten->addRow(QStringLiteral("Konto:"), m_txtKonto);
    daten->addRow(QStringLiteral("Bank:"), m_txtBank);
    daten->addRow(QStringLiteral("BIC:"), m_txtBIC);
    daten->addRow(QStringLiteral("IBAN:"), m_txtIBAN);
    daten->addRow(QStringLiteral("Verwendungszweck:"), m_txtVerwendungszweck);
    daten->addRow(QStringLiteral("Ausführung:"), m_txtAusfuehrung);
    daten->addRow(QStringLiteral("Buchungsbetrag:"), m_txtBetrag);

    auto* rueck = new QGroupBox(QStringLiteral("Rückbelastung und Mahnung"), this);
    auto* rForm = new QFormLayout(rueck);
    rForm->addRow(m_chkRueckbuchung);
    rForm->addRow(QStringLiteral("Rückbelastungsbetrag:"), m_txtRueckbuchungsBetrag);
    rForm->addRow(QStringLiteral("Zusatzkosten:"), m_txtZusatzBetrag);
    rForm->addRow(m_chkMahnung);
    rForm->addRow(QStringLiteral("Stufe:"), m_cmbStufe);

    auto* anlage = new QGroupBox(QStringLiteral("Stammdatenanlage"), this);
    auto* aForm = new QFormLayout(anlage);
    aForm->addRow(QStringLiteral("Datum"), m_txtDatumAnlage);
    aForm->addRow(QStringLiteral("Anwender"), m_txtAnwender);
    auto* aenderung = new QGroupBox(QStringLiteral("Stammdatenänderung"), this);
    auto* stempelForm = new QFormLayout(aenderung);
    stempelForm->addRow(QStringLiteral("Datum"), m_txtDatumAenderung);
    stempelForm->addRow(QStringLiteral("Anwender"), m_txtAenderungsAnwender);
    auto* stempel = new QHBoxLayout;
    stempel->addWidget(anlage);
    stempel->addWidget(aenderung);

    auto* navigation = new QHBoxLayout;
    navigationsleisteAnlegen(navigation);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(daten);
    layout->addWidget(rueck);
    layout->addLayout(stempel);
    layout->addLayout(navigation);

    // The button needs both a chosen function and a shown position. datensatzZeigen repeats this
    // test, because moving to another record does not change the index of the box and so sends no
    // signal here.
    connect(m_cmbFunktion, &QComboBox::currentIndexChanged, this,
        [this](int zeile) { m_cmdAusfuehren->setEnabled(zeile > 0 && position() >= 0); });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmSepaEinzeldatensatz::ausfuehren);
    connect(m_chkRueckbuchung, &QCheckBox::toggled, this, &frmSepaEinzeldatensatz::rueckbelastungGeschaltet);
    connect(m_chkMahnung, &QCheckBox::toggled, this, &frmSepaEinzeldatensatz::mahnungGeschaltet);
    connect(m_txtRueckbuchungsBetrag, &QLineEdit::editingFinished, this,
        [this] { betragVerlassen(m_txtRueckbuchungsBetrag); });
    connect(m_txtZusatzBetrag, &QLineEdit::editingFinished, this, [this] { betragVerlassen(m_txtZusatzBetrag); });
    connect(m_txtMitgliederID, &QLineEdit::returnPressed, this, &frmSepaEinzeldatensatz::mitgliedSuchen);
    // Only the fields the user may change in a position are watched. The member number is left out
    // because it serves as a search field; typing in it is not an edit of the record.
    eingabenBeobachten({ m_chkRueckbuchung, m_txtRueckbuchungsBetrag, m_txtZusatzBetrag, m_chkMahnung, m_cmbStufe });
}

// The result of positionenLaden is not evaluated here: if reading fails, the error is logged and
// the window still opens, with whatever positions were returned.
frmSepaEinzeldatensatz* frmSepaEinzeldatensatz::Aufruf(qint64 SepaIndex, qint64 MitgliederID, qint64 Pos)
{
    auto* fenster = new frmSepaEinzeldatensatz;
    fenster->positionenLaden(SepaIndex, MitgliederID, Pos);
    kindfensterZeigen(fenster);
    return fenster;
}

// Loads the list and chooses the record to show. Pos is the value of the position column, not an
// index into the list. With positions 3, 7 and 9 loaded, Pos 7 selects index 1, while Pos -1 or an
// unknown Pos 5 leaves index 0.
bool frmSepaEinzeldatensatz::positionenLaden(qint64 SepaIndex, qint64 MitgliederID, qint64 Pos)
{
    DbFehler fehler;
    m_positionen = SepaPositionenLesen(SepaIndex, MitgliederID, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der SEPA-Positionen"),
            QStringLiteral("SepaEinzeldatensatzAnzeigen"));
    // Für ein Mitglied geöffnet, gibt es kein anderes Mitglied zu suchen; zu blättern nur, wenn
    // der Lauf mehrere Beiträge des Mitglieds eingezogen hat.
    const bool einzeln = MitgliederID != 0;
    // With MitgliederID 0 the navigation buttons are always visible. For one member they appear
    // from two positions on, so a single position shows none.
    for (QAbstractButton* k : navigation())
        k->setVisible(!einzeln || anzahl() > 1);
    m_txtMitgliederID->setReadOnly(einzeln);
    // An empty list gives -1, which the other methods read as "no position shown".
    int zeigen = anzahl() > 0 ? 0 : -1;
    for (int i = 0; Pos >= 0 && i < anzahl(); ++i)
        if (m_positionen.at(i).Pos == Pos)
            zeigen = i;
    positionSetzen(zeigen);
    Statustext(QStringLiteral("SEPA-Einzeldatensatz geladen..."));
    return !fehler.istFehler();
}

qint64 frmSepaEinzeldatensatz::gezeigtePosition() const
{
    return position() >= 0 ? m_positionen.at(position()).Pos : -1;
}

// Without a position a default SepaPosition stands in. Numbers and amounts are then blanked
// through da, because a converted default would appear as a real zero.
void frmSepaEinzeldatensatz::datensatzZeigen()
{
    // setChecked sends toggled at once. Without this flag the handlers would treat loading as user
    // input and could replace the stored amounts and stage with their defaults.
    m_zeigt = true;
    const bool da = position() >= 0;
    const SepaPosition p = da ? m_positionen.at(position()) : SepaPosition();
    m_txtSepaIndex->setText(da ? QString::number(p.SepaIndex) : QString());
    m_txtMitgliederID->setText(da ? QString::number(p.MitgliederID) : QString());
    m_txtEmpfaenger->setText(p.Empfaenger);
    m_txtBLZ->setText(p.blz);
    m_txtKonto->setText(p.Konto);
    m_txtBank->setText(p.bank);
    m_txtBIC->setText(p.BIC);
    m_txtIBAN->setText(p.IBAN);
    m_txtVerwendungszweck->setText(p.Verwendungszweck);
    m_txtAusfuehrung->setText(datumAlsText(p.AusfuehrungDatum));
    m_txtBetrag->setText(da ? p.Betrag.deutsch() : QString());
    m_chkRueckbuchung->setChecked(p.RueckbuchungJN);
    m_chkMahnung->setChecked(p.MahnungJN);
    m_txtRueckbuchungsBetrag->setText(da ? p.RueckbuchungsBetrag.deutsch() : QString());
    m_txtZusatzBetrag->setText(da ? p.ZusatzBetrag.deutsch() : QString());
    // A stored stage that is not in the list gives index -1, so the box shows no selection instead
    // of a wrong stage.
    m_cmbStufe->setCurrentIndex(int(Mahnstufen().indexOf(p.Stufe)));
    m_txtDatumAnlage->setText(zeitpunktAlsText(p.DatumAnlage));
    m_txtAnwender->setText(p.Anwender);
    m_txtDatumAenderung->setText(zeitpunktAlsText(p.DatumAenderung));
    m_txtAenderungsAnwender->setText(p.AenderungsAnwender);
    // The enabled states are set here explicitly, since toggled is not sent when the next record
    // has the same check mark as the previous one, and the handlers then do not run.
    m_chkRueckbuchung->setEnabled(da);
    m_txtRueckbuchungsBetrag->setEnabled(p.RueckbuchungJN);
    m_txtZusatzBetrag->setEnabled(p.RueckbuchungJN);
    m_chkMahnung->setEnabled(p.RueckbuchungJN);
    m_cmbStufe->setEnabled(p.RueckbuchungJN && p.MahnungJN);
    m_cmdAusfuehren->setEnabled(da && m_cmbFunktion->currentIndex() > 0);
    m_zeigt = false;
}

// Enabling the dependent fields applies to loading and to clicks alike; the default values below
// apply to clicks only. If the user ticks the box on a position of 25 euros, the return amount
// becomes 25 and the extra costs become zero. Unticking sets both to zero.
void frmSepaEinzeldatensatz::rueckbelastungGeschaltet(bool an)
{
    for (QWidget* feld : std::initializer_list<QWidget*> { m_txtRueckbuchungsBetrag, m_txtZusatzBetrag, m_chkMahnung })
        feld->setEnabled(an);
    if (m_zeigt)
        return;
    const Geld betrag = position() >= 0 ? m_positionen.at(position()).Betrag : Geld();
    m_txtRueckbuchungsBetrag->setText((an ? betrag : Geld()).deutsch());
    m_txtZusatzBetrag->setText(Geld().deutsch());
    // Clearing the dunning box triggers mahnungGeschaltet, which in turn locks and empties the
    // stage box.
    if (!an)
        m_chkMahnung->setChecked(false);
}

// Switching dunning on by hand preselects the first stage, and switching it off removes the
// selection. During loading only the enabled state changes, because datensatzZeigen sets the stage
// itself.
void frmSepaEinzeldatensatz::mahnungGeschaltet(bool an)
{
    m_cmbStufe->setEnabled(an);
    if (m_zeigt)
        return;
    m_cmbStufe->setCurrentIndex(an ? 0 : -1);
}

// Runs when an amount field is left or Return is pressed, and rewrites a valid amount in the
// German display format. An empty field is accepted here because eingaben later reads it as zero.
// Text that is not an amount is reported, removed, and the focus goes back to the field.
void frmSepaEinzeldatensatz::betragVerlassen(QLineEdit* feld)
{
    if (m_zeigt || !feld->isEnabled() || feld->text().trimmed().isEmpty())
        return;
    const std::optional<Geld> betrag = betragAusFeld(feld);
    if (!betrag) {
        meldung(NurZahlen, Symbol::Information, this);
        feld->clear();
        feld->setFocus();
        return;
    }
    feld->setText(betrag->deutsch());
}

// Searches the loaded list only, without a database query, and stops at the first position of that
// member. A number that is not found and text that is not a number leave the window as it is.
void frmSepaEinzeldatensatz::mitgliedSuchen()
{
    bool zahl = false;
    const qint64 nr = m_txtMitgliederID->text().trimmed().toLongLong(&zahl);
    for (int i = 0; zahl && i < anzahl(); ++i) {
        if (m_positionen.at(i).MitgliederID == nr) {
            // The change of position can be refused, in which case the focus stays where it is.
            if (zuPositionWechseln(i))
                m_chkRueckbuchung->setFocus();
            return;
        }
    }
}

// Needs a shown position, which speichern checks beforehand. The result starts as a copy of the
// stored record, so fields that cannot be edited carry over unchanged. The stage follows the
// dunning box: ticked takes the text of the stage box, unticked from a stored dunning gives "0",
// and a record without dunning before and after keeps its stored stage. A record with dunning at
// stage 2 is therefore saved with "0" once the box is cleared.
std::optional<SepaPosition> frmSepaEinzeldatensatz::eingaben()
{
    const SepaPosition& alt = m_positionen.at(position());
    SepaPosition neu = alt;
    neu.RueckbuchungJN = m_chkRueckbuchung->isChecked();
    // Dunning depends on a returned debit, so its flag cannot be set without the other one.
    neu.MahnungJN = neu.RueckbuchungJN && m_chkMahnung->isChecked();
    // Ein Betrag, den niemand angefasst hat, bleibt genau wie gespeichert (das Feld zeigt ihn gerundet).
    for (auto [feld, ziel] : { std::pair { m_txtRueckbuchungsBetrag, &neu.RueckbuchungsBetrag },
             std::pair { m_txtZusatzBetrag, &neu.ZusatzBetrag } }) {
        if (!feldGeaendert(feld))
            continue;
        const QString text = feld->text().trimmed();
        // An emptied field counts as an amount of zero, not as an invalid entry.
        const std::optional<Geld> betrag = text.isEmpty() ? Geld() : betragAusFeld(feld);
        if (!betrag) {
            meldung(NurZahlen, Symbol::Information, this);
            feld->setFocus();
            return std::nullopt;
        }
        *ziel = *betrag;
    }
    // Ohne Mahnung bleibt die gespeicherte Stufe stehen, solange niemand die Mahnung abwählt.
    if (feldGeaendert(m_chkMahnung) || feldGeaendert(m_cmbStufe) || feldGeaendert(m_chkRueckbuchung))
        neu.Stufe = neu.MahnungJN ? m_cmbStufe->currentText() : alt.MahnungJN ? QStringLiteral("0") : alt.Stufe;
    return neu;
}

// Returns false when no position is shown, an entry is invalid, the check fails, the user declines
// or the write fails; in these cases the list and the fields keep their contents. A record without
// changes counts as success and shows the same message as a completed save.
bool frmSepaEinzeldatensatz::speichern()
{
    if (position() < 0)
        return false;
    // Ohne Eingabe gibt es nichts zu prüfen und nichts zu schreiben.
    if (!ungespeichert()) {
        katalogmeldung(70, Symbol::Information, QString(), this);
        return true;
    }
    const std::optional<SepaPosition> neu = eingaben();
    if (!neu)
        return false;
    // A copy is needed because the list element is overwritten further down while alt is still
    // used to find the record that was read back.
    const SepaPosition alt = m_positionen.at(position());
    Rueckbuchungspruefung pruefung = RueckbuchungPruefen(*neu);
    bool hoeherBestaetigt = false;
    // A return amount above the collected one is the only finding the user may override. Every
    // other finding ends the save with its message.
    if (pruefung == Rueckbuchungspruefung::HoeherAlsEingezogen) {
        hoeherBestaetigt = frage(RueckbuchungText(pruefung), true, Symbol::Frage, this);
        if (!hoeherBestaetigt) {
            m_txtRueckbuchungsBetrag->setFocus();
            return false;
        }
    } else if (pruefung != Rueckbuchungspruefung::InOrdnung) {
        meldung(RueckbuchungText(pruefung), Symbol::Information, this);
        return false;
    }
    // Receives the old and the new record together with the user's consent to the higher amount,
    // so that the consent given above also reaches the write.
    const Positionsspeicherung s = SepaPositionSpeichern(alt, *neu, hoeherBestaetigt, sitzung().Anwender);
    if (s.fehler.istFehler()) {
        speicherfehlerZeigen(s.fehler, QStringLiteral("Fehler beim Speichern der SEPA-Position."),
            QStringLiteral("frmSepaEinzeldatensatz.Bearbeiten"), this);
        return false;
    }
    if (s.gespeichert) {
        DbFehler fehler;
        const QList<SepaPosition> gelesen = SepaPositionenLesen(alt.SepaIndex, alt.MitgliederID, &fehler);
        // The entered values go into the list first as a fallback. If the record can be read back,
        // the loop replaces them with what the database really holds, including values set during
        // the write.
        m_positionen[position()] = *neu;
        for (const SepaPosition& p : gelesen)
            if (p.Pos == alt.Pos)
                m_positionen[position()] = p;
    }
    // Setting the same index again brings the updated list entry back into the fields.
    positionSetzen(position());
    katalogmeldung(70, Symbol::Information, QString(), this);
    return true;
}

// Checks the position itself, because the method is public and can be called without the button.
void frmSepaEinzeldatensatz::ausfuehren()
{
    if (position() < 0)
        return;
    const QList<QLineEdit*> felder { m_txtMitgliederID, m_txtEmpfaenger, m_txtVerwendungszweck, m_txtIBAN };
    if (m_cmbFunktion->currentText() == EinzelPflichtfelder) {
        PflichtfelderZeigen(QList<QWidget*>(felder.cbegin(), felder.cend()));
        return;
    }
    // Was der Lauf festgeschrieben hat (Empfänger, Zweck, IBAN), kann hier niemand nachtragen: eine
    // alte Position ohne Zweck darf ihre Rücklastschrift trotzdem bekommen.
    QList<QWidget*> eingebbar;
    // Of the four fields only the member number can be editable here. In a window opened for one
    // member it is read-only too, so the list stays empty.
    for (QLineEdit* feld : felder)
        if (!feld->isReadOnly())
            eingebbar.append(feld);
    // Saving starts only if PflichtfelderPruefen reports nothing.
    if (m_cmbFunktion->currentText() == EinzelBearbeiten && !PflichtfelderPruefen(eingebbar))
        speichern();
}
