/*
 * Replaces the bank code directory in the database with the contents of a file. The format is
 * recognised from the first line, and one of two readers turns the bytes into rows matching the
 * table's columns; a single bad row makes the whole file unusable. The row count is then compared
 * with the existing one, and a strong reduction ends the import unchanged until the caller repeats
 * it with permission. Only after that is the table emptied and refilled within one transaction.
 * Errors travel up as return values and are logged once, in the outermost function.
 */
#include "BLZImport.h"

#include "Csv.h"
#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Gebietsschema.h"
#include "GespeicherteAbfrage.h"
#include "Transaktion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

namespace {

/// Die Felder eines Satzes der Bundesbank-Datei: Anfang (0-basiert) und Länge, in Dateireihenfolge.
constexpr std::pair<int, int> BundesbankFelder[] = {
    { 0, 8 },
    { 8, 1 },
    { 9, 58 },
    { 67, 5 },
    { 72, 35 },
    { 107, 27 },
    { 134, 5 },
    { 139, 11 },
    { 150, 2 },
    { 152, 6 },
    { 158, 1 },
    { 159, 1 },
    { 160, 8 },
};
// The fields lie without gaps, each starting where the one before ends; the last ends at 160 + 8 =
// 168. A changed width therefore moves all later starts and this length.
constexpr int BundesbankSatzlaenge = 168;
/// Das Feld "Prüfzifferberechnungsmethode" in BundesbankFelder.
constexpr int BundesbankPruefzifferFeld = 8;

/// Unter so viele Zeilen verkleinert eine Datei das Verzeichnis nur nach Rückfrage.
constexpr qsizetype MindestBanken = 10000;

// Compares with the ASCII digits on purpose: QChar::isDigit would also accept digits of other
// scripts. Empty text fails on the length.
bool istBankleitzahl(QStringView text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/**
 * Die Bundesbank-Datei beginnt ohne Kopfzeile mit einem Satz fester Breite: kein Semikolon,
 * hinter der Bankleitzahl das Merkmal 1 oder 2. Die Bankleitzahl selbst prüft erst das Lesen,
 * damit ein kaputter erster Satz als solcher gemeldet wird und nicht als fremdes Format.
 */
bool istBundesbankDatei(const QByteArray& inhalt)
{
    // Without a line break the whole content counts as the first line.
    const qsizetype ende = inhalt.indexOf('\n');
    QByteArray ersteZeile = ende < 0 ? inhalt : inhalt.left(ende);
    if (ersteZeile.endsWith('\r'))
        ersteZeile.chop(1);
    // The length is tested first, so at(8) is within range. Longer lines are accepted here as
    // well, so that bundesbankLesen can report the wrong length; a shorter first line goes to the
    // semicolon reader.
    return ersteZeile.size() >= BundesbankSatzlaenge && !ersteZeile.contains(';')
        && (ersteZeile.at(8) == '1' || ersteZeile.at(8) == '2');
}

// UTF-8 must be tried first because it can fail: an "ü" in Windows-1252 is the single byte FC,
// which is never valid UTF-8. The other way round, UTF-8 files would turn into garbled umlauts
// without an error.
QString alsText(const QByteArray& inhalt)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(inhalt);
    // The error state is known only after the text has been decoded.
    if (!utf8.hasError())
        return text;
    // Not every Qt installation offers this encoding; Latin-1 then stands in, which has the same
    // umlauts.
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? windows(inhalt) : QString::fromLatin1(inhalt);
}

BLZDatei bundesbankLesen(const QByteArray& inhalt, int spalten)
{
    BLZDatei datei;
    // Judged at the end over all rows. With 14,000 rows, 140 missing entries pass, since 140 * 100
    // is not greater than 14,000, while 141 make the file unusable. With no rows at all the
    // comparison sets no error; blzDateiLesen reports that case.
    qsizetype ohnePruefverfahren = 0;
    const QList<QByteArray> zeilen = inhalt.split('\n');
    for (qsizetype nr = 0; nr < zeilen.size(); ++nr) {
        QByteArray zeile = zeilen.at(nr);
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        // Splitting yields an empty piece after the final line break. Blank lines are skipped but
        // still counted in nr, so messages name the real line of the file.
        if (zeile.trimmed().isEmpty())
            continue;
        // Latin-1 turns each byte into exactly one character, so the length and the field
        // positions can be checked on the text.
        const QString satz = QString::fromLatin1(zeile);
        // Ein kürzerer Satz ist abgeschnitten, ein längerer (etwa nach Speichern als UTF-8)
        // verschiebt jedes Feld dahinter.
        if (satz.size() != BundesbankSatzlaenge) {
            datei.fehler = satz.size() < BundesbankSatzlaenge
                ? QStringLiteral("Die Datei bricht in Zeile %1 ab (Satz mit %2 statt %3 Zeichen).")
                : QStringLiteral("Der Satz in Zeile %1 hat %2 statt %3 Zeichen: die Felder stehen nicht an ihrem "
                                 "Platz (die Datei muss unverändert von der Bundesbank kommen).");
            datei.fehler = datei.fehler.arg(nr + 1).arg(satz.size()).arg(BundesbankSatzlaenge);
            return datei;
        }
        QStringList felder;
        for (const auto& [anfang, laenge] : BundesbankFelder)
            felder.append(satz.mid(anfang, laenge).trimmed());
        // Bei festen Breiten verschiebt ein falsches Zeichen alle Felder dahinter: kein Satz wird übergangen.
        if (!istBankleitzahl(felder.first())) {
            datei.fehler = QStringLiteral("Der Satz in Zeile %1 beginnt nicht mit einer achtstelligen Bankleitzahl "
                                          "(\"%2\"): die Datei ist keine gültige Bankleitzahlendatei der Bundesbank.")
                               .arg(nr + 1)
                               .arg(satz.left(8));
            return datei;
        }
        if (felder.at(BundesbankPruefzifferFeld).isEmpty())
            ++ohnePruefverfahren;
        // Fits the 13 fields of a record to the table: extra columns get empty fields, which
        // blzErsetzen stores as NULL, and surplus fields are cut off below.
        while (felder.size() < spalten)
            felder.append(QString());
        datei.zeilen.append(felder.mid(0, spalten));
    }
    // Die Bundesbank nennt für jeden Satz ein Prüfzifferverfahren; fehlt es in mehr als 1 %,
    // stehen die Felder nicht an ihrem Platz.
    if (ohnePruefverfahren * 100 > datei.zeilen.size())
        datei.fehler = QStringLiteral("In %1 von %2 Sätzen fehlt das Prüfzifferverfahren: die Datei ist keine "
                                      "gültige Bankleitzahlendatei der Bundesbank.")
                           .arg(ohnePruefverfahren)
                           .arg(datei.zeilen.size());
    return datei;
}

// Expects exactly as many fields per row as the table has columns and stops at the first
// deviation. Too few fields are reported as a broken-off file, too many as a faulty row.
BLZDatei semikolonLesen(const QByteArray& inhalt, int spalten)
{
    BLZDatei datei;
    const QList<QStringList> zeilen = csvZerlegen(alsText(inhalt));
    // Die erste Zeile ist die Kopfzeile.
    for (qsizetype nr = 1; nr < zeilen.size(); ++nr) {
        const QStringList& felder = zeilen.at(nr);
        if (felder.size() < spalten) {
            datei.fehler = QStringLiteral("Die Datei bricht in Zeile %1 ab (%2 statt %3 Felder).")
                               .arg(nr + 1)
                               .arg(felder.size())
                               .arg(spalten);
            return datei;
        }
        // Eine übergangene Zeile wäre eine Bank weniger, ohne dass es jemand merkt.
        if (felder.size() > spalten) {
            datei.fehler = QStringLiteral("Zeile %1 hat %2 statt %3 Felder.").arg(nr + 1).arg(felder.size()).arg(spalten);
            return datei;
        }
        if (!istBankleitzahl(felder.first().trimmed())) {
            datei.fehler = QStringLiteral("Zeile %1 beginnt nicht mit einer achtstelligen Bankleitzahl (\"%2\").")
                               .arg(nr + 1)
                               .arg(felder.first());
            return datei;
        }
        datei.zeilen.append(felder);
    }
    // Ohne Zeilenende ist auch das letzte Feld der letzten Zeile womöglich abgeschnitten.
    if (!datei.zeilen.isEmpty() && !inhalt.endsWith('\n'))
        datei.fehler = QStringLiteral("Die Datei endet mitten in Zeile %1 (abgebrochene Übertragung?).").arg(zeilen.size());
    return datei;
}

// Integer products avoid rounding. From 14,000 rows, 12,600 pass (126,000 is not less than
// 126,000) and 12,599 do not. From 10,500 rows, 9,900 are more than 90 % but below MindestBanken,
// so they need confirmation too. An empty directory or a growing one passes whatever its size.
bool verkleinertZuStark(qsizetype bisher, qsizetype neu)
{
    return neu < bisher && (neu * 10 < bisher * 9 || neu < MindestBanken);
}

DbFehler blzZeilenZaehlen(QSqlDatabase db, qsizetype& anzahl)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM BLZ")) || !q.next())
        return abfrageFehler(q);
    anzahl = q.value(0).toLongLong();
    return {};
}

