/*
 * Opens things outside the program: the handbook, other PDF files, the manufacturer's page, the
 * correspondence folder, the calculator and a map. Files go to the program that Shell reports for
 * them, and the handbook and PDF functions show a message when that fails. Paths of supplied files
 * are built from the session's program folder.
 */
#include "Programmstarts.h"

#include "Einstellungen.h"
#include "Kartenadresse.h"
#include "Meldungsbox.h"
#include "Shell.h"
#include "Sitzung.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

const QString Handbuch = QStringLiteral("Hilfe/Benutzerhandbuch.pdf");

// QDir::filePath just joins the parts and does not check that the result exists; an absolute pfad
// would come back unchanged.
QString imProgrammordner(const QString& pfad) { return QDir(sitzung().Programmordner).filePath(pfad); }

} // namespace

// Builds a command line without starting it. Both parts are quoted so that spaces do not split
// them: /opt/view and /tmp/a b.pdf give "/opt/view" "/tmp/a b.pdf". Without an associated program
// the result is empty.
QString ProgrammFuerDateiErmitteln(const QString& datei)
{
    const QString programm = Shell::zugeordnetesProgramm(datei);
    if (programm.isEmpty())
        return {};
    const QChar q = QLatin1Char('"');
    return q + programm + q + QLatin1Char(' ') + q + datei + q;
}

void benutzerhandbuchOeffnen()
{
    const QString datei = imProgrammordner(Handbuch);
    // Looked up before the file is checked, so if no program is found, that is the message shown,
    // even if the handbook is missing too.
    const QString programm = Shell::zugeordnetesProgramm(datei);
    if (programm.isEmpty()) {
        meldung(QStringLiteral("Um das Benutzerhandbuch.pdf zu starten, konnte kein passendes Programm "
                               "ermittelt werden."),
            Symbol::Information);
        return;
    }
    // Ein fehlendes Handbuch wird vor dem Start erkannt: das Anzeigeprogramm selbst würde
    // starten und den Fehler nur in seinem eigenen Fenster melden.
    if (!QFileInfo(datei).isFile() || !Shell::programmStarten(programm, { datei }))
        meldung(QStringLiteral("Die Hilfedatei wurde nicht im Verzeichnis %1 gefunden!").arg(datei), Symbol::Fehler);
}

bool pdfOeffnen(const QString& datei)
{
    const QString programm = Shell::zugeordnetesProgramm(datei);
    // The file check comes first, so no program is started for a missing file. On false the user
    // has already seen a message, and the caller need not add one.
    if (QFileInfo(datei).isFile() && Shell::programmStarten(programm, { datei }))
        return true;
    meldung(QStringLiteral("Das Benutzerhandbuch konnte nicht geladen werden!\n"
                           "Es konnte kein Programm zum Anzeigen von PDF-Dateien ermittelt werden!"),
        Symbol::Warnung);
    return false;
}

QString herstellerseite()
{
    return Einstellungen::lesen(QStringLiteral("Herstellerseite"), QStringLiteral("https://www.ebrix.de"));
}

// Uses the same function that supplies the address elsewhere, so a configured page applies here
// too.
void herstellerseiteOeffnen() { Shell::oeffnen(herstellerseite()); }

void schriftverkehrOeffnen() { Shell::oeffnen(imProgrammordner(QStringLiteral("Schriftverkehr"))); }

void taschenrechnerStarten() { Shell::programmStarten(Shell::taschenrechner(), {}); }

// The three parts are all strings, so swapped arguments would compile unnoticed; the order is
// postcode, town, street. If they yield no address text, nothing is opened.
void karteZeigen(const QString& plz, const QString& ort, const QString& strasse)
{
    const QString adresse = kartenadresseText(plz, ort, strasse);
    if (!adresse.isEmpty())
        QDesktopServices::openUrl(kartenadresse(adresse));
}
