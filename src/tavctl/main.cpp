#include "BankBefehle.h"
#include "DatenbankBefehle.h"
#include "Terminal.h"

#include <QCoreApplication>

#include <functional>
#include <map>

namespace {

struct Befehl
{
    std::function<int(const QStringList &)> ausfuehren;
    QString hilfe;
};

const std::map<QString, Befehl> &befehle()
{
    static const std::map<QString, Befehl> tabelle {
        { QStringLiteral("datenbank-anlegen"),
          { datenbankAnlegenBefehl, QStringLiteral("--programmordner DIR   neuen Programmordner mit DB/Daten.mdb anlegen "
                                                   "(Kennwort aus TAV_ADMIN_PASSWORT oder vom Terminal)") } },
        { QStringLiteral("iban-berechnen"),
          { ibanBerechnenBefehl, QStringLiteral("LAND BLZ KONTO   IBAN aus Bankleitzahl und Kontonummer bilden") } },
        { QStringLiteral("iban-pruefen"),
          { ibanPruefenBefehl, QStringLiteral("IBAN   Prüfziffer prüfen (Rückgabewert 0: gültig)") } },
        { QStringLiteral("blz-import"),
          { blzImportBefehl, QStringLiteral("DATEI   Bankleitzahlen ersetzen (BLZ.csv oder Datei der Bundesbank)") } },
    };
    return tabelle;
}

int hilfeAusgeben()
{
    fehlerAusgeben(QStringLiteral("Aufruf: tavctl BEFEHL [ARGUMENTE]\n\nBefehle:"));
    for (const auto &[name, befehl] : befehle())
        fehlerAusgeben(QStringLiteral("  %1 %2").arg(name, befehl.hilfe));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TAV"));
    const QStringList argumente = QCoreApplication::arguments().mid(1);
    if (argumente.isEmpty())
        return hilfeAusgeben();
    const auto it = befehle().find(argumente.first());
    if (it == befehle().end())
        return hilfeAusgeben();
    return it->second.ausfuehren(argumente.mid(1));
}
