/*
 * Runs PostgreSQL's client tools pg_dump and pg_restore as child processes to write a server
 * backup, read it back and load it into an empty database. A connection text is taken apart into a
 * Serverziel, which supplies the tools with arguments and environment, while row counts and the
 * check for emptiness go through named ODBC connections that scope guards close again. Row counts
 * are keyed by lower-case table name, both when counted in the database and when read from an
 * archive, so that the two can be compared. Functions that do the work return an empty text on
 * success and otherwise the reason.
 */
#include "Serversicherung.h"

#include "Datenbank.h"
#include "DatenbankAnlage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>

#include <odbcinst.h>

#include <csignal>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace Serversicherung {
namespace {

// sichern opens, looks up and closes its connection under this one name, so two calls must not
// overlap.
const QString SchnappschussName = QStringLiteral("tav_sicherung_server");

/// Die Angaben eines Verbindungstextes ("ODBC;DSN=a;DATABASE=b"), Schlüssel groß geschrieben.
QMap<QString, QString> angaben(const QString& verbindung)
{
    QMap<QString, QString> werte;
    for (const QString& teil : verbindung.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype gleich = teil.indexOf(QLatin1Char('='));
        // Parts without a key are skipped: "ODBC" has no "=" (-1) and "=x" has it at 0. The split
        // is at the first "=", so a value may contain more of them; for a repeated key the last
        // value wins.
        if (gleich > 0)
            werte.insert(teil.left(gleich).trimmed().toUpper(), teil.mid(gleich + 1).trimmed());
    }
    return werte;
}

// Reads one key from the section of the data source in odbc.ini. A missing key yields the empty
// default, which zielAusVerbindung takes as "try the next spelling".
QString ausDatenquelle(const QString& dsn, const char* schluessel)
{
    char puffer[1024] = {};
    SQLGetPrivateProfileString(dsn.toUtf8().constData(), schluessel, "", puffer, sizeof puffer, "odbc.ini");
    return QString::fromUtf8(puffer).trimmed();
}

// Writes to fehler only when the tool is not found, so callers pass in an empty text and test that
// instead of the path.
QString werkzeug(const QString& name, QString* fehler)
{
    const QString pfad = QStandardPaths::findExecutable(name);
    if (pfad.isEmpty())
        *fehler = QStringLiteral("%1 ist nicht installiert (Debian: postgresql-client).").arg(name);
    return pfad;
}

// Reading empties the error channel, so the text can be fetched once, after the tool has ended.
QString ausgabeText(QProcess& p)
{
    return QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
}

/**
 * Das Werkzeug endet mit dem Programm, das es startete: Bricht tavctl oder das Fenster ab
 * (kill, Absturz), spielte pg_restore sonst weiter ein und füllte die leere Zieldatenbank, ohne
 * dass jemand die Verknüpfungen umstellt, und pg_dump schriebe in einen verwaisten Hilfsordner.
 */
void mitDemProgrammBeenden(QProcess& p)
{
#ifdef Q_OS_LINUX
    // Taken before the fork: inside the modifier getpid() would already give the child's own
    // number, and the comparison with getppid() would fail every time.
    const pid_t eltern = ::getpid();
    // Must be set before start(). The function runs in the child between fork and exec, where only
    // async-signal-safe calls are allowed, so no Qt calls or allocations belong here. The kernel
    // ties the signal to the thread that forked; that thread waits for the tool in laufen and
    // lesen.
    p.setChildProcessModifier([eltern] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Starb das Programm schon zwischen fork und prctl, käme das Signal nie.
        if (::getppid() != eltern)
            ::_exit(127);
    });
#else
    Q_UNUSED(p);
#endif
}

