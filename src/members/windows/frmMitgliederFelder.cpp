// Die Felder des Mitgliederfensters: ein Mitglied zeigen, die Eingabe lesen, leeren und
// vorbelegen, die Pflichtfelder und die abgeleiteten Felder.

#include "frmMitglieder.h"

#include "Auswahlliste.h"
#include "Datumseingabe.h"
#include "Datumsfeld.h"
#include "Iban.h"
#include "KorrespondenzRahmen.h"
#include "Listenmodell.h"
#include "Meldungsbox.h"
#include "Mitgliedregeln.h"
#include "Zahlungszeilen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Without a valid time the user name is dropped too, so the label stays empty. In the format MM is
// the month and mm the minutes, and hh runs from 00 to 23.
QString zeitstempel(const QDateTime& zeit, const QString& anwender)
{
    return zeit.isValid() ? zeit.toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QStringLiteral("  ") + anwender
                          : QString();
}

// A missing key and a key that the list does not contain both end with no row selected. Leaving
// the row alone would show the choice of the previous member.
void schluesselWaehlen(Auswahlliste* liste, const std::optional<qint64>& wert)
{
    if (!wert || !liste->setWert(*wert))
        liste->setGewaehlteZeile(-1);
}

} // namespace

// Turns the text value of the selected row into a key. " 12 " gives 12, while "*" and an empty
// value do not parse and give nullopt, which is how "(alle)" is told from a person.
std::optional<qint64> frmMitglieder::schluessel(const Auswahlliste* liste)
{
    bool ok = false;
    const qint64 wert = liste->wert().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(wert) : std::nullopt;
}