/// Liest, prüft und ersetzt; hält die Zeilenzahlen und den Stand in @p ergebnis fest.
DbFehler dateiEinlesen(
    const QString& pfad, BLZVerkleinerung verkleinerung, const Fortschritt& fortschritt, BLZImportergebnis& ergebnis)
{
    QSqlDatabase db = hauptverbindung();
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return { Jet::DateiNichtGefunden,
            QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(pfad, datei.errorString()) };
    // The expected number of fields comes from the table itself, so the readers follow its
    // structure.
    const BLZDatei inhalt = blzDateiLesen(datei.readAll(), db.record(QStringLiteral("BLZ")).count());
    if (!inhalt.fehler.isEmpty())
        return { Jet::AllgemeinerFehler, inhalt.fehler };
    // Both counts are stored before the decision, because the confirmation text needs them.
    ergebnis.neu = inhalt.zeilen.size();
    if (const DbFehler f = blzZeilenZaehlen(db, ergebnis.bisher); f.istFehler())
        return f;
    // This is not an error: the return value stays empty and only stand tells the caller that
    // nothing was imported.
    if (verkleinerung == BLZVerkleinerung::Rueckfragen && verkleinertZuStark(ergebnis.bisher, ergebnis.neu)) {
        ergebnis.stand = BLZImportergebnis::Stand::RueckfrageNoetig;
        return {};
    }
    if (const DbFehler f = blzErsetzen(db, inhalt.zeilen, fortschritt); f.istFehler())
        return f;
    // Set only once blzErsetzen has committed; until then stand keeps its initial value Fehler.
    ergebnis.stand = BLZImportergebnis::Stand::Eingelesen;
    return {};
}

} // namespace

