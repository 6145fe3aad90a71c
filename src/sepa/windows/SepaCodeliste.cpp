#include "SepaCodeliste.h"

#include <QComboBox>
#include <QSignalBlocker>

void codelisteFuellen(QComboBox& liste, const QList<SepaCode>& codes)
{
    {
        const QSignalBlocker still(liste);
        liste.clear();
        for (const SepaCode& c : codes)
            liste.addItem(c.text, c.code);
        liste.setCurrentIndex(-1);
    }
    // Die erste Zeile wird gewählt, als hätte der Anwender sie gewählt: wer der Wahl folgt, erfährt es.
    if (!codes.isEmpty())
        liste.setCurrentIndex(0);
}

QString gewaehlterCode(const QComboBox& liste) { return liste.currentData().toString(); }

void codeWaehlen(QComboBox& liste, const QString& code)
{
    const int zeile = liste.findData(code);
    if (zeile >= 0)
        liste.setCurrentIndex(zeile);
}