// Puts a stored member into the form. Every control is written even when the value is empty, so
// nothing of the previous member remains. Some values are replaced for display, such as "DE" for
// an empty country, so the form can differ from the record.
void frmMitglieder::felderSchreiben(const Mitglied& m)
{
    {
        // Keeps slots connected to the staff list from reacting while it is set; the block ends
        // the silence before the other fields follow. A person who is not in the list falls back
        // to "*".
        const QSignalBlocker sperre(m_cmbPersonal);
        if (!m_cmbPersonal->setWert(m.PersonalID))
            m_cmbPersonal->setWert(QStringLiteral("*"));
    }
    m_txtMitgliederID->setText(QString::number(m.MitgliederID));
    schluesselWaehlen(m_cmbAnrede, m.AnredeID);
    schluesselWaehlen(m_cmbTitel, m.TitelID);
    m_txtName->setText(m.Name);
    m_txtVorname->setText(m.Vorname);
    m_txtStrasse->setText(m.Strasse);
    m_txtLand->setText(m.Land.isEmpty() ? QStringLiteral("DE") : m.Land);
    m_cmbPLZ->setEditText(m.plz);
    m_txtOrt->setText(m.Ort);
    m_txtRegion->setText(m.region);
    m_txtTelefon->setText(m.Telefon);
    m_txtTelefax->setText(m.Telefax);
    m_txtMobil->setText(m.Mobil);
    m_txtEmail->setText(m.Email);
    m_txtInternet->setText(m.Internet);
    m_txtGeburtsdatum->setDatum(m.Geburtsdatum);
    m_txtMitgliedSeit->setDatum(m.MitgliedSeit);
    m_txtAustrittsdatum->setDatum(m.Austrittsdatum);
    schluesselWaehlen(m_cmbBeruf, m.BerufID);
    m_txtDienststelle->setText(m.Matchcode);
    bildSetzen(m.LogoDatei);
    m_txtPAnrede->setText(m.PAnrede);
    m_cmbGueltigBis->setEditText(m.AusweisGueltigBis);
    m_txtAusweisErstelltAm->setDatum(m.AusweisErstelltAm);
    schluesselWaehlen(m_cmbKategorie, m.KategorieID);
    schluesselWaehlen(m_cmbAbteilung, m.AbteilungID);
    if (!m_cmbGeschlecht->setWert(m.Geschlecht))
        m_cmbGeschlecht->setGewaehlteZeile(-1);
    schluesselWaehlen(m_cmbFamilienstand, m.FamilienstandID);
    m_txtAnzahlKinder->setText(m.AnzahlKinder ? QString::number(*m.AnzahlKinder) : QString());
    m_chkDatenschutz->setChecked(m.DatenschutzJN);
    m_chkSperre->setChecked(m.SperreJN);
    m_txtDatumSperre->setText(datumAlsText(m.DatumSperre));
    m_chkInformation->setChecked(m.InformationJN);
    m_txtInfoDatei->setText(m.InfoDatei);
    m_txtStatus->setText(QString::number(m.Verarbeitungsstatus));
    m_chkMitglied->setChecked(m.MitgliedJN);
    m_chkEhrenamtlich->setChecked(m.EhrenamtlichJN);
    m_chkAuMitglieder->setChecked(m.AuMitgliederJN);
    m_chkOMitglieder->setChecked(m.OMitgliederJN);
    m_chkBesitzer->setChecked(m.BesitzerJN);
    m_chkVermittler->setChecked(m.VermittlerJN);
    m_chkPflegestelle->setChecked(m.PflegestelleJN);
    m_txtKonto->setText(m.Konto);
    m_txtKontoinhaber->setText(m.Kontoinhaber);
    // An empty bank code never reaches setWert(), so it cannot match a row by chance.
    if (m.blz.isEmpty() || !m_cmbBLZ->setWert(m.blz))
        m_cmbBLZ->setGewaehlteZeile(-1);
    m_txtIBAN->setText(m.IBAN);
    // The field may show a default instead of the stored reference, so its text must not be taken
    // for the database value.
    m_txtMandatsID->setText(mandatsreferenzOderVorgabe(m.MandatsID));
    m_txtBIC->setText(m.BIC);
    m_txtAusgestelltAm->setDatum(m.AusgestelltAm);
    m_txtBankname->setText(m.Bankname);
    m_chkBankeinzug->setChecked(m.BankeinzugJN);
    m_chkAbbuchung->setChecked(m.AbbuchungJN);
    m_chkGebuehr->setChecked(m.BearbeitungsgebuehrJN);
    m_txtGebuehr->setText(m.Bearbeitungsbetrag.anzeige());
    // Ties the amount to its tick box; felderLesen() and betraegePruefen() likewise ignore the
    // amount while the box is off.
    m_txtGebuehr->setEnabled(m.BearbeitungsgebuehrJN);
    m_chkErstbuchung->setChecked(m.ErstAbbuchungJN);
    m_txtErstzahlung->setDatum(m.GueltigAb);
    m_txtSepaZweck->setText(m.SepaZweck);
    // Ein unbekannter Sequenztyp zeigt keinen statt des vorigen Mitglieds.
    if (sepaTypText(m.SepaType).isEmpty() || !m_cmbSepaType->setWert(m.SepaType))
        m_cmbSepaType->setGewaehlteZeile(-1);
    m_txtLetzteZahlung->setText(datumAlsText(m.LetzteZahlung));
    m_txtBetrag->setText(m.Mitgliedsbetrag.anzeige());
    m_txtNaechsteFaelligkeit->setDatum(m.NaechsteFaelligkeit);
    schluesselWaehlen(m_cmbBeitrag, m.BeitragsID);
    schluesselWaehlen(m_cmbEinzug, m.EinzugsID);
    // A member without a revenue account shows the one with key 1. This is a key, unlike the row
    // number 0 used in vorbelegen().
    schluesselWaehlen(m_cmbErloeskonto, m.ErloeskontoID.value_or(1));
    m_txtBemerkungen->setPlainText(m.Bemerkungen);
    m_lblAnlage->setText(zeitstempel(m.DatumAnlage, m.Anwender));
    m_lblAenderung->setText(zeitstempel(m.DatumAenderung, m.AenderungsAnwender));
    // Comes last, when the bank fields and their boxes already hold the values of this member.
    bankfelderSperren();
}

