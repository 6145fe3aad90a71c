// Die Funktionsliste des Mitgliederfensters und was "Ausführen" mit ihr tut; dazu das
// Nachtragen der IBAN ("Command1").

#include "frmMitglieder.h"

#include "Auswahlliste.h"
#include "Datumseingabe.h"
#include "Datumsfeld.h"
#include "Fehlerprotokoll.h"
#include "IbanNachtrag.h"
#include "KorrespondenzRahmen.h"
#include "Meldungsbox.h"
#include "Mitgliederstamm.h"
#include "Personalstamm.h"
#include "Speicherfehler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>

namespace {

using Befehl = frmMitglieder::Befehl;

// One row of the function list: befehl is stored as the item data that gewaehlterBefehl() reads
// back, and a false verfuegbar greys the row out.
struct Eintrag {
    QString text;
    Befehl befehl;
    /// Befehle, deren Fenster es noch nicht gibt, stehen in der Liste, sind aber gesperrt.
    bool verfuegbar;
};

// Separator rows are ordinary entries with this text; they pair Befehl::Keiner with verfuegbar =
// false, so they can neither be picked nor run anything.
const QString Trenner = QString(150, QLatin1Char('-'));

const QList<Eintrag>& funktionsliste()
{
    // Built once on the first call and shared afterwards. The order here is the order of the rows
    // in the combo box.
    static const QList<Eintrag> liste {
        { QStringLiteral("Bitte wählen ..."), Befehl::Keiner, true },
        { QStringLiteral("Hinzufügen"), Befehl::Hinzufuegen, true },
        { QStringLiteral("Bearbeiten"), Befehl::Bearbeiten, true },
        { Trenner, Befehl::Keiner, false },
        { QStringLiteral("Berichtsauswahl anzeigen"), Befehl::Berichtsauswahl, false },
        { QStringLiteral("Dokumentenmanagement"), Befehl::Dokumentenmanagement, false },
        { Trenner, Befehl::Keiner, false },
        { QStringLiteral("Aktive"), Befehl::Aktive, true },
        { QStringLiteral("Kündigung"), Befehl::Kuendigung, true },
        { QStringLiteral("Stornieren"), Befehl::Stornieren, true },
        { Trenner, Befehl::Keiner, false },
        { QStringLiteral("Ausweis drucken"), Befehl::AusweisDrucken, false },
        { QStringLiteral("Zeige Pflichtfelder"), Befehl::PflichtfelderZeigen, true },
    };
    return liste;
}

// Gives the dative, because both callers put the result after "bei": 1 becomes "bei einem
// Mitglied", 3 becomes "bei 3 Mitgliedern".
QString mitgliederText(qsizetype anzahl)
{
    return anzahl == 1 ? QStringLiteral("einem Mitglied") : QStringLiteral("%1 Mitgliedern").arg(anzahl);
}

/// Befehle, die auf das geladene Mitglied wirken.
bool brauchtMitglied(Befehl befehl)
{
    // Hinzufuegen and PflichtfelderZeigen are left out because they work without a loaded member.
    // A new command that reads m_geladen belongs in this list, or befehleAktualisieren() would
    // enable it with nothing loaded.
    return befehl == Befehl::Bearbeiten || befehl == Befehl::Aktive || befehl == Befehl::Kuendigung
        || befehl == Befehl::Stornieren;
}

} // namespace

// Appends without clearing first, so it must run only once per combo box; a second call would
// double every row.
void frmMitglieder::befehlslisteFuellen()
{
    // Single rows can be disabled only through the item model. QComboBox creates a
    // QStandardItemModel by default, and the code below relies on that model not being replaced by
    // another kind.
    auto* modell = qobject_cast<QStandardItemModel*>(m_cmbFunktion->model());
    for (const Eintrag& e : funktionsliste()) {
        m_cmbFunktion->addItem(e.text, static_cast<int>(e.befehl));
        if (!e.verfuegbar) {
            // addItem() appends, so the row just added is count() - 1.
            QStandardItem* zeile = modell->item(m_cmbFunktion->count() - 1);
            zeile->setEnabled(false);
            // Separators are disabled as well but carry Befehl::Keiner, so the hint appears only
            // on real commands.
            if (e.befehl != Befehl::Keiner)
                zeile->setToolTip(QStringLiteral("Steht noch nicht zur Verfügung."));
        }
    }
}