BLZDatei blzDateiLesen(const QByteArray& inhalt, int spalten)
{
    BLZDatei datei;
    // A file of nothing but spaces and line breaks also counts as empty.
    if (inhalt.trimmed().isEmpty()) {
        datei.fehler = QStringLiteral("Die Bankleitzahlendatei ist leer.");
        return datei;
    }
    datei = istBundesbankDatei(inhalt) ? bundesbankLesen(inhalt, spalten) : semikolonLesen(inhalt, spalten);
    // Applies, for example, to a semicolon file that consists only of its header line.
    if (datei.fehler.isEmpty() && datei.zeilen.isEmpty())
        datei.fehler = QStringLiteral("Die Bankleitzahlendatei enthält keine Bank.");
    // The readers may already have collected rows before the error. They are discarded, so a
    // result holds either rows or an error, never both.
    if (!datei.fehler.isEmpty())
        datei.zeilen.clear();
    return datei;
}

DbFehler blzErsetzen(
    QSqlDatabase db, const QList<QStringList>& zeilen, const std::function<void(qsizetype, qsizetype)>& fortschritt)
{
    // Column names are taken from the table in its own order, the order in which the file's fields
    // are expected. For three columns A, B and C the statement becomes INSERT INTO BLZ (A,B,C)
    // VALUES (?,?,?).
    const QSqlRecord tabelle = db.record(QStringLiteral("BLZ"));
    if (tabelle.isEmpty())
        return { Jet::AllgemeinerFehler, QStringLiteral("Die Tabelle BLZ fehlt.") };
    QStringList spalten;
    QStringList platzhalter;
    for (int i = 0; i < tabelle.count(); ++i) {
        spalten.append(tabelle.fieldName(i));
        platzhalter.append(QStringLiteral("?"));
    }

    // Must begin before the table is emptied. Each return ahead of the commit leaves the deletion
    // and the rows inserted so far uncommitted.
    Transaktion t(db);
    if (!t.begonnen())
        return {
            t.fehler().nummer,
            QStringLiteral("Das Bankleitzahlenverzeichnis kann gerade nicht geändert werden: %1").arg(t.fehler().text)
        };
    GespeicherteAbfrage leeren(db, QStringLiteral("qryBLZDeleteForUpdate"));
    if (!leeren.ausfuehren())
        return leeren.fehler();

    // Prepared once and executed again for each row, with all values bound anew.
    QSqlQuery einfuegen(db);
    if (!einfuegen.prepare(QStringLiteral("INSERT INTO BLZ (%1) VALUES (%2)")
                               .arg(spalten.join(QLatin1Char(',')), platzhalter.join(QLatin1Char(',')))))
        return abfrageFehler(einfuegen);
    for (qsizetype z = 0; z < zeilen.size(); ++z) {
        const QStringList& felder = zeilen.at(z);
        for (int i = 0; i < spalten.size(); ++i) {
            // A row shorter than the table is filled up with NULL; fields beyond the last column
            // are ignored.
            const QString wert = i < felder.size() ? felder.at(i) : QString();
            einfuegen.bindValue(i, wert.isEmpty() ? QVariant() : QVariant(wert));
        }
        if (!einfuegen.exec()) {
            DbFehler f = abfrageFehler(einfuegen);
            // Puts the first field, the bank code, in front so that the message shows which row
            // failed.
            f.text = QStringLiteral("Bank %1: %2").arg(felder.value(0), f.text);
            return f;
        }
        // Calling an empty std::function would throw, hence the test.
        if (fortschritt)
            fortschritt(z + 1, zeilen.size());
    }
    // The commit can fail even though every row went in, and then the import has failed too.
    if (!t.commit())
        return { t.fehler().nummer,
            QStringLiteral("Das neue Bankleitzahlenverzeichnis konnte nicht gespeichert werden: %1")
                .arg(t.fehler().text) };
    return {};
}