// Reads the whole form into a record. The helpers share ok and carry on after a failure, so one
// unreadable date or number makes the whole result nullopt. It does not say which field was wrong;
// callers report a general input error.
std::optional<Mitglied> frmMitglieder::felderLesen() const
{
    bool ok = true;
    // The substitute value only lets the reading go on; the record is thrown away at the end
    // because ok is false by then.
    const auto datum = [&](const QLineEdit* feld) {
        const auto wert = datumAusEingabe(feld->text());
        ok = ok && wert.has_value();
        return wert.value_or(QDate());
    };
    // An empty amount counts as a default Geld and is no error, while text that ausText() cannot
    // read sets ok to false.
    const auto geld = [&](const QLineEdit* feld) {
        if (feld->text().trimmed().isEmpty())
            return Geld();
        const auto wert = Geld::ausText(feld->text());
        ok = ok && wert.has_value();
        return wert.value_or(Geld());
    };
    const auto text = [](const QLineEdit* feld) { return feld->text().trimmed(); };

    // Status, last payment and the creation and change stamps are shown in the window but not read
    // back, so they keep the defaults of Mitglied here.
    Mitglied m;
    // Company, staff member and team leader fall back to 0 when nothing usable is selected;
    // optional keys such as AnredeID stay nullopt instead.
    m.FirmenID = schluessel(m_cmbFirma).value_or(0);
    // An empty number field gives 0, and this conversion does not touch ok.
    m.MitgliederID = text(m_txtMitgliederID).toLongLong();
    m.PersonalID = schluessel(m_cmbPersonal).value_or(0);
    m.TeamPersonalID = schluessel(m_cmbTeamleiter).value_or(0);
    m.AnredeID = schluessel(m_cmbAnrede);
    m.TitelID = schluessel(m_cmbTitel);
    m.Name = text(m_txtName);
    m.Vorname = text(m_txtVorname);
    m.Strasse = text(m_txtStrasse);
    m.region = text(m_txtRegion);
    m.plz = m_cmbPLZ->currentText().trimmed();
    m.Ort = text(m_txtOrt);
    m.Land = text(m_txtLand);
    m.Telefon = text(m_txtTelefon);
    m.Telefax = text(m_txtTelefax);
    m.Mobil = text(m_txtMobil);
    m.Email = text(m_txtEmail);
    m.Internet = text(m_txtInternet);
    m.Geburtsdatum = datum(m_txtGeburtsdatum);
    m.MitgliedSeit = datum(m_txtMitgliedSeit);
    m.GueltigAb = datum(m_txtErstzahlung);
    m.NaechsteFaelligkeit = datum(m_txtNaechsteFaelligkeit);
    m.Austrittsdatum = datum(m_txtAustrittsdatum);
    m.Kontoinhaber = text(m_txtKontoinhaber);
    // The picture file is kept as a dynamic property of m_bild. An unset property gives an empty
    // string.
    m.LogoDatei = m_bild->property("LogoDatei").toString();
    m.Mitgliedsbetrag = geld(m_txtBetrag);
    m.BeitragsID = schluessel(m_cmbBeitrag);
    m.BearbeitungsgebuehrJN = m_chkGebuehr->isChecked();
    // The amount is parsed only while the fee box is ticked, so leftover text in the disabled
    // field cannot make the form unreadable.
    m.Bearbeitungsbetrag = m.BearbeitungsgebuehrJN ? geld(m_txtGebuehr) : Geld();
    m.KategorieID = schluessel(m_cmbKategorie);
    m.ErloeskontoID = schluessel(m_cmbErloeskonto);
    m.OMitgliederJN = m_chkOMitglieder->isChecked();
    m.EhrenamtlichJN = m_chkEhrenamtlich->isChecked();
    m.AuMitgliederJN = m_chkAuMitglieder->isChecked();
    m.BesitzerJN = m_chkBesitzer->isChecked();
    m.ErstAbbuchungJN = m_chkErstbuchung->isChecked();
    m.EinzugsID = schluessel(m_cmbEinzug);
    m.AbbuchungJN = m_chkAbbuchung->isChecked();
    m.blz = m_cmbBLZ->wert();
    m.BankeinzugJN = m_chkBankeinzug->isChecked();
    m.DatenschutzJN = m_chkDatenschutz->isChecked();
    m.Konto = text(m_txtKonto);
    // Grouping blanks are removed, so "DE12 3456" is passed on as "DE123456".
    m.IBAN = ibanOhneLeerzeichen(text(m_txtIBAN));
    m.MandatsID = text(m_txtMandatsID);
    m.BIC = text(m_txtBIC);
    m.AusgestelltAm = datum(m_txtAusgestelltAm);
    m.InformationJN = m_chkInformation->isChecked();
    m.InfoDatei = text(m_txtInfoDatei);
    m.Bankname = text(m_txtBankname);
    m.MitgliedJN = m_chkMitglied->isChecked();
    m.VermittlerJN = m_chkVermittler->isChecked();
    m.PflegestelleJN = m_chkPflegestelle->isChecked();
    m.SperreJN = m_chkSperre->isChecked();
    // felderSchreiben() fills this field through datumAlsText(). datumAusEingabe() has to
    // understand that format, or a member with such a date could no longer be saved.
    m.DatumSperre = datum(m_txtDatumSperre);
    m.PAnrede = text(m_txtPAnrede);
    m.BerufID = schluessel(m_cmbBeruf);
    m.Bemerkungen = m_txtBemerkungen->toPlainText();
    m.SepaZweck = text(m_txtSepaZweck);
    m.SepaType = m_cmbSepaType->wert();
    m.AusweisGueltigBis = m_cmbGueltigBis->currentText().trimmed();
    m.Matchcode = text(m_txtDienststelle);
    m.AusweisErstelltAm = datum(m_txtAusweisErstelltAm);
    // An empty field leaves AnzahlKinder without a value, which is different from an entered 0.
    // toInt() also returns 0 for text such as "x", so zahl is needed to tell the two apart.
    if (!text(m_txtAnzahlKinder).isEmpty()) {
        bool zahl = false;
        m.AnzahlKinder = text(m_txtAnzahlKinder).toInt(&zahl);
        ok = ok && zahl;
    }
    m.AbteilungID = schluessel(m_cmbAbteilung);
    m.Geschlecht = m_cmbGeschlecht->wert();
    m.FamilienstandID = schluessel(m_cmbFamilienstand);
    if (!ok)
        return std::nullopt;
    return m;
}

