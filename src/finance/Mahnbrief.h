#pragma once

#include "Textverarbeitung.h"

#include <QDate>
#include <QString>

/// Was der Druck eines Mahnbriefs ergab.
struct Mahnbriefergebnis {
    bool gedruckt = false;
    /// Was dem Anwender zu sagen ist; leer, wenn gedruckt wurde oder es nichts zu mahnen gab.
    QString meldung;
};

/// Die Vorlage einer Mahnstufe ("Stufe 2" → "Mahnung_Stufe2.doc"); leer für jede andere Stufe.
QString mahnbriefVorlage(const QString& Stufe);

/**
 * Druckt den Mahnbrief einer zurückgebuchten Lastschrift: die Vorlage der Stufe aus dem Ordner
 * Schriftverkehr des Programmordners, ihre Textmarken mit den Daten aus qryprmMahnungInWord
 * gefüllt. Die Vorlage bleibt unverändert; gedruckt wird eine gefüllte Kopie. Hat das Mitglied
 * in dem Lauf mehrere zurückgebuchte Positionen dieser Stufe, nennt der Brief ihre Summen.
 *
 * @param heute Tag des Briefs; die Zahlungsfrist endet zehn Tage danach.
 * @param warten wird gerufen, solange die Textverarbeitung druckt.
 */
Mahnbriefergebnis MahnungInWordDrucken(qint64 FirmenID, qint64 MitgliederID, qint64 SepaIndex, const QString& Stufe,
    const QDate& heute = QDate::currentDate(), const Textverarbeitung::Druckwarten& warten = {});
