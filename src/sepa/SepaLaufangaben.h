#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

/// Was das SEPA-Fenster für jeden Lauf festlegt: eigenes Konto, Codes, Termin und Zielordner.
struct SepaLaufangaben {
    QString painVersion; ///< "Pain-Einstellung"
    QString Lastschriftart; ///< CORE, COR1 oder B2B (nur Lastschrift)
    QString SeqTp; ///< Sequenztyp der Datei: FRST, RCUR, OOFF oder FNAL (nur Lastschrift)
    QString Zahlungsanweisender;
    QString Kontoinhaber; ///< eigener Kontoinhaber (Gläubiger bzw. Zahler einer Überweisung)
    QString IBAN, BIC, Bankname; ///< eigenes Konto
    QString GlaeubigerId; ///< SEPA-Gläubiger-Identifikationsnummer (nur Lastschrift)
    QString Sammlerreferenz = QStringLiteral("ID-0001");
    QDate Ausfuehrungstermin;
    QString ordner; ///< Zielordner der Datei
    bool testlauf = false; ///< Datei schreiben, Daten unverändert lassen

    QString anwender;
    QDateTime zeitpunkt; ///< "jetzt" des Laufs (Erstellungsdatum, Nachrichten-ID)
};
