// Die Zahlungszeilen ("Sepa Information") und die Lastschriften ("Übersicht") des
// Mitgliederfensters, immer die des geladenen Mitglieds.

#include "frmMitglieder.h"

#include "Auswahlliste.h"
#include "BerichtVorschauDrucken.h"
#include "Datumseingabe.h"
#include "Fehlerprotokoll.h"
#include "KorrespondenzRahmen.h"
#include "Listenmodell.h"
#include "Listenwerte.h"
#include "Meldungsbox.h"
#include "Mitgliederstamm.h"
#include "Mitgliedregeln.h"
#include "Sitzung.h"
#include "Speicherfehler.h"
#include "Zahlungszeilen.h"
#include "frmSepaEinzeldatensatz.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace {

// Drops decimals that are all zero: the text "5,00" becomes "5%", while "7,50" stays "7,50%".
// chop(3) removes exactly the comma and the two digits that were tested.
QString prozent(Geld satz)
{
    QString s = satz.deutsch();
    if (s.endsWith(QLatin1String(",00")))
        s.chop(3);
    return s + QLatin1Char('%');
}

} // namespace

// Works out both buttons afresh from read-only state, loaded member and current row. It has to run
// again whenever one of these changes; zahlungenAnzeigen does so after refilling the list.
void frmMitglieder::zahlungsknoepfeSchalten()
{
    // Beim Erfassen bleibt "Hinzufügen" bedienbar und sagt, dass zuerst gespeichert werden muss.
    m_cmdZahlungHinzufuegen->setEnabled(!m_nurLesen && (m_geladen || neuerDatensatz()));
    m_cmdZahlungLoeschen->setEnabled(!m_nurLesen && m_geladen && m_lvZahlungen->currentIndex().isValid());
}

// Rebuilds the list from the database instead of changing single rows, so adding and deleting end
// here too. Without a loaded member the list stays empty. A read error is logged, and the buttons
// are switched in that case as well.
void frmMitglieder::zahlungenAnzeigen()
{
    m_zahlungen->leeren();
    if (m_geladen) {
        DbFehler fehler;
        const auto zeilen = zahlungszeilenLesen(m_geladen->FirmenID, m_geladen->MitgliederID, &fehler);
        if (fehler.istFehler())
            fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der MitgliederSepaAnzeigen."),
                QStringLiteral("MitgliederBuchungAnzeigen"));
        for (const Zahlungszeile& z : zeilen) {
            // Column 0 must remain Pos, because zahlungLoeschen reads the key of the row from its
            // text. Numbers, dates and amounts carry the raw value beside the text: as text, "10"
            // would sort before "9". A missing ErloeskontoID gives an empty cell rather than a 0.
            m_zahlungen->zeileAnhaengen({ { QString::number(z.Pos), z.Pos },
                { datumAlsText(z.NaechsteFaelligkeit), z.NaechsteFaelligkeit }, { sepaTypText(z.SepaType) },
                { z.Einzugsbezeichnung }, { z.Intervall },
                { z.Beitrag.anzeige() + sitzung().Waehrungszeichen, QVariant::fromValue(z.Beitrag) },
                { z.Verwendungszweck }, { z.IBAN }, { z.BIC }, { z.Kontoinhaber },
                z.ErloeskontoID ? Listenzelle(QString::number(*z.ErloeskontoID), *z.ErloeskontoID) : Listenzelle() });
        }
    }
    zahlungsknoepfeSchalten();
}

// Clears first, so that no debits of the previous member remain when nothing is loaded. Column 0
// must remain SepaIndex, which gewaehlteBuchung reads back from its text.
void frmMitglieder::buchungenAnzeigen()
{
    m_buchungen->leeren();
    if (!m_geladen)
        return;
    DbFehler fehler;
    const auto liste = lastschriftenLesen(sitzung().FirmenID, m_geladen->FirmenID, m_geladen->MitgliederID, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der MitgliederBuchungAnzeigen."),
            QStringLiteral("MitgliederBuchungAnzeigen"));
    for (const Lastschrift& b : liste) {
        // Eine zurückgebuchte Lastschrift steht fett und rot.
        m_buchungen->zeileAnhaengen(
            { { QString::number(b.SepaIndex), b.SepaIndex },
                { b.Betrag.anzeige() + sitzung().Waehrungszeichen, QVariant::fromValue(b.Betrag) },
                { datumAlsText(b.AusfuehrungDatum), b.AusfuehrungDatum },
                { b.RueckbuchungJN ? QStringLiteral("Y") : QStringLiteral("N") },
                { b.RueckbuchungsBetrag.anzeige() + sitzung().Waehrungszeichen,
                    QVariant::fromValue(b.RueckbuchungsBetrag) },
                { prozent(b.TeamProvAktuell), QVariant::fromValue(b.TeamProvAktuell) },
                { prozent(b.ProvAktuell), QVariant::fromValue(b.ProvAktuell) } },
            b.RueckbuchungJN);
    }
}

