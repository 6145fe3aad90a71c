#include "Testumgebung.h"

#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Kennwort.h"
#include "Sitzung.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

/// Einmal je Testprogramm angelegter Programmordner, aus dem jede Umgebung kopiert.
const QString& vorlage()
{
    static QTemporaryDir ordner;
    static const bool angelegt = [] {
        const DbFehler f = datenbankAnlegen(ordner.path(), kennwortHashBilden(Testumgebung::AdminKennwort));
        if (f.istFehler())
            qFatal("Testdatenbank kann nicht angelegt werden: %s", qPrintable(f.text));
        return true;
    }();
    Q_UNUSED(angelegt);
    static const QString pfad = ordner.path();
    return pfad;
}

void kopieren(const QString& von, const QString& nach)
{
    QDir().mkpath(nach);
    const QDir quelle(von);
    for (const QFileInfo& info : quelle.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString ziel = QDir(nach).filePath(info.fileName());
        if (info.isDir())
            kopieren(info.filePath(), ziel);
        else
            QFile::copy(info.filePath(), ziel);
    }
}

} // namespace

Testumgebung::Testumgebung()
{
    const QString quelle = vorlage();
    kopieren(quelle, m_ordner.path());
    QSettings::setPath(
        QSettings::IniFormat, QSettings::UserScope, QDir(m_ordner.path()).filePath(QStringLiteral("einstellungen")));
    sitzungZuruecksetzen();
    SitzungInitialisieren(m_ordner.path());
    const DbFehler f = sqliteOeffnen(sitzung().DatenbankPfad, Verbindung::Haupt);
    if (f.istFehler())
        qFatal("Testdatenbank kann nicht geöffnet werden: %s", qPrintable(f.text));
    sitzung().Verbunden = true;
    sitzung().Anwender = QStringLiteral("Administrator");
    sitzung().AdminRechte = true;
}

Testumgebung::~Testumgebung()
{
    verbindungSchliessen(Verbindung::Bericht);
    verbindungSchliessen(Verbindung::Haupt);
    sitzungZuruecksetzen();
}

QString Testumgebung::datenbankdatei() const { return datenbankPfad(m_ordner.path()); }

QSqlDatabase Testumgebung::db() const { return hauptverbindung(); }

void Testumgebung::sql(const QString& anweisung) const
{
    QSqlQuery q(db());
    if (!q.exec(anweisung))
        qFatal("Testdaten: %s: %s", qPrintable(anweisung), qPrintable(q.lastError().text()));
}

QVariant Testumgebung::wert(const QString& abfrage) const
{
    QSqlQuery q(db());
    if (!q.exec(abfrage) || !q.next())
        return {};
    return q.value(0);
}