// Hands out the picture file separately because it sits in a property and not in an input widget.
// The property name must match the one used in felderLesen().
QVariantList frmMitglieder::weitereEingaben() const { return { m_bild->property("LogoDatei") }; }

// Returns the input as it should be saved. Since the form may show substitutes for stored values,
// a plain reading could write them back unasked; with a loaded member the three states therefore
// go to eingabeUebernehmen() together. Without one the reading is returned as it is, and an
// unreadable form stays nullopt.
std::optional<Mitglied> frmMitglieder::eingabe() const
{
    const std::optional<Mitglied> gelesen = felderLesen();
    if (!gelesen || !m_geladen || !m_gezeigt)
        return gelesen;
    return eingabeUebernehmen(*m_geladen, *m_gezeigt, *gelesen);
}

// Resets only the controls named in its lists, so a new field has to be added by hand. A control
// left out keeps what it showed, as m_cmbErloeskonto does, and vorbelegen() builds on that.
void frmMitglieder::felderLoeschen()
{
    // The element type is spelled out because the list mixes plain line edits with date fields,
    // and the compiler could not deduce a common pointer type from the braces.
    for (QLineEdit* feld : std::initializer_list<QLineEdit*> { m_txtMitgliederID, m_txtName, m_txtVorname, m_txtStrasse,
             m_txtLand, m_txtOrt, m_txtRegion, m_txtTelefon, m_txtTelefax, m_txtMobil, m_txtEmail, m_txtInternet,
             m_txtGeburtsdatum, m_txtMitgliedSeit, m_txtAustrittsdatum, m_txtDienststelle, m_txtPAnrede,
             m_txtAusweisErstelltAm, m_txtAnzahlKinder, m_txtDatumSperre, m_txtInfoDatei, m_txtStatus, m_txtKonto,
             m_txtKontoinhaber, m_txtIBAN, m_txtMandatsID, m_txtBIC, m_txtAusgestelltAm, m_txtBankname, m_txtGebuehr,
             m_txtErstzahlung, m_txtLetzteZahlung, m_txtBetrag, m_txtNaechsteFaelligkeit })
        feld->clear();
    // These two combo boxes take free text, so their edit text is emptied rather than a row
    // deselected.
    m_cmbGueltigBis->setEditText(QString());
    m_cmbPLZ->setEditText(QString());
    m_txtBemerkungen->clear();
    for (Auswahlliste* l : { m_cmbAnrede, m_cmbEinzug, m_cmbBLZ, m_cmbSepaType })
        l->setGewaehlteZeile(-1);
    // Einwilligung und Bild gehören der Person: ein neues Mitglied erbt sie nie vom zuletzt gezeigten.
    for (QCheckBox* c : { m_chkMitglied, m_chkGebuehr, m_chkInformation, m_chkBesitzer, m_chkAuMitglieder,
             m_chkOMitglieder, m_chkEhrenamtlich, m_chkSperre, m_chkDatenschutz })
        c->setChecked(false);
    bildSetzen(QString());
    // Matches the fee box cleared above, the same pairing that felderSchreiben() sets up.
    m_txtGebuehr->setEnabled(false);
    m_zahlungen->leeren();
    m_buchungen->leeren();
    m_lblAnlage->clear();
    m_lblAenderung->clear();
}

