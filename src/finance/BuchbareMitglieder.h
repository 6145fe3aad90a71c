#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

/// Ein Mitglied, für das eine manuelle Buchung erfasst werden kann, mit den Werten, die sie übernimmt.
struct BuchbaresMitglied {
    qint64 MitgliederID = 0;
    QString Empfaenger;
    QString Konto, IBAN, BIC, Bankname, blz;
    QDate AusgestelltAm;
    QString Email;
    Geld Mitgliedsbetrag;
    qint64 FirmenID = 0;
    qint64 PersonalID = 0;
    qint64 TeamPersonalID = 0;
    std::optional<qint64> AnredeID;
    std::optional<qint64> ErloeskontoID;
    Geld ProvisionAktuell, ProvisionVorjahr;
};

/// Die buchbaren Mitglieder des Mandanten (qryprmMitgliederFuerManuelleBuchung), nach Nummer.
QList<BuchbaresMitglied> MitgliederFuerBuchungLesen(qint64 FirmenID, DbFehler* fehler = nullptr);