// Without a current row currentData() is an invalid QVariant and toInt() yields 0, so the result
// is then the enumerator with the value 0.
frmMitglieder::Befehl frmMitglieder::gewaehlterBefehl() const
{
    return static_cast<Befehl>(m_cmbFunktion->currentData().toInt());
}

void frmMitglieder::funktionGewaehlt() { befehleAktualisieren(); }

// Turns the window to a new, unsaved member. Clearing has to come before the defaults, which would
// otherwise be wiped again, and resetting m_geladen makes eingabenSpeichern() choose anlegen().
void frmMitglieder::felderLeeren()
{
    felderLoeschen();
    vorbelegen();
    m_geladen.reset();
    m_gezeigt.reset();
    m_korrespondenz->neuesMitglied();
    // Comes after vorbelegen() because it is given the field contents as they stand, and these
    // must already hold the defaults.
    m_ableitung.neuesMitgliedVorbelegt(ableitungsquellen(), ableitungsziele());
    zahlungsknoepfeSchalten();
    // Hat "Ja" vorher das bisherige Mitglied gespeichert und gezeigt, steht die Liste wieder auf "Hinzufügen".
    const QSignalBlocker sperre(m_cmbFunktion);
    // The row is looked up by its command and not by a fixed index, so the list can be reordered.
    // The blocker above keeps slots connected to the list from running on this change.
    m_cmbFunktion->setCurrentIndex(m_cmbFunktion->findData(static_cast<int>(Befehl::Hinzufuegen)));
}

// Starts from the general conditions and can only narrow them. With Bearbeiten chosen in a
// writable window, an is true at first and turns false if no member is loaded; PflichtfelderZeigen
// passes both extra tests untouched.
void frmMitglieder::befehleAktualisieren()
{
    const Befehl befehl = gewaehlterBefehl();
    bool an = !m_nurLesen && befehl != Befehl::Keiner;
    if (befehl == Befehl::Hinzufuegen)
        an = an && neuerDatensatz();
    if (brauchtMitglied(befehl))
        an = an && m_geladen.has_value();
    m_cmdAusfuehren->setEnabled(an);
}

// Reads the command once at the start and dispatches on that copy. The scope guard restores the
// cursor on every way out, including the early return.
void frmMitglieder::ausfuehren()
{
    const Befehl befehl = gewaehlterBefehl();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto ende = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // A true result means the check has failed, so the command stops. Company and staff member are
    // demanded for every command, even for PflichtfelderZeigen.
    if (PflichtfelderPruefen({ m_cmbFirma, m_cmbPersonal }))
        return;
    switch (befehl) {
    case Befehl::Hinzufuegen:
    // Both commands share one path; eingabenSpeichern() decides between insert and update by the
    // state of the window, not by the command.
    case Befehl::Bearbeiten:
        eingabenSpeichern();
        break;
    case Befehl::PflichtfelderZeigen:
        // The set of required fields follows the direct debit box as it is ticked now, not as it
        // is stored in the loaded member.
        PflichtfelderZeigen(felder(mitgliedPflichtfelder(Pflichtliste::Zeigen, m_chkBankeinzug->isChecked())));
        break;
    case Befehl::Aktive:
    case Befehl::Kuendigung:
    case Befehl::Stornieren:
        statusAendern(befehl);
        break;
    // Commands without an action are listed one by one instead of under a default, so that a
    // compiler with switch warnings reports a new enumerator that nobody handles.
    case Befehl::Keiner:
    case Befehl::Berichtsauswahl:
    case Befehl::Dokumentenmanagement:
    case Befehl::AusweisDrucken:
        break;
    }
}

// Repeats the checks made before it, so it also holds when it is not reached through ausfuehren().
// Returns true only if the record was written.
bool frmMitglieder::eingabenSpeichern()
{
    if (m_nurLesen || PflichtfelderPruefen({ m_cmbFirma, m_cmbPersonal }))
        return false;
    return m_geladen && !neuerDatensatz() ? aendern() : anlegen();
}

