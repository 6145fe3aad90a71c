#include "Start.h"

#include "DatenbankVerbindung.h"
#include "Gebietsschema.h"
#include "Hauptfenster.h"
#include "Meldungsbox.h"
#include "Rahmenbefehle.h"
#include "Sitzung.h"
#include "frmDatenverknuepfung.h"
#include "frmLogin.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>

namespace {

/// Trägt die Befehle ein und meldet an; ohne Anmeldung schließt das Hauptfenster (Programmende).
bool anmelden(Hauptfenster& fenster, const Befehlsregistrierung& befehleRegistrieren)
{
    rahmenBefehleRegistrieren(fenster);
    if (befehleRegistrieren)
        befehleRegistrieren(fenster);
    if (frmLogin::Aufruf(&fenster))
        return true;
    meldung(QStringLiteral("Anwender unbekannt!\nProgramm wird beendet."), Symbol::Information);
    fenster.close();
    return false;
}

} // namespace

QString datenbankFehltText(const QString& programmordner)
{
    return QStringLiteral("Die Datenbank wurde nicht gefunden.\n"
                          "Bitte überprüfen Sie das Installationsverzeichnis.\n"
                          "Die Datenbank muß sich im Verzeichnis: %1 befinden.\n"
                          "Das Programm kann nicht fortgesetzt werden!")
        .arg(QDir::toNativeSeparators(QDir(programmordner).filePath(QStringLiteral("DB"))));
}

int Main(const QStringList& argumente, const Befehlsregistrierung& befehleRegistrieren)
{
    deutscheQtTexteLaden();
    SitzungInitialisieren(programmordnerErmitteln(argumente));

    if (!QFileInfo(sitzung().DatenbankPfad).isFile()) {
        meldung(datenbankFehltText(sitzung().Programmordner), Symbol::Fehler);
        return 1;
    }

    DbFehler grund = DatenbankOeffnenMitGrund();
    if (grund.nummer == Jet::AnmeldungAbgelehnt) {
        // Ohne Kennwort in Datenquelle, ~/.pgpass oder PGPASSWORD fragt der Start einmal danach;
        // es bleibt nur im Speicher dieses Programms.
        bool eingegeben = false;
        const QString kennwort = QInputDialog::getText(nullptr, sitzung().Meldungstitel,
            QStringLiteral("Kennwort für den Datenbankserver:"), QLineEdit::Password, QString(), &eingegeben);
        if (eingegeben && !kennwort.isEmpty()) {
            serverKennwortMerken(kennwort);
            grund = DatenbankOeffnenMitGrund();
        }
    }
    const bool verbunden = !grund.istFehler();
    if (!verbunden)
        meldung(QStringLiteral("Die Datenverbindung kann nicht hergestellt werden.\n"
                               "Das Programm muss die Verbindung erst aufbauen!"),
            Symbol::Information);

    Hauptfenster fenster;
    fenster.show();
    if (!verbunden) {
        // Bis eine Datenbank offen ist, gibt es nur den Manager; ein gelungener Wechsel dort
        // führt zur Anmeldung. Erst nach dem Klick, der den Wechsel auslöste, damit der Manager
        // seine Meldung fertig zeigt.
        QObject::connect(
            &fenster, &Hauptfenster::datenbankGewechselt, &fenster,
            [&fenster, befehleRegistrieren] {
                if (!sitzung().Angemeldet && !anmelden(fenster, befehleRegistrieren))
                    QApplication::exit(0);
            },
            Qt::QueuedConnection);
        frmDatenverknuepfung::Aufruf();
        return QApplication::exec();
    }
    if (!anmelden(fenster, befehleRegistrieren))
        return 0;
    return QApplication::exec();
}
