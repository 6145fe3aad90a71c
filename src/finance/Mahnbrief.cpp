/*
 * Prints a reminder letter for returned direct debits. MahnungInWordDrucken runs the stored query,
 * lets mahnbriefWerte turn the rows of the requested stage into bookmark texts, fills the template
 * of that stage and prints a copy from a temporary folder. The checks run in a fixed order: data
 * first, then word processor, then template. A case with nothing to remind of therefore ends
 * silently, even where no word processor is installed.
 */
#include "Mahnbrief.h"

#include "Datenbank.h"
#include "Datumseingabe.h"
#include "Geld.h"
#include "GespeicherteAbfrage.h"
#include "Sitzung.h"
#include "Textverarbeitung.h"
#include "Textvorlage.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

/// Die Frist, die ein Mahnbrief zum Zahlen lässt, in Kalendertagen.
constexpr int Zahlungsfrist = 10;

using Textmarkenwerte = QList<QPair<QString, QString>>;

/**
 * Die Werte der Textmarken aus den Zeilen der Abfrage, die zur Stufe des Briefs gehören; nichts
 * ohne eine solche Zeile. Positionen eines Laufs in verschiedenen Stufen bekommen je ihren Brief;
 * keiner fordert, was ein anderer schon fordert. Eine Abfrage ohne die Spalte Stufe (eine vom
 * Anwender geänderte) und eine unbekannte Stufe nehmen jede Zeile.
 */
std::optional<Textmarkenwerte> mahnbriefWerte(QSqlQuery& q, const QString& stufe, const QDate& heute)
{
    // Rows are filtered only if the query has the column and the stage has a template; otherwise
    // gehoertZumBrief accepts every row.
    const bool nachStufe = q.record().indexOf(QStringLiteral("Stufe")) >= 0 && !mahnbriefVorlage(stufe).isEmpty();
    const auto gehoertZumBrief = [&] { return !nachStufe || q.value(QStringLiteral("Stufe")).toString() == stufe; };
    bool gefunden = false;
    // Stops on the first matching row and leaves the query there. The personal data below is read
    // from this row alone.
    while (!gefunden && q.next())
        gefunden = gehoertZumBrief();
    if (!gefunden)
        return std::nullopt;
    const auto text = [&q](const char* spalte) { return q.value(QLatin1String(spalte)).toString(); };
    const QString name = text("MitgliedsName");
    const QString vorname = text("Vorname");
    Textmarkenwerte werte {
        { QStringLiteral("TM_Mitgliedsnummer"), QString::number(q.value(QStringLiteral("MitgliederID")).toLongLong()) },
        { QStringLiteral("TM_Datum"), datumAlsText(heute) },
        { QStringLiteral("Tm_Anrede"), text("Anrede") },
        { QStringLiteral("Tm_Name"), vorname.isEmpty() ? name : name + QStringLiteral(", ") + vorname },
        { QStringLiteral("Tm_Strasse"), text("Strasse") },
        { QStringLiteral("Tm_PLZ_Ort"), (text("plz") + u' ' + text("Ort")).trimmed() },
        { QStringLiteral("TM_PersönlicheAnrede"), text("PAnrede") },
        { QStringLiteral("TM_Zahlungsdatum"), datumAlsText(heute.addDays(Zahlungsfrist)) },
        { QStringLiteral("Tm_IBAN"), text("IBAN") },
        { QStringLiteral("Tm_BIC"), text("BIC") },
        { QStringLiteral("Tm_MandatsID"), text("MandatsID") },
        { QStringLiteral("Tm_AusgestelltAm"), datumAlsText(q.value(QStringLiteral("AusgestelltAm")).toDate()) },
        { QStringLiteral("Tm_SEPAID"), text("SEPAID") },
    };
    Geld betrag, zusatz;
    // The query already stands on the first matching row, so the loop adds before it advances;
    // starting with next() would lose that row. A continue still runs the condition and so moves
    // on. Two rows of 30.00 and 20.00 with 5.00 extra each give 50.00, 10.00 and a total of 60.00.
    do {
        if (!gehoertZumBrief())
            continue;
        betrag += Geld::ausVariant(q.value(QStringLiteral("RueckbuchungsBetrag")));
        zusatz += Geld::ausVariant(q.value(QStringLiteral("ZusatzBetrag")));
    } while (q.next());
    werte.append({ QStringLiteral("Tm_Betrag"), betrag.deutsch() });
    werte.append({ QStringLiteral("TM_Zusatzkosten"), zusatz.deutsch() });
    werte.append({ QStringLiteral("TM_GesamtBetrag"), (betrag + zusatz).deutsch() });
    return werte;
}

