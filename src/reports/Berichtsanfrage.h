#pragma once

#include <QDate>
#include <QString>

/// Die Texte der Felder der Mitglieder-Statistik, so wie das Fenster sie zeigt.
struct Statistiktexte {
    QString Gesamtanzahl;
    QString Gueltig;
    QString Storniert;
    QString Jaehrlich;
    QString Vierteljaehrlich;
    QString Halbjaehrlich;
    QString Monatlich;
};

/**
 * Was ein Aufrufer von einem Bericht will: welcher Bericht, Vorschau oder Druck, und die
 * Werte, die ihn filtern. "Alle" heißt: PersonalID 0 (beim Einzelnachweis -1), Jahr -1,
 * Monat 100, MitgliederID und BesitzerJN "%".
 */
struct Berichtsanfrage {
    QString Bericht;
    bool Drucken = false;
    int Anzahl = 1;
    qint64 SepaIndex = 0;
    int Jahr = -1;
    int Monat = 100;
    qint64 FirmenID = 0;
    qint64 PersonalID = 0;
    QDate DatumVon;
    QDate DatumBis;
    QString MitgliederID = QStringLiteral("%");
    /// "%" alle, sonst "J" (nur Besitzer) oder "N" (nur andere).
    QString BesitzerJN = QStringLiteral("%");
    bool ArchivJN = false;
    /// Nur für rptMitgliederStatistik: die Zahlen aus dem Statistikfenster.
    Statistiktexte statistik;
};
