/*
 * Runs a report through Berichtslauf and draws it page by page on a paged device, either one the
 * caller passes in or a PDF file. berichtAlsPdf wraps berichtAufGeraet: it opens a QSaveFile,
 * restricts its rights, lets the pages be drawn into it and commits only after a successful
 * result. Failures travel back as an Ausgabeergebnis with a kind, a reason and a page count, and
 * ausgabefehlerMeldung turns the kind into the text for the windows.
 */
#include "Berichtsausgabe.h"

#include "Berichtslauf.h"
#include "Dateirechte.h"
#include "Einstellungen.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

/// Zählt die Seiten, ohne zu zeichnen: für den Fortschritt eines Drucks.
int seitenZaehlen(const Berichtsbeschreibung& bericht, QSqlDatabase db, const QSizeF& flaeche)
{
    // This executes the report's query and lays out each page once more than the printing itself
    // needs. A failed start gives 0, and berichtAufGeraet then meets the error in its own run and
    // reports it there.
    Berichtslauf lauf(bericht, db, flaeche);
    if (!lauf.starten())
        return 0;
    do
        lauf.seiteSetzen(nullptr);
    while (lauf.weitereSeite());
    return lauf.seite();
}

Ausgabeergebnis datenfehler(const Berichtslauf& lauf)
{
    return { Ausgabefehler::Daten, lauf.fehler().text, lauf.seite() };
}

} // namespace

QString ausgabefehlerMeldung(Ausgabefehler fehler)
{
    // There is no default branch, so a compiler can warn when a new Ausgabefehler value has no
    // case here. Keiner and Daten give an empty text, which tells the caller to show the reason
    // from Ausgabeergebnis instead.
    switch (fehler) {
    case Ausgabefehler::Keiner:
    case Ausgabefehler::Daten:
        return {};
    case Ausgabefehler::DateiVorhanden:
        return QStringLiteral("Beim exportieren trat ein Fehler auf!\nDie Datei ist bereits vorhanden!");
    case Ausgabefehler::ZugriffVerweigert:
        return QStringLiteral("Der Zugriff wurde verweigert!\nBitte wenden Sie sich an den Systemadministrator!");
    case Ausgabefehler::DateiInBenutzung:
        return QStringLiteral("Auf die Datei kann nicht zugegriffen werden, da sie von einem anderen verwendet wird!");
    case Ausgabefehler::DruckFehlgeschlagen:
        return QStringLiteral("Drucken fehlgeschlagen!\nBitte kontrollieren Sie die Verbindung zu Ihrem Drucker!");
    }
    return {};
}

QPageLayout berichtsseite(QPageLayout::Orientation ausrichtung)
{
    return QPageLayout(QPageSize(QPageSize::A4), ausrichtung, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

Ausgabeergebnis berichtAufGeraet(const Berichtsbeschreibung& bericht, QSqlDatabase db, QPagedPaintDevice& geraet,
    int kopien, const Fortschritt& fortschritt)
{
    // The area is in points, the unit the report draws in. A4 is about 595 by 842 points, and
    // margins of 15 mm take about 42.5 on each side, which leaves roughly 510 by 757.
    const QSizeF flaeche = geraet.pageLayout().paintRect(QPageLayout::Point).size();
    const int gesamt = fortschritt ? seitenZaehlen(bericht, db, flaeche) * std::max(kopien, 1) : 0;
    QPainter maler;
    if (!maler.begin(&geraet))
        return { Ausgabefehler::DruckFehlgeschlagen, QStringLiteral("Das Ausgabegerät nimmt keine Seiten an."), 0 };
    // Der Bericht zeichnet in Punkt; das Gerät rechnet in seiner Auflösung.
    const double faktor = geraet.logicalDpiX() / 72.0;
    // At 300 dpi the factor is 300 / 72, so one point covers about 4.17 device units.
    maler.scale(faktor, faktor);
    int gedruckt = 0;
    // Each copy starts a new Berichtslauf and so queries the data again. A count of 0 or less
    // still prints one copy.
    for (int kopie = 0; kopie < std::max(kopien, 1); ++kopie) {
        Berichtslauf lauf(bericht, db, flaeche);
        if (!lauf.starten()) {
            maler.end();
            return datenfehler(lauf);
        }
        do {
            // gedruckt runs on across the copies, so the first page of the second copy gets a new
            // sheet too. Only the very first page uses the one that begin() opened.
            if (gedruckt > 0 && !geraet.newPage()) {
                maler.end();
                return { Ausgabefehler::DruckFehlgeschlagen, QStringLiteral("Neue Seite abgelehnt."), gedruckt };
            }
            lauf.seiteSetzen(&maler);
            if (lauf.fehler().istFehler()) {
                maler.end();
                return datenfehler(lauf);
            }
            ++gedruckt;
            // The total was counted in an earlier run, and the data may have grown since. With 3
            // pages counted, the fourth is reported as 4 of 4, not 4 of 3.
            if (fortschritt)
                fortschritt(gedruckt, std::max(gesamt, gedruckt));
        } while (lauf.weitereSeite());
    }
    if (!maler.end())
        return { Ausgabefehler::DruckFehlgeschlagen, QStringLiteral("Der Druck wurde nicht abgeschlossen."), gedruckt };
    return { Ausgabefehler::Keiner, {}, gedruckt };
}

Ausgabeergebnis berichtAlsPdf(const Berichtsbeschreibung& bericht, QSqlDatabase db, const QString& datei, bool ersetzen,
    const Fortschritt& fortschritt)
{
    const QFileInfo ziel(datei);
    if (ziel.exists() && !ersetzen)
        return { Ausgabefehler::DateiVorhanden, QStringLiteral("Die Datei %1 ist bereits vorhanden.").arg(datei), 0 };
    if (ziel.exists() && !ziel.isWritable())
        return { Ausgabefehler::ZugriffVerweigert,
            QStringLiteral("Die Datei %1 darf nicht geschrieben werden.").arg(datei), 0 };
    QSaveFile ausgabe(datei);
    if (!ausgabe.open(QIODevice::WriteOnly))
        return { Ausgabefehler::ZugriffVerweigert,
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(datei, ausgabe.errorString()), 0 };
    // Berichte nennen Namen, Anschriften und IBANs: wie die anderen Dateien des Programms nur für
    // den Besitzer (oder die eingestellte Gruppe), bevor die erste Seite hineingeht.
    if (const QString grund = Dateirechte::dateiSchuetzen(ausgabe, dateiGruppe()); !grund.isEmpty()) {
        ausgabe.cancelWriting();
        return { Ausgabefehler::ZugriffVerweigert,
            QStringLiteral("Die Datei %1 kann nicht geschützt werden: %2").arg(datei, grund), 0 };
    }
    Ausgabeergebnis ergebnis;
    {
        // The inner block ends the life of the PDF writer before the file under it is committed or
        // discarded.
        QPdfWriter pdf(&ausgabe);
        pdf.setTitle(bericht.titel);
        pdf.setCreator(QStringLiteral("TAV"));
        pdf.setPageLayout(berichtsseite(bericht.ausrichtung));
        ergebnis = berichtAufGeraet(bericht, db, pdf, 1, fortschritt);
    }
    if (!ergebnis.erfolgreich()) {
        ausgabe.cancelWriting();
        return ergebnis;
    }
    // Until this call the target keeps its old content, because QSaveFile writes to a temporary
    // file.
    if (!ausgabe.commit())
        return { Ausgabefehler::DateiInBenutzung,
            QStringLiteral("Die Datei %1 kann nicht ersetzt werden: %2").arg(datei, ausgabe.errorString()), 0 };
    return ergebnis;
}
