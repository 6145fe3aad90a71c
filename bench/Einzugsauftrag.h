#pragma once

// Der Auftrag, mit dem die Benchmarks den monatlichen Einzug laufen lassen: alle im laufenden
// Monat fälligen Beiträge des Beispielbestands (tavctl beispieldaten), Datei nach @p ordner.
#include "Einzugslauf.h"
#include "SepaTermin.h"

inline Einzugsauftrag auftragMitAllenFaelligen(const QString& ordner)
{
    const QDate heute = QDate::currentDate();
    Einzugsauftrag a;
    a.auswahl = { 1, true, QDate(heute.year(), heute.month(), 1),
        QDate(heute.year(), heute.month(), heute.daysInMonth()), 1, QStringLiteral("*") };
    for (const FaelligerBeitrag& b : FaelligeBeitraegeLesen(a.auswahl))
        a.angekreuzt.insert(b.schluessel);
    a.painVersion = QStringLiteral("pain.008.001.08");
    a.Lastschriftart = QStringLiteral("CORE");
    a.SeqTp = QStringLiteral("FRST");
    a.Zahlungsanweisender = a.Kontoinhaber = QStringLiteral("Mein Verein e.V.");
    a.IBAN = QStringLiteral("DE89370400440532013000");
    a.BIC = QStringLiteral("COBADEFFXXX");
    a.GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    a.Ausfuehrungstermin = WochenendeUeberspringen(heute.addDays(7));
    a.ordner = ordner;
    return a;
}
