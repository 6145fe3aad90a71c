// Die Zahlungszeilen ("Sepa Information") und die Lastschriften ("Übersicht") des
// Mitgliederfensters, immer die des geladenen Mitglieds.

#include "frmMitglieder.h"

#include "Auswahlliste.h"
#include "Datumseingabe.h"
#include "Fehlerprotokoll.h"
#include "KorrespondenzRahmen.h"
#include "Meldungsbox.h"
#include "Mitgliederstamm.h"
#include "Mitgliedregeln.h"
#include "Sitzung.h"
#include "Speicherfehler.h"
#include "Zahlungszeilen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

void fettRot(QTreeWidgetItem* zeile)
{
    for (int s = 0; s < zeile->columnCount(); ++s) {
        QFont schrift = zeile->font(s);
        schrift.setBold(true);
        zeile->setFont(s, schrift);
        zeile->setForeground(s, Qt::red);
    }
}

QString prozent(Geld satz)
{
    QString s = satz.deutsch();
    if (s.endsWith(QLatin1String(",00")))
        s.chop(3);
    return s + QLatin1Char('%');
}

} // namespace

void frmMitglieder::zahlungsknoepfeSchalten()
{
    // Beim Erfassen bleibt "Hinzufügen" bedienbar und sagt, dass zuerst gespeichert werden muss.
    m_cmdZahlungHinzufuegen->setEnabled(!m_nurLesen && (m_geladen || neuerDatensatz()));
    m_cmdZahlungLoeschen->setEnabled(!m_nurLesen && m_geladen && m_lvZahlungen->currentItem());
}

void frmMitglieder::zahlungenAnzeigen()
{
    m_lvZahlungen->clear();
    if (m_geladen) {
        DbFehler fehler;
        const auto zeilen = zahlungszeilenLesen(m_geladen->FirmenID, m_geladen->MitgliederID, &fehler);
        if (fehler.istFehler())
            fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der MitgliederSepaAnzeigen."),
                QStringLiteral("MitgliederBuchungAnzeigen"));
        for (const Zahlungszeile& z : zeilen) {
            new QTreeWidgetItem(m_lvZahlungen,
                { QString::number(z.Pos), datumAlsText(z.NaechsteFaelligkeit), sepaTypText(z.SepaType),
                    z.Einzugsbezeichnung, z.Intervall, betragText(z.Beitrag, 2) + sitzung().Waehrungszeichen,
                    z.Verwendungszweck, z.IBAN, z.BIC, z.Kontoinhaber,
                    z.ErloeskontoID ? QString::number(*z.ErloeskontoID) : QString() });
        }
    }
    zahlungsknoepfeSchalten();
}

void frmMitglieder::buchungenAnzeigen()
{
    m_lvBuchungen->clear();
    if (!m_geladen)
        return;
    DbFehler fehler;
    const auto liste = lastschriftenLesen(sitzung().FirmenID, m_geladen->FirmenID, m_geladen->MitgliederID, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der MitgliederBuchungAnzeigen."),
            QStringLiteral("MitgliederBuchungAnzeigen"));
    for (const Lastschrift& b : liste) {
        auto* zeile = new QTreeWidgetItem(m_lvBuchungen,
            { QString::number(b.SepaIndex), betragText(b.Betrag, 2) + sitzung().Waehrungszeichen,
                datumAlsText(b.AusfuehrungDatum), b.RueckbuchungJN ? QStringLiteral("Y") : QStringLiteral("N"),
                betragText(b.RueckbuchungsBetrag, 2) + sitzung().Waehrungszeichen, prozent(b.TeamProvAktuell),
                prozent(b.ProvAktuell) });
        if (b.RueckbuchungJN)
            fettRot(zeile);
    }
}

void frmMitglieder::zahlungHinzufuegen()
{
    if (neuerDatensatz()) {
        meldung(ErstSpeichernMeldung, Symbol::Information, this);
        return;
    }
    if (!m_geladen
        || PflichtfelderPruefen(felder(
            { MitgliedFeld::Mitgliedsbetrag, MitgliedFeld::NaechsteFaelligkeit, MitgliedFeld::Einzugsermaechtigung })))
        return;
    if (!istBetrag(m_txtBetrag->text()) || !intervallMonate(m_cmbEinzug->spaltenwert(3))) {
        meldung(QStringLiteral("Nur numerische Werte zugelassen!"), Symbol::Information, this);
        return;
    }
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
    z.ErloeskontoID = m->ErloeskontoID.value_or(1);
    z.blz = m->blz.trimmed();
    if (const DbFehler f = zahlungszeileHinzufuegen(z); f.istFehler()) {
        speicherfehlerZeigen(f, QStringLiteral("Fehler beim Hinzufügen der Zahlungszeile."),
            QStringLiteral("MitgliederZahlungslaufHinzufuegen"), this,
            QStringLiteral("Die Zahlungszeile wurde nicht gespeichert.\n") + f.text);
    }
    zahlungenAnzeigen();
}

void frmMitglieder::zahlungLoeschen()
{
    const QTreeWidgetItem* zeile = m_lvZahlungen->currentItem();
    if (!zeile || !m_geladen || !katalogfrage(74, false, QString(), this))
        return;
    if (const DbFehler f = zahlungszeileLoeschen(m_geladen->FirmenID, m_geladen->MitgliederID, zeile->text(0).toInt());
        f.istFehler()) {
        speicherfehlerZeigen(f, QStringLiteral("Fehler beim Löschen der Zahlungszeile."),
            QStringLiteral("MitgliederZahlungLoeschen"), this,
            QStringLiteral("Die Zahlungszeile wurde nicht gelöscht.\n") + f.text);
    }
    zahlungenAnzeigen();
}