// Runs its checks from the form outwards: required fields, amounts, bank details, staff member,
// team leader. Each failure returns before mitgliedAnlegen(), so nothing has been written by then.
bool frmMitglieder::anlegen()
{
    if (PflichtfelderPruefen(felder(mitgliedPflichtfelder(Pflichtliste::Anlegen, m_chkBankeinzug->isChecked())))
        || !betraegePruefen())
        return false;
    DbFehler lesefehler;
    // A true result stops the insert in two cases, which lesefehler tells apart: the lookup itself
    // failed, or it succeeded and the catalogue message is shown.
    if (bankverbindungVergeben(
            m_cmbBLZ->wert(), m_txtKontoinhaber->text().trimmed(), m_txtKonto->text().trimmed(), &lesefehler)) {
        if (lesefehler.istFehler())
            mitgliedSpeicherfehlerZeigen(lesefehler);
        else
            katalogmeldung(97, Symbol::Information, QString(), this);
        return false;
    }
    // Uses felderLesen() and not eingabe(), since a new member has no loaded record to merge with.
    // An empty result is not handled here but falls through to the type error further down.
    std::optional<Mitglied> m = felderLesen();
    // "(alle)" ist keine Person und kann nicht als Personal oder Teamleiter gespeichert werden.
    if (!schluessel(m_cmbPersonal)) {
        katalogmeldung(96, Symbol::Fehler, QString(), this);
        m_cmbPersonal->setFocus();
        return false;
    }
    if (m && !schluessel(m_cmbTeamleiter)) {
        // Ohne gewählten Teamleiter gilt der, in dessen Provisionsliste das Personal steht.
        DbFehler lesefehler;
        // Three outcomes are possible: a read error, no value, which makes the user choose, or one
        // key, which is used without asking.
        const std::optional<qint64> teamleiter = einzigerTeamleiter(m->FirmenID, m->PersonalID, &lesefehler);
        if (lesefehler.istFehler()) {
            mitgliedSpeicherfehlerZeigen(lesefehler);
            return false;
        }
        if (!teamleiter) {
            meldung(QStringLiteral("Der Vorgang kann nicht ausgeführt werden.\n"
                                   "Bitte wählen Sie in der Liste „Teamleiter(IN)“ den Teamleiter von „%1“ aus.\n"
                                   "Im Fenster „Personal“ steht ein Mitarbeiter auf der Seite „Provisionen“ unter "
                                   "seinem Teamleiter.")
                        .arg(m_cmbPersonal->currentText().trimmed()),
                Symbol::Fehler, this);
            m_cmbTeamleiter->setFocus();
            return false;
        }
        // Only the record receives the key; the list in the window stays as it was until the
        // member is reloaded.
        m->TeamPersonalID = *teamleiter;
    }
    const DbFehler fehler = m ? mitgliedAnlegen(*m) : typfehler(QStringLiteral("Unzulässige Eingabe."));
    // The zeros for an unreadable form are never used as keys, because nachSpeichern() returns on
    // the error before it reloads.
    return nachSpeichern(fehler, 68, m ? m->FirmenID : 0, m ? m->MitgliederID : 0);
}

// Updates the loaded member. The wildcard "*" is turned down first, because it is a non-empty
// value of the list but names no single person.
bool frmMitglieder::aendern()
{
    if (!m_geladen)
        return false;
    if (m_cmbPersonal->wert().trimmed() == QLatin1String("*")) {
        katalogmeldung(96, Symbol::Fehler, QString(), this);
        return false;
    }
    if (PflichtfelderPruefen(felder(mitgliedPflichtfelder(Pflichtliste::Aendern, m_chkBankeinzug->isChecked())))
        || !betraegePruefen())
        return false;
    const std::optional<Mitglied> m = eingabe();
    const Mitglied vorher = *m_geladen;
    // Company and number come from the loaded record and not from the form, so the reload fetches
    // the member that was opened.
    return nachSpeichern(m ? mitgliedAendern(*m, vorher) : typfehler(QStringLiteral("Unzulässige Eingabe.")), 68,
        vorher.FirmenID, vorher.MitgliederID);
}

