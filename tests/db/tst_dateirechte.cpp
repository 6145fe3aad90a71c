/*
 * Creates program folders in temporary directories and compares the modes and the group of what is
 * on disk with expected values. The data rows combine a group with a umask so that wrong reliance
 * on the umask shows up in at least one row. Two further tests cover a group that cannot be used,
 * which must leave nothing behind, and a folder that already exists, whose own mode must stay.
 * Tests that open the database share one connection name, which is closed after each run.
 */
#include "Dateimodus.h"
#include "Datenbank.h"
#include "DatenbankAnlage.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

/**
 * Ein neuer Programmordner mit seinen Datenbankdateien ist nur für den Besitzer lesbar, oder
 * für die gewählte Gruppe; die umask ändert daran nichts.
 */
class tst_dateirechte : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also when a QVERIFY has left the
    // function early, so the next row can use the connection name again.
    void cleanup() { verbindungSchliessen(Pruefverbindung); }

    void neuerProgrammordner_data();
    void neuerProgrammordner();
    void unbrauchbareGruppeLegtNichtsAn_data();
    void unbrauchbareGruppeLegtNichtsAn();
    void vorhandenerProgrammordnerBleibtWieErIst();

private:
    static inline const QString Pruefverbindung = QStringLiteral("tst_dateirechte");
};

namespace {

// The subfolders the creation is expected to make; each gets the same mode check as the program
// folder. The list has to follow datenbankAnlegen.
const QStringList Unterordner { QStringLiteral("DB"), QStringLiteral("Schriftverkehr"), QStringLiteral("Backup"),
    QStringLiteral("images"), QStringLiteral("Hilfe"), QStringLiteral("Datenaustausch") };

/// Eine Gruppe, zu der der Testlauf nicht gehört; leer, wenn das System keine hat.
QString fremdeGruppe()
{
    // With size 0 getgroups only returns the number of groups. An error gives -1, which max turns
    // into an empty list.
    std::vector<gid_t> eigene(size_t(std::max(::getgroups(0, nullptr), 0)));
    eigene.resize(size_t(std::max(::getgroups(int(eigene.size()), eigene.data()), 0)));
    // POSIX leaves open whether getgroups includes the effective group, so it is added here; a
    // duplicate does no harm to the search.
    eigene.push_back(::getegid());
    QString name;
    ::setgrent();
    // Takes the first entry of the group database whose number is not among the own groups. The
    // name is copied before endgrent, as the entry may lie in memory that the library reuses.
    while (const group* g = ::getgrent()) {
        if (std::find(eigene.begin(), eigene.end(), g->gr_gid) == eigene.end()) {
            name = QString::fromLocal8Bit(g->gr_name);
            break;
        }
    }
    ::endgrent();
    return name;
}

} // namespace

void tst_dateirechte::neuerProgrammordner_data()
{
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<int>("maske");
    QTest::addColumn<int>("ordnerModus");
    QTest::addColumn<int>("dateiModus");
    // With umask 000 nothing is masked out, so 0700 and 0600 can only come from modes set on
    // purpose.
    QTest::newRow("nur Besitzer, umask 000") << QString() << 0 << 0700 << 0600;
    QTest::newRow("nur Besitzer, umask 022") << QString() << 022 << 0700 << 0600;
    // A umask of 077 would cut 02770 down to 02700 and 0660 down to 0600, so this row passes only
    // if the group bits are set regardless of it. The leading 2 is the setgid bit, which lets new
    // files inherit the folder's group.
    QTest::newRow("mit Gruppe, umask 077") << eigeneGruppe() << 077 << 02770 << 0660;
    QTest::newRow("mit Gruppe, umask 000") << eigeneGruppe() << 0 << 02770 << 0660;
}