/// Startet ein Werkzeug und wartet auf sein Ende; leer, wenn es mit 0 endete.
QString laufen(QProcess& p, const QString& programm, const QStringList& argumente, const QProcessEnvironment& umgebung,
    const Fortschritt& fortschritt = {})
{
    p.setProcessEnvironment(umgebung);
    mitDemProgrammBeenden(p);
    p.start(programm, argumente);
    if (!p.waitForStarted())
        return QStringLiteral("%1 lässt sich nicht starten: %2").arg(programm, p.errorString());
    // The tool's own progress is not read, so the display knows just two states, 0 of 1 and 1 of
    // 1; after a failure the second is not reported.
    if (fortschritt)
        fortschritt(0, 1);
    // -1 lifts the default limit of 30 seconds, which a large database would exceed. The result is
    // judged by exit status and exit code below.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 meldet einen Fehler: %2").arg(QFileInfo(programm).fileName(), ausgabeText(p));
    if (fortschritt)
        fortschritt(1, 1);
    return {};
}

} // namespace

// --no-password makes the tool fail instead of waiting for input at a prompt nobody sees. Empty
// fields are left out, so that the defaults of the PostgreSQL client library apply to them.
QStringList Serverziel::argumente() const
{
    QStringList a { QStringLiteral("--no-password") };
    if (!host.isEmpty())
        a << QStringLiteral("--host") << host;
    if (!port.isEmpty())
        a << QStringLiteral("--port") << port;
    if (!benutzer.isEmpty())
        a << QStringLiteral("--username") << benutzer;
    // Als Verbindungstext, damit ein Name mit "=" kein Verbindungstext wird.
    QString name = datenbank;
    // Backslashes first, then quotes; the other way round, the backslash added before a quote
    // would itself be doubled. Example: a'b becomes dbname='a\'b'.
    name.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    a << QStringLiteral("--dbname") << QStringLiteral("dbname='%1'").arg(name);
    return a;
}

QProcessEnvironment Serverziel::umgebung() const
{
    // Starts from the inherited environment, so PATH, HOME and a PGPASSWORD set there stay in
    // force. The password of the connection goes before the remembered one, and both replace an
    // inherited one.
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    // Das Kennwort geht über die Umgebung des Werkzeugs, nie über seine Argumente (die sieht jeder in ps).
    const QString gemerkt = gemerktesServerKennwort();
    if (!kennwort.isEmpty())
        u.insert(QStringLiteral("PGPASSWORD"), kennwort);
    else if (!gemerkt.isEmpty())
        u.insert(QStringLiteral("PGPASSWORD"), gemerkt);
    return u;
}

Serverziel zielAusVerbindung(const QString& verbindung)
{
    const QMap<QString, QString> werte = angaben(verbindung);
    const QString dsn = werte.value(QStringLiteral("DSN"));
    // All spellings are tried in the connection text before odbc.ini is asked at all. So UID=anna
    // in the text beats Username=tav in the data source, although Username stands first in the
    // list.
    const auto wert = [&](std::initializer_list<const char*> schluessel) {
        for (const char* s : schluessel)
            if (const QString w = werte.value(QString::fromLatin1(s).toUpper()); !w.isEmpty())
                return w;
        if (!dsn.isEmpty())
            for (const char* s : schluessel)
                if (const QString w = ausDatenquelle(dsn, s); !w.isEmpty())
                    return w;
        return QString();
    };
    Serverziel ziel;
    ziel.host = wert({ "Servername", "Server", "Host" });
    ziel.port = wert({ "Port" });
    ziel.benutzer = wert({ "Username", "UID", "User" });
    ziel.datenbank = wert({ "Database" });
    ziel.kennwort = wert({ "Password", "PWD" });
    return ziel;
}

QString zaehlen(const QString& verbindungsname, Datensicherung::Zeilenzahlen* zeilen)
{
    // The connection must already be open under this name; false keeps Qt from opening it here.
    // sichern relies on this to count inside its running transaction.
    QSqlQuery q(QSqlDatabase::database(verbindungsname, false));
    for (const QString& tabelle : schemaTabellen()) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(tabelle)) || !q.next())
            return QStringLiteral("Die Tabelle %1 fehlt oder ist nicht lesbar (%2).").arg(tabelle, abfrageFehler(q).text);
        zeilen->insert(tabelle.toLower(), q.value(0).toLongLong());
    }
    return {};
}

