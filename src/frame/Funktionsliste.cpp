/*
 * Links the entries of a function list to Funktion values: funktionslisteFuellen() stores the
 * value beside its text, and gewaehlteFunktion() reads that value back, so the wording can change
 * without affecting the choice.
 */
#include "Funktionsliste.h"

#include <QComboBox>

QString funktionstext(Funktion funktion)
{
    switch (funktion) {
    case Funktion::BitteWaehlen:
        return QStringLiteral("Bitte wählen ...");
    case Funktion::Hinzufuegen:
        return QStringLiteral("Hinzufügen");
    case Funktion::Bearbeiten:
        return QStringLiteral("Bearbeiten");
    case Funktion::PflichtfelderZeigen:
        return QStringLiteral("Zeige Pflichtfelder");
    case Funktion::Loeschen:
        return QStringLiteral("Löschen");
    }
    return {};
}

void funktionslisteFuellen(QComboBox* liste, std::initializer_list<Funktion> funktionen)
{
    for (Funktion f : funktionen)
        liste->addItem(funktionstext(f), QVariant::fromValue(f));
}

Funktion gewaehlteFunktion(const QComboBox* liste)
{
    const QVariant wert = liste->currentData();
    // An empty list or a list without a selection yields an invalid QVariant.
    return wert.isValid() ? wert.value<Funktion>() : Funktion::BitteWaehlen;
}
