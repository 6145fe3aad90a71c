#pragma once

#include "Fortschritt.h"
#include "Geld.h"
#include "PainVersion.h"
#include "SepaLaufangaben.h"

#include <QList>
#include <QString>

#include <optional>

/// Eine Zahlung des manuellen Laufs: eine gespeicherte Buchung mit ihren Werten.
struct ManuellePosition {
    /// Die Buchung der Liste; der Lauf vermerkt an ihr seine Nummer. 0: keine gespeicherte Buchung.
    qint64 BuchungID = 0;
    /// Der Lauf, der die Buchung schon eingezogen hatte, als die Liste übergeben wurde; 0: keiner.
    /// Trägt sie beim Lauf einen anderen (oder gibt es sie nicht mehr), hält sie ihn auf.
    qint64 eingezogenMit = 0;
    /// Das Mitglied des Mandanten; eine Lastschrift zieht unter seinem gespeicherten Mandat ein.
    qint64 MitgliederID = 0;
    QString Empfaenger;
    QString Konto, blz, Bankname;
    QString IBAN, BIC;
    QString Verwendungszweck;
    Geld Betrag;
    qint64 PersonalID = 0;
    qint64 TeamPersonalID = 0;
    std::optional<qint64> ErloeskontoID;
    Geld ProvAktuell, ProvVorjahr;
};

/// Was das SEPA-Fenster für einen manuellen Lauf aus der Buchungsliste festlegt.
struct ManuellerAuftrag : SepaLaufangaben {
    SepaArt art = SepaArt::Lastschrift;
    qint64 FirmenID = 0; ///< der Mandant der Buchungen
    QList<ManuellePosition> positionen; ///< in der Reihenfolge der Liste
    QString Programmversion; ///< für die Kommentarzeile der Datei
};

/// Was ein manueller Lauf erreicht hat.
struct ManuellesErgebnis {
    qint64 SepaIndex = 0; ///< 0, wenn der Lauf keine Nummer behalten hat (Testlauf, Fehler)
    int anzahl = 0;
    Geld summe;
    QString pfad; ///< die geschriebene Datei
    /// Leer bei Erfolg; sonst der Grund auf Deutsch (nennt z. B. die Mitglieder ohne IBAN).
    QString fehler;
    /// Kopf und Positionen sind festgeschrieben; mit einem Fehler scheiterte danach nur die Datei.
    bool laufGespeichert = false;

    bool erfolgreich() const { return fehler.isEmpty(); }
};

/**
 * Der manuelle Lauf: eine Lastschrift- oder Überweisungsdatei mit einer Zahlung je Position, dazu
 * SepaKopf und je Position eine Zeile SepaPositionen; an Mitgliedern ändert er nichts. Die
 * Laufnummer wird in der Transaktion gezogen (ein Testlauf gibt sie mit dem Zurückrollen wieder
 * frei). Eine Lastschrift trägt Mandatsreferenz und Unterschriftsdatum, wie sie am Mitglied
 * gespeichert sind; die eingezogenen Buchungen tragen danach die Nummer des Laufs. Alles oder
 * nichts: Positionen ohne gültige IBAN, ohne Namen, ohne Betrag oder (bei einer Lastschrift) ohne
 * Mandat am Mitglied halten den ganzen Lauf auf; bei einer Bank außerhalb des EWR ebenso eine fehlende
 * oder nicht passende BIC und (nur bei einer Lastschrift) eine fehlende Anschrift des Mitglieds, nach
 * denselben Regeln wie im Einzugslauf, ebenso Buchungen, die seit der Übergabe ein
 * anderer Lauf eingezogen hat oder die gelöscht wurden (etwa an einem anderen Arbeitsplatz); die geprüfte Datei erhält ihren Namen erst nach
 * dem Commit, eine vorhandene Datei gleichen Namens wird davor datiert gesichert. Fehler werden
 * protokolliert und im Ergebnis gemeldet.
 */
ManuellesErgebnis ManuellerLaufErstellen(const ManuellerAuftrag& auftrag, const Fortschritt& fortschritt = {});