QString sichern(const QString& verbindung, const QString& datei, Datensicherung::Zeilenzahlen* zeilen)
{
    QString fehler;
    const QString pgDump = werkzeug(QStringLiteral("pg_dump"), &fehler);
    if (!fehler.isEmpty())
        return fehler;
    // Guards run in reverse order: first the ROLLBACK further down, then q and db go, and the
    // connection is closed last, when no local handle uses it any more.
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(SchnappschussName); });
    // Der ODBC-Treiber setzt in Transaktionen sonst vor jede Anweisung einen Sicherungspunkt
    // (Rücknahme je Anweisung); aus einer Untertransaktion lässt sich kein Schnappschuss weitergeben.
    QString ohneSicherungspunkte = verbindung;
    if (!ohneSicherungspunkte.endsWith(QLatin1Char(';')))
        ohneSicherungspunkte += QLatin1Char(';');
    ohneSicherungspunkte += QStringLiteral("Protocol=7.4-0;");
    if (DbFehler f = serverOeffnen(ohneSicherungspunkte, SchnappschussName); f.istFehler())
        return f.text;
    QSqlDatabase db = QSqlDatabase::database(SchnappschussName, false);
    // pg_dump liest den Schnappschuss dieser Transaktion: gezählt wird, was er schreibt.
    QSqlQuery q(db);
    // REPEATABLE READ gives all counts the same state; under READ COMMITTED each SELECT would see
    // rows committed in the meantime, and the counts could differ from the dump.
    if (!q.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")))
        return abfrageFehler(q).text;
    // An exported snapshot can be taken over only while its transaction is open. The ROLLBACK
    // therefore has to wait until laufen has returned, which the guard ensures because the return
    // value is computed first.
    const auto beenden = qScopeGuard([&] { static_cast<void>(ausfuehren(db, QStringLiteral("ROLLBACK"))); });
    if (!q.exec(QStringLiteral("SELECT pg_export_snapshot()")) || !q.next())
        return abfrageFehler(q).text;
    const QString schnappschuss = q.value(0).toString();
    q.finish();
    if (QString f = zaehlen(SchnappschussName, zeilen); !f.isEmpty())
        return f;
    const Serverziel ziel = zielAusVerbindung(verbindung);
    QProcess p;
    return laufen(p, pgDump,
        QStringList { QStringLiteral("--format=custom"), QStringLiteral("--file"), datei, QStringLiteral("--snapshot"),
            schnappschuss }
            + ziel.argumente(),
        ziel.umgebung());
}

