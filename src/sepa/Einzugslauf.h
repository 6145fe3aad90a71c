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
    QString pfad; ///< die geschriebene Datei (bei mehreren die erste)
    /// Alle geschriebenen Dateien, eine je Sequenztyp, mit ihrem Typ (FRST, RCUR, OOFF, FNAL).
    QList<std::pair<QString, QString>> dateien;
    /// Die Dateien sind die eines Testlaufs (ihr Name endet auf "-TEST"); die Daten sind unverändert.
    bool testlauf = false;
    /// Was die Prüfung früherer Läufe vor diesem fand (fertiggestellte oder fehlende Dateien); leer sonst.
    QString fruehereLaeufe;
    /// Dateien früherer Läufe, die unter einem Namen dieses Laufs standen: wohin sie gesichert wurden (je ein Satz).
    QStringList gesichert;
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
 * Fälligkeiten vor (nur wo die Fälligkeit noch die gelesene ist; nach einer einmaligen oder
 * letztmaligen Lastschrift endet der Einzug aus dem Mandat) und schreibt die geprüften Dateien,
 * eine je Sequenztyp, den jede Lastschrift aus ihrem Mandat hat. Alles oder nichts: die
 * Dateien erhalten ihren Namen erst nach dem Commit, ihre Entwürfe sind im Lauf vermerkt; ein
 * Testlauf schreibt Dateien mit "-TEST" im Namen und rollt die Daten zurück. Zuvor stellt er
 * Dateien früherer Läufe fertig, die ein Abbruch ohne Namen ließ. Fehler werden protokolliert
 * und im Ergebnis gemeldet.
 */
Einzugsergebnis EinzugslaufErstellen(const Einzugsauftrag& auftrag, const Fortschritt& fortschritt = {});
