/*
 * Picks the output device for a report and words the message when output fails. berichtDrucken()
 * takes a PDF file if berichtsdruckUmlenken() has set one, otherwise the configured or default
 * printer, and hands the device to berichtAufGeraet(). ausgabefehlerZeigen() shows a failed result
 * and stays silent on success.
 */
#include "Berichtsdrucker.h"

#include "Berichtskatalog.h"
#include "Druckeinstellung.h"
#include "Meldungsbox.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// One target for the whole process; it holds for all later prints until an empty name is set.
QString& umgelenktesZiel()
{
    static QString ziel;
    return ziel;
}

} // namespace

void berichtsdruckUmlenken(const QString& pdfDatei) { umgelenktesZiel() = pdfDatei; }

Ausgabeergebnis berichtDrucken(const Berichtsbeschreibung& bericht, int anzahl, const Fortschritt& fortschritt)
{
    const Druckeinstellung einstellung = druckeinstellungLesen();
    QPrinter drucker(QPrinter::HighResolution);
    if (!umgelenktesZiel().isEmpty()) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(umgelenktesZiel());
    } else {
        const QPrinterInfo info = einstellung.drucker.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                                : QPrinterInfo::printerInfo(einstellung.drucker);
        // A configured printer that no longer exists also ends here; the default printer does not
        // step in for it.
        if (info.isNull())
            return { Ausgabefehler::DruckFehlgeschlagen, QStringLiteral("Es ist kein Drucker eingerichtet."), 0 };
        drucker.setPrinterName(info.printerName());
    }
    if (!drucker.isValid())
        return { Ausgabefehler::DruckFehlgeschlagen, QStringLiteral("Der Drucker ist nicht bereit."), 0 };
    QPageLayout seite = einstellung.seite;
    // The report decides the orientation, overriding the one in the stored page layout.
    seite.setOrientation(bericht.ausrichtung);
    drucker.setPageLayout(seite);
    drucker.setDocName(bericht.titel);
    return berichtAufGeraet(bericht, berichtsdatenbank(), drucker, anzahl, fortschritt);
}

void ausgabefehlerZeigen(const Ausgabeergebnis& ergebnis, QWidget* eltern)
{
    if (ergebnis.erfolgreich())
        return;
    const QString text = ausgabefehlerMeldung(ergebnis.fehler);
    // Beim Drucken hilft der Grund des Geräts dem Anwender nicht; bei Dateien nennt er die Datei.
    if (ergebnis.fehler == Ausgabefehler::DruckFehlgeschlagen)
        meldung(text, Symbol::Fehler, eltern);
    else if (text.isEmpty())
        meldung(ergebnis.text, Symbol::Fehler, eltern);
    else
        meldung(text + QStringLiteral("\n\n") + ergebnis.text, Symbol::Fehler, eltern);
}