void tst_dateirechte::neuerProgrammordner()
{
    QFETCH(QString, gruppe);
    QFETCH(int, maske);
    QFETCH(int, ordnerModus);
    QFETCH(int, dateiModus);
    QTemporaryDir basis;
    // Neither "Verein" nor "TAV" exists yet, so the creation has to make nested folders.
    const QString programmordner = basis.filePath(QStringLiteral("Verein/TAV"));
    const QString daten = datenbankPfad(programmordner);
    // Has to stand before the creation, because the system applies the umask at the moment a file
    // or folder is made.
    UmaskFuerTest umask { mode_t(maske) };

    const DbFehler f = datenbankAnlegen(programmordner, QStringLiteral("x"), gruppe);
    QVERIFY2(!f.istFehler(), qPrintable(f.text));
    // SQLite legt -wal und -shm erst beim ersten Schreiben an; sie erhalten die Rechte der Datenbank.
    QVERIFY(!sqliteOeffnen(daten, Pruefverbindung).istFehler());
    QSqlQuery q(QSqlDatabase::database(Pruefverbindung, false));
    // The connection stays open until the modes have been read: SQLite removes -wal and -shm when
    // the last connection closes, and the checks below would find no files.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (9999, 'geschrieben')")));

    QStringList ordner { programmordner };
    for (const QString& u : Unterordner)
        ordner.append(QDir(programmordner).filePath(u));
    // Die mitgelieferte Hilfe liegt im neuen Ordner Hilfe, mit denselben Rechten wie jede Datei.
    const QString hilfe = QDir(programmordner).filePath(QStringLiteral("Hilfe/start.html"));
    // QFileInfo reports size 0 for a missing file, so this covers both existence and content.
    QVERIFY(QFileInfo(hilfe).size() > 0);
    const QStringList dateien { daten, serverDatenbankPfad(programmordner), daten + QStringLiteral("-wal"),
        daten + QStringLiteral("-shm"), hilfe };
    // The failure text prints the mode in base 8, so it can be compared directly with the octal
    // values of the data rows.
    for (const QString& o : std::as_const(ordner))
        QVERIFY2(dateimodus(o) == ordnerModus, qPrintable(QStringLiteral("%1: %2").arg(o).arg(dateimodus(o), 0, 8)));
    for (const QString& d : dateien)
        QVERIFY2(dateimodus(d) == dateiModus, qPrintable(QStringLiteral("%1: %2").arg(d).arg(dateimodus(d), 0, 8)));
    // Without a chosen group only the modes are checked.
    if (!gruppe.isEmpty()) {
        for (const QString& pfad : ordner + dateien)
            QVERIFY2(dateigruppe(pfad) == qint64(::getegid()), qPrintable(pfad));
    }
}

void tst_dateirechte::unbrauchbareGruppeLegtNichtsAn_data()
{
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<QString>("grund");
    QTest::newRow("gibt es nicht") << QStringLiteral("tav-keine-solche-gruppe")
                                   << QStringLiteral("Die Gruppe \"tav-keine-solche-gruppe\" gibt es nicht.");
    // Only the beginning of the message is expected, since the group name differs between systems;
    // the test looks for it with contains.
    QTest::newRow("nicht Mitglied") << fremdeGruppe() << QStringLiteral("Der Anwender gehört nicht zur Gruppe");
}

void tst_dateirechte::unbrauchbareGruppeLegtNichtsAn()
{
    QFETCH(QString, gruppe);
    QFETCH(QString, grund);
    // An empty name must not reach datenbankAnlegen: there it means "owner only", and the creation
    // would succeed instead of being refused.
    if (gruppe.isEmpty())
        QSKIP("Das System kennt keine Gruppe, zu der der Testlauf nicht gehört.");
    QTemporaryDir basis;
    const DbFehler f = datenbankAnlegen(basis.filePath(QStringLiteral("Verein/TAV")), QStringLiteral("x"), gruppe);
    QVERIFY(f.istFehler());
    QVERIFY2(f.text.contains(grund), qPrintable(f.text));
    // Hidden entries count too, and the parent "Verein" must be absent as well, so the group has
    // to be checked before the first folder is made.
    QCOMPARE(QDir(basis.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void tst_dateirechte::vorhandenerProgrammordnerBleibtWieErIst()
{
    // Ein vorhandener Ordner kann bewusst freigegeben sein oder einem anderen gehören.
    QTemporaryDir programmordner;
    // Sets 0755. QTemporaryDir creates its folder for the owner only, so without this step an
    // unwanted change to 0700 would go unnoticed.
    QVERIFY(QFile::setPermissions(programmordner.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const DbFehler f = datenbankAnlegen(programmordner.path(), QStringLiteral("x"));
    QVERIFY2(!f.istFehler(), qPrintable(f.text));
    // The existing folder keeps 0755, while the subfolder and the database made inside it get the
    // owner-only modes.
    QCOMPARE(dateimodus(programmordner.path()), 0755);
    QCOMPARE(dateimodus(QDir(programmordner.path()).filePath(QStringLiteral("DB"))), 0700);
    QCOMPARE(dateimodus(datenbankPfad(programmordner.path())), 0600);
}

QTEST_GUILESS_MAIN(tst_dateirechte)
#include "tst_dateirechte.moc"