QString blzVerkleinerungText(const BLZImportergebnis& ergebnis)
{
    const QLocale zahlen = anzeigeLocale();
    // Both numbers go into one arg call as finished strings, so the locale's digit grouping is
    // kept and the placeholders are replaced in a single pass.
    return QStringLiteral("Die neue Bankleitzahlendatei enthält nur %1 Bankleitzahlen, das Verzeichnis hat zur Zeit "
                          "%2. Eine abgebrochene Übertragung oder eine unvollständige Datei würde die übrigen "
                          "Bankleitzahlen löschen; danach fänden sich IBAN und BIC vieler Mitglieder nicht mehr.")
        .arg(zahlen.toString(qlonglong(ergebnis.neu)), zahlen.toString(qlonglong(ergebnis.bisher)));
}

BLZImportergebnis BLZImportieren(const QString& pfad, BLZVerkleinerung verkleinerung, const Fortschritt& fortschritt)
{
    BLZImportergebnis ergebnis;
    const DbFehler f = dateiEinlesen(pfad, verkleinerung, fortschritt, ergebnis);
    // A needed confirmation does not come through here and is not logged. On an error the counts
    // keep whatever had been determined by then.
    if (f.istFehler()) {
        fehlerProtokollieren(
            f, QStringLiteral("Fehler beim Einlesen der Bankleitzahlen"), QStringLiteral("BLZImportieren"));
        ergebnis.stand = BLZImportergebnis::Stand::Fehler;
        ergebnis.fehler = f.text;
    }
    return ergebnis;
}
