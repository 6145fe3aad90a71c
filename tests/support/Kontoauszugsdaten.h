#pragma once

#include <QByteArray>
#include <QString>

class Testumgebung;

/**
 * Ein Bestand für die Tests der Kontoauszüge: Mandant 1 mit einem Konto, vier Mitglieder und
 * zwei Einzugsläufe, in denen dieselben End-to-End-Referenzen verschiedene Mitglieder meinen.
 *
 * Lauf 1 (ausgeführt 02.11.2026): Pos 0 Mitglied 101 (0001), Pos 1 Mitglied 102 (0002),
 * Pos 2 Mitglied 103 (0003). Lauf 2 (01.12.2026): Pos 0 Mitglied 103 (0001), Pos 1 Mitglied
 * 101 (0002), Pos 2 Mitglied 102 (0003). Mitglied 105 hat keine Einzugsposition.
 */
namespace Kontoauszugsdaten {
inline const QString EigeneIBAN = QStringLiteral("DE02120300000000202051");
inline const QString IbanMitglied101 = QStringLiteral("DE89370400440532013000");
inline const QString IbanMitglied102 = QStringLiteral("DE75512108001245126199");
inline const QString IbanMitglied103 = QStringLiteral("DE12500105170648489890");
inline const QString IbanMitglied105 = QStringLiteral("DE44500105175407324931");

/// Legt den Bestand an; Ergebnis ist die ID des Kontos des Mandanten.
qint64 anlegen(const Testumgebung& u);

/**
 * Ein camt.053.001.08-Auszug vom 05.12.2026: die Gutschrift des Laufs 2 und zwei
 * Rücklastschriften: Mitglied 101 aus Lauf 2 (End-to-End 0002, AC04) und Mitglied 103 aus
 * Lauf 1 (End-to-End 0003, MD06, mit 3,00 € Gebühr), die über IBAN und Betrag allein Lauf 2
 * träfe.
 */
QByteArray camtMitRuecklastschriften();
}