// Changes the status of the loaded member without going through felderLesen(). Only the remarks,
// and for Kuendigung the exit date, are taken from the form; Aktive passes neither.
void frmMitglieder::statusAendern(Befehl befehl)
{
    if (!m_geladen)
        return;
    const qint64 firma = m_geladen->FirmenID;
    const qint64 nummer = m_geladen->MitgliederID;
    const QString bemerkungen = m_txtBemerkungen->toPlainText();
    switch (befehl) {
    case Befehl::Kuendigung:
        if (katalogfrage(89, false, QString(), this)) {
            // The date comes from the field and not from m_geladen, so an exit date that was typed
            // but not yet saved counts.
            const QDate austritt = datumAusEingabe(m_txtAustrittsdatum->text()).value_or(QDate());
            nachSpeichern(mitgliedKuendigen(firma, nummer, austritt, bemerkungen), 88, firma, nummer);
        }
        break;
    case Befehl::Stornieren:
        if (katalogfrage(87, false, QString(), this))
            nachSpeichern(mitgliedStornieren(firma, nummer, bemerkungen), 86, firma, nummer);
        break;
    case Befehl::Aktive:
        nachSpeichern(mitgliedAktivieren(firma, nummer), 68, firma, nummer);
        break;
    default:
        break;
    }
}

// Common end of insert, update and status change: the error is shown or success is reported, and
// the result tells the caller which it was. Only success reloads the member, which replaces the
// form with the stored values.
bool frmMitglieder::nachSpeichern(const DbFehler& fehler, qint64 meldung, qint64 FirmenID, qint64 MitgliederID)
{
    // Nach einem Fehler bleibt die Eingabe stehen, damit der Anwender sie berichtigen kann.
    if (fehler.istFehler()) {
        mitgliedSpeicherfehlerZeigen(fehler);
        return false;
    }
    katalogmeldung(meldung, Symbol::Information, QString(), this);
    mitgliederLaden(FirmenID, MitgliederID);
    return true;
}

void frmMitglieder::mitgliedSpeicherfehlerZeigen(const DbFehler& fehler)
{
    speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Speicher der Mitglieder."), QStringLiteral("Speichern"),
        this, speichermeldung(fehler).text);
}

// Works in three steps, find, ask and write, so that the user sees the number of members before
// anything is changed.
void frmMitglieder::ibanNachtragen()
{
    if (m_nurLesen)
        return;
    DbFehler fehler;
    QList<IbanNachtrag> nachtraege;
    {
        // The inner block ends the wait cursor before a message or the question opens.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto ende = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        nachtraege = ibanNachtraegeErmitteln(&fehler);
    }
    if (fehler.istFehler()) {
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Nachtragen der IBAN"), QStringLiteral("IBANNachtragen"));
        meldung(QStringLiteral("Die Mitglieder konnten nicht gelesen werden.\n") + fehler.text, Symbol::Fehler, this);
        return;
    }
    if (nachtraege.isEmpty()) {
        meldung(
            QStringLiteral("Kein Mitglied braucht eine IBAN aus Bankleitzahl und Konto."), Symbol::Information, this);
        return;
    }
    if (!frage(QStringLiteral("IBAN, BIC und Bankname werden bei %1 aller Mandanten aus Bankleitzahl und Konto "
                              "ergänzt. Gültige IBAN bleiben unverändert.\n\nSollen die Mitglieder geändert werden?")
                   .arg(mitgliederText(nachtraege.size())),
            true, Symbol::Frage, this))
        return;
    int geaendert = 0;
    // The writer reports its own count, and the closing message uses that instead of the number of
    // candidates found earlier.
    fehler = ibanNachtraegeSchreiben(nachtraege, &geaendert);
    if (fehler.istFehler()) {
        speicherfehlerZeigen(fehler, QStringLiteral("Fehler beim Nachtragen der IBAN"),
            QStringLiteral("IBANNachtragen"), this,
            QStringLiteral("Die IBAN wurden nicht nachgetragen; kein Mitglied wurde geändert.\n") + fehler.text);
        return;
    }
    meldung(QStringLiteral("Die IBAN wurde bei %1 nachgetragen.").arg(mitgliederText(geaendert)), Symbol::Information,
        this);
    // The member on display may be one of those changed, so it is read again; otherwise the window
    // would go on showing the old bank details.
    if (m_geladen)
        mitgliederLaden(m_geladen->FirmenID, m_geladen->MitgliederID);
}
