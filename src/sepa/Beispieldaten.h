#pragma once

#include "Fortschritt.h"

#include <QDate>
#include <QString>

/// Was BeispieldatenAnlegen geschrieben hat.
struct Beispielergebnis {
    int mitglieder = 0;
    qint64 FirmenID = 0;
    /// Leer bei Erfolg; sonst der Grund auf Deutsch (dann ist nichts geschrieben).
    QString fehler;

    bool erfolgreich() const { return fehler.isEmpty(); }
};

/**
 * Füllt eine Datenbank ohne Mitglieder mit einem Beispielbestand für den ersten Mandanten:
 * Gläubiger-ID und ein Bankkonto des Mandanten, @p anzahl aktive Mitglieder (Nummern 1 bis
 * @p anzahl) mit gültigen deutschen IBANs echter Banken des Bankleitzahlenverzeichnisses und
 * deren BIC, Mandaten, Beiträgen und je einer Zahlungszeile. Alle sind im laufenden Monat
 * unter dem ersten Einzugsintervall fällig und tragen das Kennzeichen "Abbuchung", so dass ein
 * Einzugslauf mit den Vorgaben der Mitgliederbuchhaltung alle einzieht. Erst- und
 * Folgelastschriften sind gemischt, ein Teil der Erstlastschriften trägt eine
 * Bearbeitungsgebühr. Der Bestand ist bei gleicher Anzahl immer derselbe (bis auf die Daten
 * des Monats). Wie bei einem Werbeunternehmen gehören die Mitglieder reihum sechs Werbern in
 * zwei Teams (Teamleiter mit Provisionsliste); jedes fünfte gehört der Geschäftsstelle, wenn die
 * Datenbank eine hat. Alle buchen auf das erste Erlöskonto (fehlt es, entsteht
 * "Mitgliedsbeiträge"). Alles oder nichts: eine Datenbank, die schon Mitglieder hat, bleibt unberührt.
 */
Beispielergebnis BeispieldatenAnlegen(int anzahl, const QDate& heute, const Fortschritt& fortschritt = {});
