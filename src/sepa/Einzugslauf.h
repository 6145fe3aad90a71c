#pragma once

#include "FaelligeBeitraege.h"
#include "Fortschritt.h"
#include "Geld.h"
#include "SepaLaufangaben.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>

/// Was das SEPA-Fenster (oder tavctl einzug) für einen Einzugslauf festlegt.
struct Einzugsauftrag : SepaLaufangaben {
    Beitragsauswahl auswahl; ///< dieselbe Auswahl, mit der die Liste gelesen wurde
    QSet<Beitragsschluessel> angekreuzt; ///< die Beiträge, die eingezogen werden sollen
};

/// Was ein Einzugslauf erreicht hat.
struct Einzugsergebnis {
    qint64 SepaIndex = 0; ///< die gezogene Laufnummer (auch beim Testlauf verbraucht)
    int anzahl = 0; ///< eingezogene Beiträge
    Geld summe;
    QString pfad; ///< die geschriebene Datei
    /// Angekreuzte Beiträge, die beim Start nicht mehr fällig waren (anderswo geändert oder eingezogen).
    int ausgelassen = 0;
    /**
     * Mitglieder, deren angekreuzter Beitrag erst nach ihrem Austritt fällig war: er wurde nicht
     * eingezogen, sie wurden gekündigt (im Testlauf nicht gespeichert). Auch wenn sonst nichts
     * fällig war (Meldung 114).
     */
    QList<qint64> nachAustrittGekuendigt;
    /// Leer bei Erfolg; sonst der Grund auf Deutsch (nennt z. B. die Mitglieder ohne IBAN).
    QString fehler;
    /// Kopf, Positionen und Fälligkeiten sind festgeschrieben; mit einem Fehler scheiterte danach nur die Datei.
    bool laufGespeichert = false;
    /// Meldungsnummer des Katalogs für das Fenster: 114 (nichts fällig) oder 123 (Lauf gescheitert); 0 bei Erfolg.
    int meldung = 0;

    bool erfolgreich() const { return fehler.isEmpty(); }
    /// Was der Lauf über nicht eingezogene ausgetretene Mitglieder sagt; leer, wenn es keine gab.
    QString austrittsHinweis(bool testlauf) const;
};

/**
 * Der Einzugslauf: zieht die Laufnummer, liest die fälligen Beiträge der Auswahl neu, nimmt
 * die angekreuzten, die noch fällig sind, schreibt Kopf und Positionen, rückt ihre
 * Fälligkeiten vor (nur wo die Fälligkeit noch die gelesene ist) und schreibt die geprüfte
 * Datei. Alles oder nichts: die Datei erhält ihren Namen erst nach dem Commit; ein Testlauf
 * schreibt die Datei und rollt die Daten zurück. Fehler werden protokolliert und im Ergebnis
 * gemeldet.
 */
Einzugsergebnis EinzugslaufErstellen(const Einzugsauftrag& auftrag, const Fortschritt& fortschritt = {});
