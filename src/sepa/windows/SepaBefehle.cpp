#include "SepaBefehle.h"

#include "Datenbank.h"

#include "Hauptfenster.h"
#include "frmBeitraege.h"
#include "frmEinzugsermaechtigung.h"
#include "frmFinanzuebersicht.h"
#include "frmUpdate.h"
#include "Meldungsbox.h"
#include "SepaLaufschritte.h"
#include "Sitzung.h"

#include <QTimer>

void sepaBefehleRegistrieren(Hauptfenster& fenster)
{
    fenster.setAktion(QStringLiteral("Einzugsermächtigungen"), [] { frmEinzugsermaechtigung::Aufruf(); });
    fenster.setAktion(QStringLiteral("Beitragsstufen"), [] { frmBeitraege::Aufruf(); });
    fenster.setAktion(QStringLiteral("Update BLZ"), [] { frmUpdate::Aufruf(); });
    fenster.setAktion(QStringLiteral("Sepa"), [] { frmFinanzuebersicht::Aufruf(); });
    laufdateienBeimStartPruefen(fenster);
}

void laufdateienBeimStartPruefen(Hauptfenster& fenster)
{
    // Beim Start: die Datei eines Laufs, den ein Abbruch nach dem Commit ohne Namen ließ, kommt an
    // ihren Platz, bevor jemand einen neuen Lauf beginnt. Ohne offene Datenbank gibt es nichts zu prüfen.
    if (!hauptverbindung().isOpen())
        return;
    const QString text = LaufdateienPruefen().meldung();
    if (text.isEmpty())
        return;
    // Gezeigt wird es dem Angemeldeten, nach der Anmeldung.
    auto* warten = new QTimer(&fenster);
    warten->setInterval(300);
    QObject::connect(warten, &QTimer::timeout, &fenster, [warten, text, &fenster] {
        if (!sitzung().Angemeldet)
            return;
        warten->stop();
        warten->deleteLater();
        meldung(text, Symbol::Information, &fenster);
    });
    warten->start();
}