// Returns the SepaIndex of the current row, or 0 if there is no loaded member or no row. Callers
// treat 0 as "nothing chosen"; any other result also tells them that m_geladen is set.
qint64 frmMitglieder::gewaehlteBuchung() const
{
    const QModelIndex index = m_lvBuchungen->currentIndex();
    if (!m_geladen || !index.isValid())
        return 0;
    // In a sorted view, the row on screen can differ from the row in m_buchungen: the top line may
    // be source row 3. Without mapToSource another booking would be opened.
    const auto* sortierung = qobject_cast<const QSortFilterProxyModel*>(m_lvBuchungen->model());
    const int zeile = sortierung ? sortierung->mapToSource(index).row() : index.row();
    return m_buchungen->text(zeile, 0).toLongLong();
}

void frmMitglieder::buchungBearbeiten()
{
    // m_geladen may be dereferenced here because a non-zero result implies a loaded member.
    if (const qint64 lauf = gewaehlteBuchung())
        frmSepaEinzeldatensatz::Aufruf(lauf, m_geladen->MitgliederID);
}

void frmMitglieder::provisionsabrechnungZeigen()
{
    const qint64 lauf = gewaehlteBuchung();
    if (!lauf)
        return;
    Berichtsanfrage a;
    a.Bericht = QStringLiteral("rptProvUebersicht");
    a.Anzahl = 1;
    a.SepaIndex = lauf;
    a.FirmenID = m_geladen->FirmenID;
    a.MitgliederID = QString::number(m_geladen->MitgliederID);
    BerichtVorschauDrucken(a);
}

// Makes a payment row from what the form shows now, including changes not yet saved to the member.
// The checks run from cheap to complete: saved member, required fields, formats, then the whole
// input.
void frmMitglieder::zahlungHinzufuegen()
{
    // The row takes its keys from m_geladen, which a new record lacks until it is saved.
    if (neuerDatensatz()) {
        meldung(ErstSpeichernMeldung, Symbol::Information, this);
        return;
    }
    // A true result from PflichtfelderPruefen means stop, so it leads to the return.
    if (!m_geladen
        || PflichtfelderPruefen(felder(
            { MitgliedFeld::Mitgliedsbetrag, MitgliedFeld::NaechsteFaelligkeit, MitgliedFeld::Einzugsermaechtigung })))
        return;
    // Column 3 of the chosen interval must convert to months; the same column is stored as
    // Intervall below.
    if (!istBetrag(m_txtBetrag->text()) || !intervallMonate(m_cmbEinzug->spaltenwert(3))) {
        meldung(QStringLiteral("Nur numerische Werte zugelassen!"), Symbol::Information, this);
        return;
    }
    // The input can still fail as a whole or lack a valid due date, and either would leave the row
    // without an amount or date.
    const std::optional<Mitglied> m = eingabe();
    if (!m || !m->NaechsteFaelligkeit.isValid()) {
        mitgliedSpeicherfehlerZeigen(typfehler(QStringLiteral("Betrag oder Fälligkeit fehlt.")));
        return;
    }
    Zahlungszeile z;
    z.FirmenID = m_geladen->FirmenID;
    z.MitgliederID = m_geladen->MitgliederID;
    z.Beitrag = m->Mitgliedsbetrag;
    z.NaechsteFaelligkeit = m->NaechsteFaelligkeit;
    z.SepaType = m->SepaType;
    z.Verwendungszweck = m->SepaZweck;
    z.EinzugsID = m->EinzugsID;
    z.Intervall = m_cmbEinzug->spaltenwert(3);
    z.BIC = m->BIC;
    z.IBAN = m->IBAN;
    z.Kontoinhaber = m->Kontoinhaber;
    z.MandatsID = mandatsreferenzOderVorgabe(m->MandatsID);
    z.Bankname = m->Bankname;
    // Without a chosen ErloeskontoID the row gets 1.
    z.ErloeskontoID = m->ErloeskontoID.value_or(1);
    z.blz = m->blz.trimmed();
    // After an error the method goes on to reload, so the list shows what the database holds and
    // not what was attempted.
    if (const DbFehler f = zahlungszeileHinzufuegen(z); f.istFehler()) {
        speicherfehlerZeigen(f, QStringLiteral("Fehler beim Hinzufügen der Zahlungszeile."),
            QStringLiteral("MitgliederZahlungslaufHinzufuegen"), this,
            QStringLiteral("Die Zahlungszeile wurde nicht gespeichert.\n") + f.text);
    }
    zahlungenAnzeigen();
}

// Needs a QSortFilterProxyModel as the model of the view, since the row is translated through it
// before m_zahlungen is read.
void frmMitglieder::zahlungLoeschen()
{
    const auto* sortierung = qobject_cast<const QSortFilterProxyModel*>(m_lvZahlungen->model());
    const QModelIndex zeile = sortierung->mapToSource(m_lvZahlungen->currentIndex());
    // The question stands last in the condition, so the user is asked only when there is a row to
    // delete. An invalid view index maps to an invalid source index and ends here.
    if (!zeile.isValid() || !m_geladen || !katalogfrage(74, false, QString(), this))
        return;
    const int pos = m_zahlungen->text(zeile.row(), 0).toInt();
    if (const DbFehler f = zahlungszeileLoeschen(m_geladen->FirmenID, m_geladen->MitgliederID, pos); f.istFehler()) {
        speicherfehlerZeigen(f, QStringLiteral("Fehler beim Löschen der Zahlungszeile."),
            QStringLiteral("MitgliederZahlungLoeschen"), this,
            QStringLiteral("Die Zahlungszeile wurde nicht gelöscht.\n") + f.text);
    }
    zahlungenAnzeigen();
}
