#pragma once

#include "Geld.h"
#include "PainVersion.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class SepaXmlAusgabe;

/// Die drei Schreibweisen der Läufe: Einzugslauf, Neuerstellung eines alten Laufs, manueller Lauf.
enum class SepaVariante { Einzugslauf, Neuerstellung, ManuellerLauf };

/// Die Kopfwerte einer SEPA-Datei.
struct SepaKopfdaten {
    QString painVersion;
    QString MsgId;
    QDateTime CreDtTm;
    QString InitgPty;
    QString PmtInfId;
    QString LclInstrm; ///< nur Lastschrift: CORE, COR1 oder B2B
    QString SeqTp; ///< nur Lastschrift: FRST, RCUR, OOFF oder FNAL
    QDate Termin; ///< Fälligkeit (Lastschrift) bzw. Ausführung (Überweisung)
    QString Name; ///< eigener Name: Gläubiger einer Lastschrift, Zahler einer Überweisung
    QString IBAN;
    QString BIC;
    QString GlaeubigerId; ///< nur Lastschrift
    QString Programmversion; ///< für die Kommentarzeile des manuellen Laufs
};

/// Die Anschrift eines Zahlers, wie sie in der Lastschrift steht (bereinigte Texte).
struct SepaAnschrift {
    QString Strasse; ///< Straße mit Hausnummer
    QString PLZ;
    QString Ort;
    QString Land; ///< Länderkürzel; leer: die Lastschrift trägt keine Anschrift

    bool leer() const { return Land.isEmpty(); }
};

/// Eine Zahlung der Datei.
struct SepaTransaktion {
    QString EndToEndId;
    Geld Betrag;
    QString MndtId; ///< nur Lastschrift
    QDate DtOfSgntr; ///< nur Lastschrift
    QString Name; ///< Zahler einer Lastschrift, Empfänger einer Überweisung
    QString IBAN;
    QString BIC;
    QString Verwendungszweck;
    /// Nur Lastschrift: die Anschrift des Zahlers, die ein Zahler außerhalb des EWR braucht.
    SepaAnschrift Anschrift;
};

/// Die Kennung einer neuen Zahlung, über alle Läufe eindeutig: Laufnummer und Nummer der Zahlung im Lauf ("17-0002").
QString SepaEndToEndId(qint64 laufnummer, int nummer);

/**
 * Die Kennung des Sammlers (PmtInfId) einer Datei, über alle Läufe und Dateien eindeutig: die
 * Sammlerreferenz des Fensters, die Laufnummer und der Sequenztyp der Datei ("ID-0001-17-RCUR";
 * eine Überweisung ohne Sequenztyp). Die Bank erkennt an ihr einen doppelt eingereichten
 * Sammler; eine Referenz, die für alle Läufe gleich bliebe, hielte sie jeden zweiten dafür.
 */
QString SepaPmtInfId(const QString& sammlerreferenz, qint64 laufnummer, const QString& SeqTp);

/// Der höchste Betrag einer Zahlung, den die SEPA-Formate zulassen; eine Datei mit einem höheren lehnt die Bank ab.
inline constexpr Geld SepaHoechstbetrag = Geld::ausCent(99999999999);

/// "ID-" + yyMMdd + "-" + hhmm des Zeitpunkts.
QString SepaMsgId(const QDateTime& zeitpunkt);

/// Die Zahl der Zahlungen und ihre Summe, wie sie in der Datei stehen (jeder Betrag auf Cent gerundet).
Geld SepaKontrollsumme(const QList<SepaTransaktion>& transaktionen);

/**
 * Schreibt den Text einer SEPA-Datei in die Ausgabe, bis zum abschließenden Zeilenende.
 * Anzahl und Kontrollsumme werden aus den Zahlungen selbst gezählt, damit sie immer zu ihnen
 * passen. Lehnt der Abnehmer der Ausgabe ein Stück ab, endet das Schreiben bald danach.
 */
void SepaDokumentSchreiben(SepaXmlAusgabe& ausgabe, SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen);

/// Der Text einer SEPA-Datei am Stück (ohne abschließendes Zeilenende), für kleine Dateien und Vorschauen.
QString SepaDokumentErstellen(
    SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf, const QList<SepaTransaktion>& transaktionen);
