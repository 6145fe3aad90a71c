#include "Start.h"

#include "DatenbankVerbindung.h"
#include "Hauptfenster.h"
#include "Meldungsbox.h"
#include "Rahmenbefehle.h"
#include "Sitzung.h"
#include "frmDatenverknuepfung.h"
#include "frmLogin.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

void deutscheDialogeLaden()
{
    auto *uebersetzer = new QTranslator(qApp);
    if (uebersetzer->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(uebersetzer);
}

} // namespace

QString datenbankFehltText(const QString &programmordner)
{
    return QStringLiteral("Die Datenbank wurde nicht gefunden.\n"
                          "Bitte überprüfen Sie das Installationsverzeichnis.\n"
                          "Die Datenbank muß sich im Verzeichnis: %1 befinden.\n"
                          "Das Programm kann nicht fortgesetzt werden!")
        .arg(QDir::toNativeSeparators(QDir(programmordner).filePath(QStringLiteral("DB"))));
}

int Main(const QStringList &argumente, const Befehlsregistrierung &befehleRegistrieren)
{
    deutscheDialogeLaden();
    SitzungInitialisieren(programmordnerErmitteln(argumente));

    if (!QFileInfo(sitzung().DatenbankPfad).isFile()) {
        meldung(datenbankFehltText(sitzung().Programmordner), Symbol::Fehler);
        return 1;
    }

    const bool verbunden = DatenbankOeffnen();
    if (!verbunden)
        meldung(QStringLiteral("Die Datenverbindung kann nicht hergestellt werden.\n"
                               "Das Programm muss die Verbindung erst aufbauen!"),
                Symbol::Information);

    Hauptfenster fenster;
    fenster.show();
    if (!verbunden) {
        frmDatenverknuepfung::Aufruf();
        return QApplication::exec();
    }

    rahmenBefehleRegistrieren(fenster);
    if (befehleRegistrieren)
        befehleRegistrieren(fenster);
    if (!frmLogin::Aufruf(&fenster)) {
        meldung(QStringLiteral("Anwender unbekannt!\nProgramm wird beendet."), Symbol::Information);
        fenster.close();
        return 0;
    }
    return QApplication::exec();
}
