/*
 * Lets the user switch to another database file or point the links of the server file at an ODBC
 * data source. laden() fills the window from the session and from a link stored in the current
 * database. From there two separate paths lead on: dieseDbVerwenden() hands the path shown to
 * DatenbankWechseln, and verbinden() builds a connection string for DatenTabellenVerknuepfen. Both
 * report an error and leave the window open; after success verbinden() closes it.
 */
#include "frmDatenverknuepfung.h"

#include "DatenbankVerbindung.h"
#include "Hauptfenster.h"
#include "KindfensterOeffnen.h"
#include "Meldungsbox.h"
#include "OdbcQuellen.h"
#include "Shell.h"
#include "Sitzung.h"
#include "Statustext.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

frmDatenverknuepfung::frmDatenverknuepfung(QWidget* eltern)
    : QWidget(eltern)
    , m_datei(new QLineEdit(this))
    , m_quelle(new QComboBox(this))
    , m_verbinden(new QPushButton(QStringLiteral("Ausgewählte ODBC Schnittstelle mit Datenbank verbinden"), this))
{
    setObjectName(QStringLiteral("frmDatenverknuepfung"));
    setWindowTitle(QStringLiteral("Datenverbindungs-Manager"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* erklaerung = new QLabel(
        QStringLiteral("Sie haben die Wahl zwischen der lokalen Datenbank „DB/Daten.mdb“ und einer SQL-Datenbank "
                       "über „DB/DatenSQL.mdb“ im Programmordner. Um mit dieser zu arbeiten, wählen Sie im Ordner DB "
                       "die Datei „DatenSQL.mdb“ und verknüpfen sie mit Ihrer ODBC-Verbindung."),
        this);
    erklaerung->setWordWrap(true);
    m_datei->setObjectName(QStringLiteral("txtDaten0"));
    m_quelle->setObjectName(QStringLiteral("txtDaten1"));
    // Must be editable: laden() enters the data source with setEditText, which has no effect on a
    // fixed list. It also allows typing a source that is not listed.
    m_quelle->setEditable(true);
    m_verbinden->setObjectName(QStringLiteral("cmdOK"));
    auto* auswahl = new QToolButton(this);
    auswahl->setText(QStringLiteral("…"));
    auto* neu = new QPushButton(QStringLiteral("Neue Einrichten"), this);
    neu->setObjectName(QStringLiteral("cmdNewODBC"));
    auto* verwenden = new QPushButton(QStringLiteral("Diese DB verwenden"), this);
    verwenden->setObjectName(QStringLiteral("Command1"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(erklaerung, 0, 0, 1, 3);
    layout->addWidget(
        new QLabel(QStringLiteral("Ihr lokale Datenbank befindet sich im Verzeichnis:"), this), 1, 0, 1, 3);
    layout->addWidget(m_datei, 2, 0, 1, 2);
    layout->addWidget(auswahl, 2, 2);
    layout->addWidget(verwenden, 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("Wählen oder richten Sie die ODBC-Verbindung ein"), this), 4, 0, 1, 3);
    layout->addWidget(m_quelle, 5, 0, 1, 2);
    layout->addWidget(neu, 5, 2);
    layout->addWidget(m_verbinden, 6, 0, 1, 3);
    setMinimumWidth(560);

    connect(auswahl, &QToolButton::clicked, this, &frmDatenverknuepfung::dateiWaehlen);
    connect(m_quelle, &QComboBox::activated, this, &frmDatenverknuepfung::quelleGewaehlt);
    connect(neu, &QPushButton::clicked, this, &frmDatenverknuepfung::odbcEinrichten);
    connect(m_verbinden, &QPushButton::clicked, this, &frmDatenverknuepfung::verbinden);
    connect(verwenden, &QPushButton::clicked, this, &frmDatenverknuepfung::dieseDbVerwenden);
    // Comes last, since it fills the widgets built above and may already show a message with this
    // window as parent.
    laden();
}

frmDatenverknuepfung* frmDatenverknuepfung::Aufruf() { return kindfensterOeffnen<frmDatenverknuepfung>(); }

void frmDatenverknuepfung::laden()
{
    Statustext(QStringLiteral("Datenverknüpfungs-Manager gestartet ..."));
    // Stays disabled if a locked database ends the loading early below.
    m_verbinden->setEnabled(false);
    m_datei->setText(sitzung().DatenbankPfad);
    m_quelle->clear();
    m_quelle->addItems(OdbcQuellenAuflisten());
    m_quelle->setCurrentIndex(0);

    DbFehler fehler;
    // The link of one table, Anwender, supplies the data source shown for the whole file.
    const QString link = verknuepfungLesen(sitzung().DatenbankPfad, QStringLiteral("Anwender"), &fehler);
    if (fehler.nummer == Jet::DatenbankGesperrt) {
        meldung(QStringLiteral("Die Datenbank ist von einem anderen in Benutzung und kann nicht geöffnet werden!\n"
                               "Bitte schließen Sie die Anwendung und versuchen Sie es erneut!"),
            Symbol::Fehler, this);
        return;
    }
    // Replaces just the visible text and leaves the index alone, so quelleGewaehlt does not run
    // and the button has to be enabled here.
    m_quelle->setEditText(datenquelleAusVerbindung(link));
    m_verbinden->setEnabled(true);
}

// Index 0 does not count as a source: choosing it disables the connect button, while 1 and above
// enable it. Typing alone leaves the button as it is.
void frmDatenverknuepfung::quelleGewaehlt(int index) { m_verbinden->setEnabled(index > 0); }

void frmDatenverknuepfung::odbcEinrichten()
{
    // unixODBC bringt keinen festen Verwalter mit; die grafischen Werkzeuge werden gesucht.
    for (const char* programm : { "ODBCManageDataSourcesQ5", "ODBCManageDataSourcesQ4" }) {
        // The path is empty if the tool is not found. The first successful start ends the method;
        // if both attempts fail, the message below points to odbc.ini.
        const QString pfad = QStandardPaths::findExecutable(QString::fromLatin1(programm));
        if (Shell::programmStarten(pfad, {}))
            return;
    }
    meldung(QStringLiteral("Es ist kein ODBC-Verwaltungsprogramm installiert.\n"
                           "Datenquellen werden in der Datei odbc.ini des Systems eingerichtet."),
        Symbol::Information, this);
}

void frmDatenverknuepfung::verbinden()
{
    // With "Kontor" in the box this gives "ODBC;DSN=Kontor;DATABASE=TAV". The text is used and not
    // the index, so a typed name works as well.
    const QString verbindung = QStringLiteral("ODBC;DSN=") + m_quelle->currentText() + QStringLiteral(";DATABASE=TAV");
    const DbFehler fehler = DatenTabellenVerknuepfen(verbindung);
    // Has its own wording and is therefore tested before the general error branch.
    if (fehler.nummer == Jet::DateiNichtGefunden) {
        meldung(
            QStringLiteral("In dem gewählten Verzeichnis befindet nicht die Serverdatenbank."), Symbol::Fehler, this);
        return;
    }
    if (fehler.istFehler()) {
        meldung(QStringLiteral("Die Verknüpfungen konnten nicht geändert werden:\n%1").arg(fehler.text), Symbol::Fehler,
            this);
        return;
    }
    katalogmeldung(112, Symbol::Information, QString(), this);
    kindfensterSchliessen(this);
}

void frmDatenverknuepfung::dieseDbVerwenden()
{
    if (!katalogfrage(113, false, QString(), this))
        return;
    const QString datei = m_datei->text();
    const DbFehler fehler = DatenbankWechseln(datei);
    if (fehler.istFehler()) {
        // Verbunden is read after the failed switch, so the message can tell whether the earlier
        // database is still in use or none is open.
        const QString weiter = sitzung().Verbunden
            ? QStringLiteral("Das Programm arbeitet mit der bisherigen Datenbank %1 weiter.")
                  .arg(QDir::toNativeSeparators(sitzung().DatenbankPfad))
            : QStringLiteral("Es ist weiterhin keine Datenbank geöffnet.");
        // All three texts go into one arg() call, so a "%2" inside a path or an error text is not
        // taken for a placeholder.
        meldung(QStringLiteral("Die Datenbank %1 kann nicht verwendet werden:\n%2\n%3")
                    .arg(QDir::toNativeSeparators(datei), fehler.text, weiter),
            Symbol::Fehler, this);
        return;
    }
    // Nach einem misslungenen Start geht es von hier aus weiter zur Anmeldung (Start).
    if (Hauptfenster* h = hauptfenster())
        h->datenbankWechselUebernehmen();
    // Unlike verbinden(), this leaves the window open after success.
    katalogmeldung(110, Symbol::Information, QString(), this);
}

void frmDatenverknuepfung::dateiWaehlen()
{
    // The dialog starts in the folder of the path shown, for example "/tav/DB" for
    // "/tav/DB/Daten.mdb".
    const QString datei = QFileDialog::getOpenFileName(
        this, sitzung().Meldungstitel, QFileInfo(m_datei->text()).path(), QStringLiteral("Datenbank (*.mdb)"));
    // Cancelling returns an empty string and keeps the old path. A choice just fills the field;
    // the switch itself happens in dieseDbVerwenden().
    if (!datei.isEmpty())
        m_datei->setText(datei);
}