QString vorlageNichtGeoeffnet(const QString& vorlage)
{
    return QStringLiteral("Die Dokumentvorlage '%1' konnte nicht geöffnet werden !").arg(vorlage);
}

} // namespace

QString mahnbriefVorlage(const QString& Stufe)
{
    // The comparison is exact, including case and the space: "Stufe 2" gives "Mahnung_Stufe2.doc",
    // while "stufe 2" and "Stufe 4" give empty text.
    for (const char* stufe : { "1", "2", "3" })
        if (Stufe == QLatin1String("Stufe ") + QLatin1String(stufe))
            return QStringLiteral("Mahnung_Stufe%1.doc").arg(QLatin1String(stufe));
    return {};
}

Mahnbriefergebnis MahnungInWordDrucken(qint64 FirmenID, qint64 MitgliederID, qint64 SepaIndex, const QString& Stufe,
    const QDate& heute, const Textverarbeitung::Druckwarten& warten)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMahnungInWord"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prmMitgliederID"), MitgliederID)
        .binden(QStringLiteral("prmSepaIndex"), SepaIndex);
    if (!a.ausfuehren())
        return { false, QStringLiteral("Die Daten des Mahnbriefs lassen sich nicht lesen: %1").arg(a.fehler().text) };
    const std::optional<Textmarkenwerte> werte = mahnbriefWerte(a.query(), Stufe, heute);
    // Neither printed nor a message: this tells the caller that there was nothing to remind of.
    if (!werte)
        return {};
    if (Textverarbeitung::programm().isEmpty())
        return { false, Textverarbeitung::keineVerbindungText() };

    const QString vorlagenname = mahnbriefVorlage(Stufe);
    // An unknown stage gets this far because mahnbriefWerte then takes every row, so it has to be
    // stopped here.
    if (vorlagenname.isEmpty())
        return { false, vorlageNichtGeoeffnet(vorlagenname) };
    const QString ordner = QDir(sitzung().Programmordner).filePath(QStringLiteral("Schriftverkehr"));
    QString fehler;
    std::optional<Textvorlage> vorlage
        = Textvorlage::oeffnen(Textvorlage::pfadAufloesen(ordner, vorlagenname), &fehler);
    if (!vorlage)
        return { false, vorlageNichtGeoeffnet(vorlagenname) };
    // Textmarken, die die Vorlage nicht hat, bleiben weg.
    for (const auto& [textmarke, wert] : *werte)
        vorlage->fuellen(textmarke, wert);

    // The folder and the filled letter in it are deleted when this function returns, so the letter
    // is available for printing only until then.
    const QTemporaryDir ablage;
    const QString brief = ablage.filePath(QStringLiteral("Mahnung.") + vorlage->dateiendung());
    // The steps run from left to right and stop at the first failure. An invalid folder sets no
    // error text, which is why the message below has a fallback.
    if (!ablage.isValid() || !vorlage->speichern(brief, &fehler) || !Textverarbeitung::drucken(brief, &fehler, warten))
        return { false,
            fehler.isEmpty() ? QStringLiteral("Für den Mahnbrief ist kein Platz im temporären Ordner.") : fehler };
    return { true, {} };
}
