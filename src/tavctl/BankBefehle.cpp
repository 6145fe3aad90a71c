#include "BankBefehle.h"

#include "BLZImport.h"
#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Iban.h"
#include "Sitzung.h"
#include "Terminal.h"

#include <QSqlQuery>

namespace {

/// Die Argumente ohne "--programmordner DIR".
QStringList positionen(const QStringList &argumente)
{
    QStringList ergebnis;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        if (argumente.at(i) == QLatin1String("--programmordner"))
            ++i;
        else
            ergebnis.append(argumente.at(i));
    }
    return ergebnis;
}

/// Öffnet DB/Daten.mdb des Programmordners als Hauptverbindung.
bool datenbankOeffnen(const QStringList &argumente)
{
    const QString pfad = datenbankPfad(programmordnerErmitteln(argumente));
    const DbFehler fehler = sqliteOeffnen(pfad, Verbindung::Haupt);
    if (fehler.istFehler()) {
        fehlerAusgeben(QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden: %2").arg(pfad, fehler.text));
        return false;
    }
    return true;
}

} // namespace

int ibanBerechnenBefehl(const QStringList &argumente)
{
    const QStringList werte = positionen(argumente);
    if (werte.size() != 3) {
        fehlerAusgeben(QStringLiteral("Aufruf: tavctl iban-berechnen LAND BLZ KONTO [--programmordner DIR]"));
        return 2;
    }
    if (!datenbankOeffnen(argumente))
        return 2;
    DbFehler fehler;
    const QString iban = IBANBerechnen(werte.at(0), werte.at(1), werte.at(2), &fehler);
    verbindungSchliessen(Verbindung::Haupt);
    if (fehler.istFehler()) {
        fehlerAusgeben(QStringLiteral("Fehler beim Lesen der Länderformate: %1").arg(fehler.text));
        return 2;
    }
    if (iban.isEmpty()) {
        fehlerAusgeben(QStringLiteral("Für das Land \"%1\" kann keine IBAN berechnet werden.").arg(werte.at(0)));
        return 1;
    }
    ausgeben(iban);
    return 0;
}

int ibanPruefenBefehl(const QStringList &argumente)
{
    const QStringList werte = positionen(argumente);
    if (werte.isEmpty()) {
        fehlerAusgeben(QStringLiteral("Aufruf: tavctl iban-pruefen IBAN"));
        return 2;
    }
    // "DE89 3704 …" ohne Anführungszeichen kommt als mehrere Argumente an.
    const QString iban = werte.join(QString());
    if (!IBANPruefen(iban)) {
        fehlerAusgeben(QStringLiteral("IBAN ungültig: %1").arg(iban));
        return 1;
    }
    ausgeben(QStringLiteral("IBAN gültig: %1").arg(ibanOhneLeerzeichen(iban)));
    return 0;
}

int blzImportBefehl(const QStringList &argumente)
{
    const QStringList werte = positionen(argumente);
    if (werte.size() != 1) {
        fehlerAusgeben(QStringLiteral("Aufruf: tavctl blz-import DATEI [--programmordner DIR]"));
        return 2;
    }
    if (!datenbankOeffnen(argumente))
        return 2;
    QString fehler;
    const bool eingelesen = BLZImportieren(werte.first(), fortschrittAufFehlerausgabe(QStringLiteral("Bankleitzahlen")), &fehler);
    qint64 anzahl = 0;
    if (eingelesen) {
        QSqlQuery q(hauptverbindung());
        if (q.exec(QStringLiteral("SELECT count(*) FROM BLZ")) && q.next())
            anzahl = q.value(0).toLongLong();
    }
    verbindungSchliessen(Verbindung::Haupt);
    if (!eingelesen) {
        fehlerAusgeben(QStringLiteral("Bankleitzahlen konnten nicht installiert werden: %1").arg(fehler));
        return 1;
    }
    ausgeben(QStringLiteral("Bankleitzahlen installiert: %1 Zeilen").arg(anzahl));
    return 0;
}