QString lesen(const QString& datei, Datensicherung::Zeilenzahlen* zeilen, Datensicherung::Spalten* spalten)
{
    QString fehler;
    const QString pgRestore = werkzeug(QStringLiteral("pg_restore"), &fehler);
    if (!fehler.isEmpty())
        return fehler;
    // Die Daten als COPY-Text: jede Zeile eine Zeile der Tabelle (Zeilenumbrüche in Werten
    // stehen dort als \n). So wird das ganze Archiv gelesen und jede Zeile gezählt.
    QProcess p;
    mitDemProgrammBeenden(p);
    // Without a --dbname, pg_restore connects to no server and writes the script to standard
    // output, so an archive can be examined offline.
    p.start(pgRestore, { QStringLiteral("--data-only"), QStringLiteral("--file=-"), datei });
    if (!p.waitForStarted())
        return QStringLiteral("pg_restore lässt sich nicht starten: %1").arg(p.errorString());
    // Example: COPY public.kunden (id, "name") FROM stdin; gives "kunden" as the first group and
    // the column list as the second, from which the quotes are removed below.
    static const QRegularExpression kopf(QStringLiteral("^COPY (?:\"?\\w+\"?\\.)?\"?(\\w+)\"? (?:\\(([^)]*)\\))?"));
    QString tabelle;
    QByteArray rest;
    const auto zeileLesen = [&](const QByteArray& zeile) {
        // An empty tabelle means outside a data block. Inside one, a row that happens to begin
        // with "COPY " is therefore counted as data and not taken for a header.
        if (tabelle.isEmpty()) {
            if (zeile.startsWith("COPY ")) {
                const auto m = kopf.match(QString::fromUtf8(zeile));
                // The placeholder keeps the block open when the header does not match; its rows
                // are consumed under "?" and dropped in the selection at the end.
                tabelle = m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("?");
                // The entry with 0 tells an empty table from a missing one, which is reported as
                // an error below.
                zeilen->insert(tabelle, 0);
                if (spalten) {
                    QStringList namen;
                    for (const QString& n : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                        namen.append(n.trimmed().remove(QLatin1Char('"')).toLower());
                    spalten->insert(tabelle, namen);
                }
            }
        } else if (zeile == "\\.") {
            // In COPY text a backslash within a value is doubled, so a data row cannot look like
            // this end mark.
            tabelle.clear();
        } else {
            (*zeilen)[tabelle] += 1;
        }
    };
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        // Output may still be buffered after the process has ended, and the wait itself can change
        // state and buffer; hence both are asked again before leaving.
        if (p.bytesAvailable() == 0 && !p.waitForReadyRead(-1) && p.state() == QProcess::NotRunning && p.bytesAvailable() == 0)
            break;
        rest += p.readAllStandardOutput();
        qsizetype anfang = 0;
        for (qsizetype ende; (ende = rest.indexOf('\n', anfang)) >= 0; anfang = ende + 1)
            zeileLesen(rest.sliced(anfang, ende - anfang));
        // An unfinished line waits for the next chunk: of "1\tA\n2\tB" the first row is counted
        // and "2\tB" stays in rest.
        rest.remove(0, anfang);
    }
    p.waitForFinished(-1);
    // Checked after reading, because damage may show up far into the archive. The counts gathered
    // until then remain in zeilen, so a caller must not use them after an error.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 ist beschädigt oder keine Sicherung der Serverdatenbank: %2").arg(datei, ausgabeText(p));
    // Verglichen werden die Tabellen des Programms; was sonst im Archiv steht, kommt mit, zählt aber nicht.
    QStringList fehlend;
    // This selection applies to zeilen alone; spalten keeps the other tables of the archive as
    // well.
    Datensicherung::Zeilenzahlen programm;
    for (const QString& t : schemaTabellen()) {
        if (!zeilen->contains(t.toLower()))
            fehlend.append(t);
        else
            programm.insert(t.toLower(), zeilen->value(t.toLower()));
    }
    *zeilen = programm;
    if (!fehlend.isEmpty())
        return QStringLiteral("%1 stammt nicht aus dieser Programmversion und lässt sich nicht lesen: es fehlen "
                              "die Tabellen %2.")
            .arg(datei, fehlend.join(QStringLiteral(", ")));
    return {};
}

QString einspielen(const QString& datei, const QString& verbindung, const Fortschritt& fortschritt)
{
    QString fehler;
    const QString pgRestore = werkzeug(QStringLiteral("pg_restore"), &fehler);
    if (!fehler.isEmpty())
        return fehler;
    const QString name = QStringLiteral("tav_wiederherstellung_leer");
    {
        // The inner block ends the checking connection before pg_restore starts.
        const auto schliessen = qScopeGuard([&] { verbindungSchliessen(name); });
        if (DbFehler f = serverOeffnen(verbindung, name); f.istFehler())
            return f.text;
        QSqlQuery q(QSqlDatabase::database(name, false));
        if (!q.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema NOT IN "
                                   "('pg_catalog', 'information_schema')"))
            || !q.next())
            return abfrageFehler(q).text;
        if (q.value(0).toLongLong() > 0)
            return QStringLiteral("Die Zieldatenbank %1 ist nicht leer; eine Sicherung wird nur in eine leere "
                                  "Datenbank eingespielt, damit nichts Vorhandenes überschrieben wird.")
                .arg(verbindungOhneKennwort(verbindung));
    }
    const Serverziel ziel = zielAusVerbindung(verbindung);
    QProcess p;
    // In a single transaction a failure leaves the target empty, so the attempt can be repeated.
    // Without owners and privileges, the roles of the source need not exist on the target server;
    // the objects belong to the user who connects.
    return laufen(p, pgRestore,
        QStringList { QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
            QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), datei }
            + ziel.argumente(),
        ziel.umgebung(), fortschritt);
}

}