// Fills the emptied form from one default record built for today. Only the fields assigned here
// receive a default, so it relies on felderLoeschen() having run before.
void frmMitglieder::vorbelegen()
{
    const Mitglied vorgabe = neuesMitglied(QDate::currentDate());
    m_angefordert = 0;
    m_personalAufruf.clear();
    m_txtLand->setText(vorgabe.Land);
    m_txtMitgliedSeit->setDatum(vorgabe.MitgliedSeit);
    // Chooses the first row by position and not by key, so the order of the list decides the
    // default. The same holds for m_cmbEinzug below.
    m_cmbBeruf->setGewaehlteZeile(0);
    m_cmbSepaType->setWert(vorgabe.SepaType);
    m_txtErstzahlung->setDatum(vorgabe.GueltigAb);
    m_txtNaechsteFaelligkeit->setDatum(vorgabe.NaechsteFaelligkeit);
    m_txtAusweisErstelltAm->setDatum(vorgabe.AusweisErstelltAm);
    m_cmbGueltigBis->setEditText(vorgabe.AusweisGueltigBis);
    m_chkMitglied->setChecked(vorgabe.MitgliedJN);
    m_cmbEinzug->setGewaehlteZeile(0);
    m_txtGeburtsdatum->setDatum(vorgabe.Geburtsdatum);
    // Das Erlöskonto bleibt, was das vorige Mitglied zeigte; ohne eines gilt das erste.
    if (m_cmbErloeskonto->currentIndex() < 0)
        m_cmbErloeskonto->setGewaehlteZeile(0);
    geschaeftsstelleVorwaehlen();
    positionAnzeigen();
}

// Translates the field names of the rules into widgets and keeps their order, so a check that
// walks the result meets the fields in the order of the rule list.
QList<QWidget*> frmMitglieder::felder(const QList<MitgliedFeld>& liste) const
{
    // The return type has to be stated because the cases return different widget classes, which a
    // lambda would not unify by itself.
    const auto feld = [this](MitgliedFeld f) -> QWidget* {
        switch (f) {
        case MitgliedFeld::Firma:
            return m_cmbFirma;
        case MitgliedFeld::Teamleiter:
            return m_cmbTeamleiter;
        case MitgliedFeld::Personal:
            return m_cmbPersonal;
        case MitgliedFeld::Anrede:
            return m_cmbAnrede;
        case MitgliedFeld::Name:
            return m_txtName;
        case MitgliedFeld::Strasse:
            return m_txtStrasse;
        case MitgliedFeld::Land:
            return m_txtLand;
        case MitgliedFeld::Geburtsdatum:
            return m_txtGeburtsdatum;
        case MitgliedFeld::MitgliedSeit:
            return m_txtMitgliedSeit;
        case MitgliedFeld::Erstzahlung:
            return m_txtErstzahlung;
        case MitgliedFeld::Mitgliedsbetrag:
            return m_txtBetrag;
        case MitgliedFeld::Kontoinhaber:
            return m_txtKontoinhaber;
        case MitgliedFeld::Konto:
            return m_txtKonto;
        case MitgliedFeld::Bank:
            // Bank means the field with the bank name; the bank code has its own case,
            // Bankleitzahl.
            return m_txtBankname;
        case MitgliedFeld::IBAN:
            return m_txtIBAN;
        case MitgliedFeld::NaechsteFaelligkeit:
            return m_txtNaechsteFaelligkeit;
        case MitgliedFeld::PLZ:
            return m_cmbPLZ;
        case MitgliedFeld::Ort:
            return m_txtOrt;
        case MitgliedFeld::Bankleitzahl:
            return m_cmbBLZ;
        case MitgliedFeld::Einzugsermaechtigung:
            // This is the selection list, not the tick box m_chkBankeinzug that decides which
            // required fields apply.
            return m_cmbEinzug;
        case MitgliedFeld::Beruf:
            return m_cmbBeruf;
        case MitgliedFeld::MitgliederNr:
            return m_txtMitgliederID;
        case MitgliedFeld::AusweisErstelltAm:
            return m_txtAusweisErstelltAm;
        case MitgliedFeld::SepaZweck:
            return m_txtSepaZweck;
        case MitgliedFeld::Erloeskonto:
            return m_cmbErloeskonto;
        case MitgliedFeld::SepaType:
            return m_cmbSepaType;
        }
        // Reached only by a value without a case. The null pointer would then be appended to the
        // result, so every new MitgliedFeld needs its case above.
        return nullptr;
    };
    QList<QWidget*> ergebnis;
    for (MitgliedFeld f : liste)
        ergebnis.append(feld(f));
    return ergebnis;
}

Feldableitung::Quellen frmMitglieder::ableitungsquellen() const
{
    // The values are matched by position. Several neighbours are strings, so a swapped pair would
    // still compile and feed the wrong source. An unreadable date is passed as an invalid QDate.
    return { m_txtMitgliederID->text(), m_cmbAnrede->currentText(), m_txtName->text(), m_txtVorname->text(),
        datumAusEingabe(m_txtErstzahlung->text()).value_or(QDate()),
        datumAusEingabe(m_txtNaechsteFaelligkeit->text()).value_or(QDate()) };
}

Feldableitung::Ziele frmMitglieder::ableitungsziele() const
{
    // The order must again match the struct. The issue date is given as text and not as a QDate,
    // so ableitungenNachfuehren() can compare exactly what stands in the field.
    return { m_txtSepaZweck->text(), m_txtMandatsID->text(), m_txtPAnrede->text(), m_txtKontoinhaber->text(),
        m_txtAusweisErstelltAm->text(), m_cmbGueltigBis->currentText() };
}

// Takes a snapshot of the derived fields, lets m_ableitung work out their new contents from
// sources and snapshot, and writes back only the differences.
void frmMitglieder::ableitungenNachfuehren()
{
    const Feldableitung::Ziele vorher = ableitungsziele();
    const Feldableitung::Ziele jetzt = m_ableitung.nachfuehren(ableitungsquellen(), vorher);
    // setText() moves the cursor to the end and drops the undo history, so a field whose text is
    // unchanged is left alone. If only Kontoinhaber differs, the other five targets are not
    // touched.
    const auto setzen = [](QLineEdit* feld, const QString& alt, const QString& neu) {
        if (neu != alt)
            feld->setText(neu);
    };
    setzen(m_txtSepaZweck, vorher.SepaZweck, jetzt.SepaZweck);
    setzen(m_txtMandatsID, vorher.MandatsID, jetzt.MandatsID);
    setzen(m_txtPAnrede, vorher.PAnrede, jetzt.PAnrede);
    setzen(m_txtKontoinhaber, vorher.Kontoinhaber, jetzt.Kontoinhaber);
    setzen(m_txtAusweisErstelltAm, vorher.AusweisErstelltAm, jetzt.AusweisErstelltAm);
    // The validity is an editable combo box, which the helper for line edits cannot take.
    if (jetzt.GueltigBis != vorher.GueltigBis)
        m_cmbGueltigBis->setEditText(jetzt.GueltigBis);
}

// Checks the amounts before the form is read, because felderLesen() could only report that
// something was wrong. Here the first bad field gets the focus, and true means that saving may go
// on.
bool frmMitglieder::betraegePruefen()
{
    for (QLineEdit* feld : { m_txtBetrag, m_txtGebuehr }) {
        // The contribution always counts, the fee only while its box is ticked. With "abc" in the
        // fee field and the box off, the loop moves on and the result is true.
        const bool zaehlt = feld != m_txtGebuehr || m_chkGebuehr->isChecked();
        // Empty amounts pass here; whether a field may be empty is decided by the lists of
        // required fields.
        if (!zaehlt || feld->text().trimmed().isEmpty() || istBetrag(feld->text()))
            continue;
        meldung(QStringLiteral("Nur numerische Werte zugelassen!"), Symbol::Information, this);
        feld->setFocus();
        return false;
    }
    return true;
}
