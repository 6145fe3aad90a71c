/*
 * Moves table contents between the database and semicolon-separated text files, in both
 * directions. Reading, export and import accept a table only if eintraege() lists it; spalten()
 * then takes its columns from the catalogue and gives each a Spaltenart, which decides how
 * feldText() writes a value and feldWert() reads it back. lesen() and exportieren() share
 * zeilenLesen() for the query, schreiben() and exportieren() share Exporttext for the file.
 * importieren() converts the whole file first and then inserts within one transaction, which a
 * trial run rolls back.
 */
#include "Tabellenaustausch.h"

#include "Csv.h"
#include "Dateirechte.h"
#include "Datenbank.h"
#include "Dialekt.h"
#include "Einstellungen.h"
#include "Geld.h"
#include "Stapeleinfuegung.h"
#include "Transaktion.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <functional>
#include <numeric>

namespace Tabellenaustausch {

namespace {

    /// Spaltennamen gehen nur in eine Anweisung, wenn sie aus dem Katalog kommen und schlichte Namen sind.
    bool schlichterName(const QString& name)
    {
        // Names go into SQL unquoted, so a blank, a quote, an umlaut or a leading digit makes a
        // name fail: "Mitglieder_2" matches, "2Mitglieder" and "Straße" don't.
        static const QRegularExpression muster(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        return muster.match(name).hasMatch();
    }

    /**
     * Die Schreibweise der Spalten aus schema.sql: der Server meldet ungequotete Namen klein, die
     * Datei soll aber "MitgliederID" heißen, gleich auf welcher Datenbank exportiert wurde.
     */
    const QHash<QString, QString>& schreibweisen()
    {
        // Built once on first use and then kept. The keys are lower case, "mitglieder" for a table
        // and "mitglieder.mitgliederid" for a column, and the values carry the spelling of the
        // schema. If the resource can't be read, the map stays empty and spalten() falls back to
        // the names the catalogue reports.
        static const QHash<QString, QString> namen = [] {
            QHash<QString, QString> ergebnis;
            QFile f(QStringLiteral(":/db/schema.sql"));
            if (!f.open(QIODevice::ReadOnly))
                return ergebnis;
            const QString text = QString::fromUtf8(f.readAll());
            // A table reaches from CREATE TABLE to the first line that starts with ");"; the lazy
            // .*? keeps the match from running into the next table. Within it the first word of an
            // indented line counts as a column name.
            static const QRegularExpression tabelleMuster(
                QStringLiteral("CREATE TABLE (\\w+) \\((.*?)\\n\\);"), QRegularExpression::DotMatchesEverythingOption);
            static const QRegularExpression spalteMuster(
                QStringLiteral("^\\s+(\\w+)\\s"), QRegularExpression::MultilineOption);
            for (auto t = tabelleMuster.globalMatch(text); t.hasNext();) {
                const auto m = t.next();
                const QString tabelle = m.captured(1);
                ergebnis.insert(tabelle.toLower(), tabelle);
                for (auto s = spalteMuster.globalMatch(m.captured(2)); s.hasNext();) {
                    const QString spalte = s.next().captured(1);
                    ergebnis.insert(tabelle.toLower() + QLatin1Char('.') + spalte.toLower(), spalte);
                }
            }
            return ergebnis;
        }();
        return namen;
    }

    // The order of the tests matters, since they look for parts of the type name: "DATETIME" also
    // contains "DATE", and "INTERVAL" contains "INT". "timestamp without time zone" from the
    // server and "DATETIME" from a file both become Zeitpunkt. A type that no test knows, such as
    // "character varying", is treated as Text.
    Spaltenart artAusTyp(const QString& typ)
    {
        const QString t = typ.toUpper();
        if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
            return Spaltenart::Zeitpunkt;
        if (t.contains(QLatin1String("DATE")))
            return Spaltenart::Tag;
        if (t.contains(QLatin1String("BOOL")))
            return Spaltenart::JaNein;
        if (t.contains(QLatin1String("INT")) && !t.contains(QLatin1String("INTERVAL")))
            return Spaltenart::Ganzzahl;
        if (t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
            return Spaltenart::Dezimal;
        if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUBLE"))
            || t.contains(QLatin1String("FLOAT")))
            return Spaltenart::Gleitkomma;
        if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BYTEA")))
            return Spaltenart::Binaer;
        return Spaltenart::Text;
    }

    /// "TT.MM.JJJJ" ohne den allgemeinen Formatierer: ein Export schreibt Tage zu Hunderttausenden.
    QString deutscherTag(int jahr, int monat, int tag)
    {
        if (jahr < 1 || jahr > 9999)
            return QDate(jahr, monat, tag).toString(QStringLiteral("dd.MM.yyyy"));
        // Each digit is taken out by division: 1970 gives 1970 / 1000 = 1, 1970 / 100 % 10 = 9,
        // 1970 / 10 % 10 = 7 and 1970 % 10 = 0. This holds only for four-digit years, hence the
        // branch above; smaller years get leading zeros.
        const char16_t z[10] = { char16_t(u'0' + tag / 10), char16_t(u'0' + tag % 10), u'.',
            char16_t(u'0' + monat / 10), char16_t(u'0' + monat % 10), u'.', char16_t(u'0' + jahr / 1000),
            char16_t(u'0' + jahr / 100 % 10), char16_t(u'0' + jahr / 10 % 10), char16_t(u'0' + jahr % 10) };
        return QString(reinterpret_cast<const QChar*>(z), 10);
    }

    /// Die Ziffern @p von bis @p bis (ausschließlich) als Zahl; -1, wenn eine keine Ziffer ist.
    int ziffern(QStringView text, qsizetype von, qsizetype bis)
    {
        int zahl = 0;
        for (qsizetype i = von; i < bis; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            zahl = zahl * 10 + (c - u'0');
        }
        return zahl;
    }

    /// Ein ISO-Tag "JJJJ-MM-TT" am Anfang des Textes, wie die Datei ihn speichert; ungültig sonst.
    QDate isoTagAmAnfang(QStringView text)
    {
        // Text after the tenth character is ignored, so "1970-05-01 00:00:00" in a date column
        // also gives its day. A day that doesn't exist, such as 1970-02-30, gives an invalid
        // QDate.
        if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
            return {};
        return QDate(ziffern(text, 0, 4), ziffern(text, 5, 7), ziffern(text, 8, 10));
    }

    /**
     * Ein gespeicherter Zeitpunkt "JJJJ-MM-TT hh:mm:ss[.zzz]" (oder mit T) als "TT.MM.JJJJ hh:mm:ss",
     * die Millisekunden nur, wenn sie nicht 0 sind; leer, wenn der Text anders aussieht.
     */
    QString zeitpunktTextAusIso(QStringView text)
    {
        // Length 19 is the form without milliseconds, 23 the one with three digits; the check also
        // guarantees that the fixed positions read below exist. "1970-05-01T08:30:00.250" becomes
        // "01.05.1970 08:30:00.250", and with .000 at the end "01.05.1970 08:30:00". The time is
        // copied as text, so no time zone can shift it.
        if (text.size() != 19 && text.size() != 23)
            return {};
        const QDate tag = isoTagAmAnfang(text);
        if (!tag.isValid() || (text.at(10) != u' ' && text.at(10) != u'T') || text.at(13) != u':' || text.at(16) != u':'
            || ziffern(text, 11, 13) < 0 || ziffern(text, 14, 16) < 0 || ziffern(text, 17, 19) < 0)
            return {};
        QString ergebnis = deutscherTag(tag.year(), tag.month(), tag.day());
        ergebnis += QLatin1Char(' ');
        ergebnis += text.sliced(11, 8);
        if (text.size() == 23) {
            if (text.at(19) != u'.' || ziffern(text, 20, 23) < 0)
                return {};
            if (ziffern(text, 20, 23) > 0)
                ergebnis += text.sliced(19, 4);
        }
        return ergebnis;
    }

    QDate tagAusWert(const QVariant& wert)
    {
        if (wert.typeId() == QMetaType::QDate)
            return wert.toDate();
        if (wert.typeId() == QMetaType::QDateTime)
            return wert.toDateTime().date();
        return isoTagAmAnfang(wert.toString());
    }

    // Stored text may separate day and time with a blank; it is replaced by T so that one ISO
    // format covers both. Ten characters are a day alone and mean its start. Text that fits
    // neither form gives an invalid QDateTime, and feldText() then shows the raw text.
    QDateTime zeitpunktAusWert(const QVariant& wert)
    {
        if (wert.typeId() == QMetaType::QDateTime)
            return wert.toDateTime();
        if (wert.typeId() == QMetaType::QDate)
            return wert.toDate().startOfDay();
        QString text = wert.toString();
        if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
            text[10] = QLatin1Char('T');
        if (text.size() == 10)
            return QDate::fromString(text, Qt::ISODate).startOfDay();
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    }

    // A null that carries the type of the column, so that a bound empty field still says which
    // type is meant. Dezimal shares the string null with Text. importieren() recognises these
    // values by isNull() and puts the column's default in their place if there is one.
    QVariant leererWert(Spaltenart art)
    {
        switch (art) {
        case Spaltenart::Ganzzahl:
            return QVariant(QMetaType::fromType<qlonglong>());
        case Spaltenart::Gleitkomma:
            return QVariant(QMetaType::fromType<double>());
        case Spaltenart::Tag:
            return QVariant(QMetaType::fromType<QDate>());
        case Spaltenart::Zeitpunkt:
            return QVariant(QMetaType::fromType<QDateTime>());
        case Spaltenart::JaNein:
            return QVariant(QMetaType::fromType<bool>());
        case Spaltenart::Binaer:
            return QVariant(QMetaType::fromType<QByteArray>());
        case Spaltenart::Dezimal:
        case Spaltenart::Text:
            break;
        }
        return QVariant(QMetaType::fromType<QString>());
    }

    QString anfuehrung(const QString& text) { return QStringLiteral("„%1“").arg(text); }

    // Accepts "01.05.1970", "1.5.1970" and "1970-05-01". The pattern only checks the ISO form;
    // QDate decides whether the day exists, so "1970-02-30" ends in nullopt.
    std::optional<QDate> tagAusText(const QString& text)
    {
        for (const QString& format : { QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy") }) {
            const QDate d = QDate::fromString(text, format);
            if (d.isValid())
                return d;
        }
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        if (iso.match(text).hasMatch()) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid())
                return d;
        }
        return std::nullopt;
    }

    // A bare day is tried first and means its start, since the forms below all need a time. After
    // that come the German forms, from milliseconds down to hours and minutes ("1.5.1970 8:30"),
    // and last ISO with a blank or T in the middle.
    std::optional<QDateTime> zeitpunktAusText(const QString& text)
    {
        if (const std::optional<QDate> tag = tagAusText(text))
            return tag->startOfDay();
        for (const QString& format : { QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"), QStringLiteral("dd.MM.yyyy HH:mm:ss"),
                 QStringLiteral("dd.MM.yyyy HH:mm"), QStringLiteral("d.M.yyyy H:mm:ss"),
                 QStringLiteral("d.M.yyyy H:mm") }) {
            const QDateTime z = QDateTime::fromString(text, format);
            if (z.isValid())
                return z;
        }
        static const QRegularExpression iso(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?$"));
        if (iso.match(text).hasMatch()) {
            QString t = text;
            t[10] = QLatin1Char('T');
            const QDateTime z = QDateTime::fromString(t, Qt::ISODateWithMs);
            if (z.isValid())
                return z;
        }
        return std::nullopt;
    }

    // The gate for reading, export and import. The table is found regardless of case, and *name
    // receives the spelling of its entry; callers build their SQL with that and not with the text
    // passed in. A false return comes with *fehler set.
    bool eingetragen(QSqlDatabase db, const QString& tabelle, QString* name, QString* fehler)
    {
        DbFehler dbFehler;
        const QList<Eintrag> liste = eintraege(db, &dbFehler);
        if (dbFehler.istFehler()) {
            *fehler = dbFehler.text;
            return false;
        }
        for (const Eintrag& e : liste) {
            if (e.tabelle.compare(tabelle, Qt::CaseInsensitive) == 0) {
                *name = e.tabelle;
                return true;
            }
        }
        *fehler = QStringLiteral("Die Tabelle %1 wird nicht zum Austausch angeboten (Tabelle Schnittstelle).")
                      .arg(anfuehrung(tabelle));
        return false;
    }

} // namespace

// The list is queried anew on each call. A failed query and an offer without tables both return an
// empty list, so only *fehler tells them apart; eingetragen() checks it before it searches the
// list.
QList<Eintrag> eintraege(QSqlDatabase db, DbFehler* fehler)
{
    QList<Eintrag> liste;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(
            QStringLiteral("SELECT ID, Tabelle, Bezeichnung FROM Schnittstelle WHERE AnzeigenJN = TRUE ORDER BY ID"))) {
        fehlerWeitergeben(fehler, abfrageFehler(q));
        return {};
    }
    while (q.next()) {
        Eintrag e { q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString() };
        // Ein Eintrag, dessen Tabelle fehlt (oder dessen Name kein schlichter Name ist), wird nicht angeboten.
        if (schlichterName(e.tabelle) && !db.record(e.tabelle).isEmpty())
            liste.append(e);
    }
    return liste;
}

// Both queries deliver the same five values in the same order (name, type, mandatory, default,
// length), so the loop needs no distinction by database. The server stores unquoted names in lower
// case, hence toLower() there. A missing table isn't an SQL error but an empty result, which is
// turned into an error at the end; the list keeps the column order of the table.
QList<Spalte> spalten(QSqlDatabase db, const QString& tabelle, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (istServer(db)) {
        q.prepare(QStringLiteral("SELECT column_name, data_type, is_nullable = 'NO', column_default, "
                                 "character_maximum_length FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"));
        q.addBindValue(tabelle.toLower());
    } else {
        q.prepare(QStringLiteral(
            "SELECT name, type, \"notnull\" <> 0, dflt_value, NULL FROM pragma_table_info(?) ORDER BY cid"));
        q.addBindValue(tabelle);
    }
    if (const DbFehler f = abfrageAusfuehren(q); f.istFehler()) {
        fehlerWeitergeben(fehler, f);
        return {};
    }
    QList<Spalte> liste;
    const QHash<QString, QString>& namen = schreibweisen();
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QString vorgabe = q.value(3).toString().trimmed();
        // Zähler des Servers (nextval) vergibt die Datenbank selbst; sie bleiben ohne Vorgabe.
        const bool mitVorgabe
            = q.value(2).toBool() && !vorgabe.isEmpty() && !vorgabe.contains(QLatin1String("nextval"));
        // Die Datei prüft die Länge eines VARCHAR(n) nicht, der Server schon: der Austausch prüft sie
        // selbst, damit eine Datei auf beiden dasselbe speichert oder ablehnt.
        int laenge = q.value(4).toInt();
        // 0 stands for no limit. SQLite returned NULL, which toInt() makes 0, so the length is
        // taken from the declared type: "VARCHAR(40)" gives 40, "TEXT" stays 0. The server's type
        // names carry no parentheses, so a column without a limit stays 0 there too.
        if (laenge == 0) {
            static const QRegularExpression laengeMuster(
                QStringLiteral("CHAR\\s*\\(\\s*(\\d+)\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
            if (const auto m = laengeMuster.match(q.value(1).toString()); m.hasMatch())
                laenge = m.captured(1).toInt();
        }
        // The spelling from schema.sql wins; a column not found there keeps the catalogue's name.
        // A default is passed on only for mandatory columns, because an empty field in an optional
        // column is meant to stay null.
        liste.append({ namen.value(tabelle.toLower() + QLatin1Char('.') + name.toLower(), name),
            artAusTyp(q.value(1).toString()), mitVorgabe ? vorgabe : QString(), laenge });
    }
    if (liste.isEmpty())
        fehlerWeitergeben(
            fehler, { Jet::AllgemeinerFehler, QStringLiteral("Die Tabelle %1 gibt es nicht.").arg(tabelle) });
    return liste;
}

// The operator is spliced into the SQL text and can't be bound, so zeilenLesen() refuses whatever
// isn't in this list. The comparison is case-sensitive: "like" passes, "LIKE" doesn't.
const QStringList& operanten()
{
    static const QStringList liste { QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<>"),
        QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("like") };
    return liste;
}

// Counterpart of feldWert(): a format changed here has to be accepted there, otherwise an exported
// file can't be imported again. Null becomes an empty field, and for every kind except Text
// feldWert() turns an empty field back into a null. Days and times that can't be interpreted are
// written as the raw text, so they aren't lost.
QString feldText(const QVariant& wert, Spaltenart art)
{
    if (wert.isNull())
        return {};
    switch (art) {
    case Spaltenart::Ganzzahl:
        return QString::number(wert.toLongLong());
    case Spaltenart::Dezimal:
        // Alle Stellen, die der Betrag hat, mit Komma und ohne Tausenderpunkt: "1234,5678".
        return Geld::ausVariant(wert).anzeige(2).remove(QLatin1Char('.'));
    case Spaltenart::Gleitkomma:
        // 17 significant digits are enough to get the same double back on reading. The price is
        // that 0.1 appears as 0,10000000000000001.
        return QString::number(wert.toDouble(), 'g', 17).replace(QLatin1Char('.'), QLatin1Char(','));
    case Spaltenart::Tag: {
        const QDate d = tagAusWert(wert);
        return d.isValid() ? deutscherTag(d.year(), d.month(), d.day()) : wert.toString();
    }
    case Spaltenart::Zeitpunkt: {
        if (wert.typeId() == QMetaType::QString) {
            if (QString text = zeitpunktTextAusIso(wert.toString()); !text.isEmpty())
                return text;
        }
        const QDateTime z = zeitpunktAusWert(wert);
        if (!z.isValid())
            return wert.toString();
        return z.toString(
            z.time().msec() ? QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz") : QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case Spaltenart::JaNein: {
        const QString t = wert.toString().toLower();
        // The value may arrive as bool, number or text: "true" and "t" count as yes, and so does a
        // number other than 0. "false" converts to 0 and gives "Falsch".
        const bool ja = t == QLatin1String("true") || t == QLatin1String("t") || wert.toLongLong() != 0;
        return ja ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    }
    case Spaltenart::Binaer:
        return QString::fromLatin1(wert.toByteArray().toBase64());
    case Spaltenart::Text:
        break;
    }
    return wert.toString();
}

// Returns nullopt only for unreadable text, with the reason in *grund; grund may be null. An empty
// field is no error but gives a typed null from leererWert(). Text leaves before the trim, so
// blanks at its edges aren't cut here, while the other kinds ignore them.
std::optional<QVariant> feldWert(const QString& text, Spaltenart art, QString* grund)
{
    const auto passtNicht = [&](const QString& was) -> std::optional<QVariant> {
        if (grund)
            *grund = QStringLiteral("%1 ist %2.").arg(anfuehrung(text), was);
        return std::nullopt;
    };
    if (art == Spaltenart::Text)
        return leerStattNull(text);
    const QString t = text.trimmed();
    if (t.isEmpty())
        return leererWert(art);
    switch (art) {
    case Spaltenart::Ganzzahl: {
        bool ok = false;
        const qlonglong zahl = t.toLongLong(&ok);
        if (!ok)
            return passtNicht(QStringLiteral("keine ganze Zahl"));
        return QVariant(zahl);
    }
    case Spaltenart::Dezimal: {
        const std::optional<Geld> betrag = Geld::ausText(t);
        if (!betrag)
            return passtNicht(QStringLiteral("kein Betrag"));
        return betrag->datenbankwert();
    }
    case Spaltenart::Gleitkomma: {
        bool ok = false;
        // Comma and point both count as the decimal separator. "12,5" gives 12.5 and "1.234" gives
        // 1.234, not a thousand; "1.234,5" becomes "1.234.5" and is refused.
        const double zahl = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            return passtNicht(QStringLiteral("keine Zahl"));
        return QVariant(zahl);
    }
    case Spaltenart::Tag:
        if (const std::optional<QDate> d = tagAusText(t))
            return QVariant(*d);
        return passtNicht(QStringLiteral("kein Datum (TT.MM.JJJJ)"));
    case Spaltenart::Zeitpunkt:
        if (const std::optional<QDateTime> z = zeitpunktAusText(t))
            return QVariant(*z);
        return passtNicht(QStringLiteral("kein Zeitpunkt (TT.MM.JJJJ hh:mm:ss)"));
    case Spaltenart::JaNein: {
        const QString k = t.toLower();
        if (k == QLatin1String("wahr") || k == QLatin1String("ja") || k == QLatin1String("true")
            || k == QLatin1String("1") || k == QLatin1String("x"))
            return QVariant(true);
        if (k == QLatin1String("falsch") || k == QLatin1String("nein") || k == QLatin1String("false")
            || k == QLatin1String("0"))
            return QVariant(false);
        return passtNicht(QStringLiteral("weder „Wahr“ noch „Falsch“"));
    }
    case Spaltenart::Binaer: {
        // With AbortOnBase64DecodingErrors, foreign characters make the decoding fail; without it
        // the decoder would skip them and return other bytes than were meant.
        const auto bytes = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return passtNicht(QStringLiteral("kein Base64-Text"));
        return QVariant(*bytes);
    }
    case Spaltenart::Text:
        break;
    }
    return QVariant(text);
}

namespace {

    /**
     * Der Ausdruck, mit dem "like" eine Spalte vergleicht: der Text, den die Liste zeigt, damit
     * "*.1970" die Tage von 1970 findet und "12,5*" den Betrag 12,50, auf beiden Datenbanken gleich.
     */
    QString wieAngezeigt(const QSqlDatabase& db, const Spalte& spalte)
    {
        // The date formats have to follow those of feldText(), otherwise a filter misses what the
        // list shows. QString::arg() replaces only %1 and leaves %d, %m and %Y for strftime.
        // Milliseconds aren't part of the compared text.
        const bool server = istServer(db);
        switch (spalte.art) {
        case Spaltenart::Tag:
            return server ? QStringLiteral("to_char(%1, 'DD.MM.YYYY')").arg(spalte.name)
                          : QStringLiteral("strftime('%d.%m.%Y', %1)").arg(spalte.name);
        case Spaltenart::Zeitpunkt:
            return server ? QStringLiteral("to_char(%1, 'DD.MM.YYYY HH24:MI:SS')").arg(spalte.name)
                          : QStringLiteral("strftime('%d.%m.%Y %H:%M:%S', %1)").arg(spalte.name);
        case Spaltenart::Dezimal:
        case Spaltenart::Gleitkomma:
            return QStringLiteral("REPLACE(CAST(%1 AS TEXT), '.', ',')").arg(spalte.name);
        default:
            break;
        }
        return QStringLiteral("CAST(%1 AS TEXT)").arg(spalte.name);
    }

    /// Liest die Spalten in @p inhalt und ruft @p jeZeile für jede Zeile der Abfrage; ein Fehler steht danach in
    /// inhalt.fehler.
    void zeilenLesen(QSqlDatabase db, const QString& tabelle, const std::optional<Filter>& filter, Inhalt& inhalt,
        const std::function<void(const QSqlQuery&)>& jeZeile)
    {
        // Goes from the checks to the query: listed table, columns, plain names, filter, then the
        // rows. inhalt.spalten is filled before the first call of jeZeile, and both callers rely
        // on that. The query runs forward only, so the callback has to take its values during the
        // call.
        QString name;
        if (!eingetragen(db, tabelle, &name, &inhalt.fehler))
            return;
        DbFehler f;
        inhalt.spalten = spalten(db, name, &f);
        if (f.istFehler()) {
            inhalt.fehler = f.text;
            return;
        }
        QStringList namen;
        for (const Spalte& s : inhalt.spalten) {
            if (!schlichterName(s.name)) {
                inhalt.fehler = QStringLiteral("Die Spalte %1 kann nicht ausgetauscht werden.").arg(anfuehrung(s.name));
                return;
            }
            namen.append(s.name);
        }
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(namen.join(QStringLiteral(", ")), name);
        QVariant gebunden;
        // Column and operator can't be bound as parameters, so the first is taken from the
        // catalogue's list and the second must be in operanten(). The value itself is bound, in
        // both branches.
        if (filter) {
            const auto spalte = std::find_if(inhalt.spalten.cbegin(), inhalt.spalten.cend(),
                [&](const Spalte& s) { return s.name.compare(filter->spalte, Qt::CaseInsensitive) == 0; });
            if (spalte == inhalt.spalten.cend()) {
                inhalt.fehler
                    = QStringLiteral("Die Tabelle %1 hat keine Spalte %2.").arg(name, anfuehrung(filter->spalte));
                return;
            }
            if (!operanten().contains(filter->operant)) {
                inhalt.fehler = QStringLiteral("Unbekannter Vergleich %1.").arg(anfuehrung(filter->operant));
                return;
            }
            if (filter->operant == QLatin1String("like")) {
                // Der Stern der Eingabe ist der Platzhalter; verglichen wird ohne Rücksicht auf Groß und klein.
                // "%" und "_" der Eingabe sind gewöhnliche Zeichen: "100%" sucht genau das.
                sql += QStringLiteral(" WHERE LOWER(%1) LIKE LOWER(?) ESCAPE '!'").arg(wieAngezeigt(db, *spalte));
                // "50%*" becomes "50!%%", a literal percent sign followed by the wildcard. The
                // escape character needs escaping as well, so "a!" turns into "a!!".
                QString muster;
                for (const QChar c : filter->wert) {
                    if (c == QLatin1Char('*'))
                        muster += QLatin1Char('%');
                    else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
                        muster += QLatin1Char('!') + QString(c);
                    else
                        muster += c;
                }
                gebunden = muster;
            } else {
                QString grund;
                // The value is read by the same rules as a field of a file, so "01.05.1970" is
                // compared as a date and not as text. An empty value for a column that isn't Text
                // binds null, and an SQL comparison with NULL selects no row.
                const std::optional<QVariant> wert = feldWert(filter->wert, spalte->art, &grund);
                if (!wert) {
                    inhalt.fehler = QStringLiteral("Filter %1: %2").arg(spalte->name, grund);
                    return;
                }
                sql += QStringLiteral(" WHERE %1 %2 ?").arg(spalte->name, filter->operant);
                gebunden = *wert;
            }
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        if (filter)
            q.addBindValue(gebunden);
        if (const DbFehler fehler = abfrageAusfuehren(q); fehler.istFehler()) {
            inhalt.fehler = fehler.text;
            return;
        }
        while (q.next())
            jeZeile(q);
        // next() returns false at the end as well as on an error; only lastError() tells them
        // apart. Rows before the error have already gone through jeZeile, so callers must look at
        // inhalt.fehler before they use the result.
        if (q.lastError().isValid())
            inhalt.fehler = abfrageFehler(q).text;
    }

    /**
     * Die SQLite-Datei einer offenen Verbindung, zu der @p datei gehört (sie selbst oder ihr Journal),
     * sonst leer: ein Export an ihre Stelle ersetzte die Datenbank des Vereins durch eine Textdatei.
     */
    QString geoeffneteDatenbank(const QString& datei)
    {
        const QFileInfo ziel(datei);
        if (!ziel.exists())
            return {};
        // Canonical paths resolve symbolic links and relative parts, so a detour to the same file
        // is recognised. They exist only for existing files, hence the exists() tests; a target
        // that isn't there yet can't replace a database.
        const QString zielPfad = ziel.canonicalFilePath();
        for (const QString& name : QSqlDatabase::connectionNames()) {
            const QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.driverName() != QLatin1String("QSQLITE") || db.databaseName().isEmpty())
                continue;
            const QFileInfo dbDatei(db.databaseName());
            if (!dbDatei.exists())
                continue;
            const QString dbPfad = dbDatei.canonicalFilePath();
            for (const QString& endung :
                { QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
                if (zielPfad == dbPfad + endung)
                    return dbPfad;
            }
        }
        return {};
    }

    /// Der Text einer Exportdatei, Zeile für Zeile aufgebaut, und das Schreiben in die Datei.
    class Exporttext {
    public:
        // Builds the header line at once, so the columns must be complete by now. Columns and
        // result are held by reference and must outlive the object.
        Exporttext(const QList<Spalte>& spalten, Kodierung kodierung, Exportergebnis& ergebnis)
            : m_spalten(spalten)
            , m_kodierung(kodierung)
            , m_ergebnis(ergebnis)
        {
            for (qsizetype s = 0; s < spalten.size(); ++s) {
                if (s > 0)
                    m_text += Trenner;
                m_text += csvFeld(spalten.at(s).name, Trenner);
            }
            m_text += QLatin1String("\r\n");
        }

        template <class Wert> void zeile(const Wert& wert)
        {
            for (qsizetype s = 0; s < m_spalten.size(); ++s) {
                const QString text = feldText(wert(int(s)), m_spalten.at(s).art);
                if (m_kodierung == Kodierung::Windows1252) {
                    // One encoder per field, because the error state is kept: with a shared one, a
                    // single character that can't be encoded would also mark the fields after it.
                    // The conversion to QByteArray is what runs the encoder, so probe is needed
                    // although its content isn't.
                    QStringEncoder einzeln("windows-1252");
                    const QByteArray probe = einzeln(text);
                    Q_UNUSED(probe);
                    if (einzeln.hasError())
                        m_ergebnis.nichtDarstellbar.append(
                            QStringLiteral("Zeile %1, %2: %3")
                                .arg(QString::number(m_ergebnis.zeilen + 2), m_spalten.at(s).name, text));
                }
                if (s > 0)
                    m_text += Trenner;
                m_text += csvFeld(text, Trenner);
            }
            m_text += QLatin1String("\r\n");
            ++m_ergebnis.zeilen;
        }

        // The text was built in memory and reaches the disk only here. QSaveFile writes to a
        // temporary file and replaces the target in commit(), so a return before that leaves an
        // existing file as it was. Write errors are remembered and make commit() fail, which is
        // why the single write() calls aren't checked.
        void speichern(const QString& datei)
        {
            if (const QString db = geoeffneteDatenbank(datei); !db.isEmpty()) {
                m_ergebnis.fehler = QStringLiteral("Die Datei %1 gehört zur Datenbank %2; ein Export überschreibt sie "
                                                   "nicht. Bitte einen anderen Namen wählen.")
                                        .arg(datei, db);
                return;
            }
            QSaveFile f(datei);
            if (!f.open(QIODevice::WriteOnly)) {
                m_ergebnis.fehler
                    = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(datei, f.errorString());
                return;
            }
            if (const QString fehler = Dateirechte::dateiSchuetzen(f, dateiGruppe()); !fehler.isEmpty()) {
                f.cancelWriting();
                m_ergebnis.fehler = fehler;
                return;
            }
            if (m_kodierung == Kodierung::Windows1252) {
                QStringEncoder kodierer("windows-1252");
                f.write(kodierer(m_text));
            } else {
                // The byte order mark lets dateitext() recognise the file as UTF-8 without trying.
                f.write("\xEF\xBB\xBF");
                f.write(m_text.toUtf8());
            }
            if (!f.commit())
                m_ergebnis.fehler
                    = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(datei, f.errorString());
        }

    private:
        static constexpr QChar Trenner = QLatin1Char(';');
        const QList<Spalte>& m_spalten;
        Kodierung m_kodierung;
        Exportergebnis& m_ergebnis;
        QString m_text;
    };

} // namespace

Inhalt lesen(QSqlDatabase db, const QString& tabelle, const std::optional<Filter>& filter)
{
    Inhalt inhalt;
    zeilenLesen(db, tabelle, filter, inhalt, [&inhalt](const QSqlQuery& q) {
        const int anzahl = int(inhalt.spalten.size());
        QVariantList zeile;
        zeile.reserve(anzahl);
        for (int s = 0; s < anzahl; ++s)
            zeile.append(q.value(s));
        inhalt.zeilen.append(zeile);
    });
    return inhalt;
}

// auswahl holds indexes into inhalt.zeilen and sets the order of the output; an index listed twice
// is written twice. Each must be in range, since at() doesn't tolerate others. An empty selection
// gives a file with the header only.
Exportergebnis schreiben(
    const Inhalt& inhalt, const QList<qsizetype>& auswahl, const QString& datei, Kodierung kodierung)
{
    Exportergebnis ergebnis;
    Exporttext text(inhalt.spalten, kodierung, ergebnis);
    for (const qsizetype z : auswahl) {
        const QVariantList& zeile = inhalt.zeilen.at(z);
        text.zeile([&zeile](int s) { return zeile.value(s); });
    }
    text.speichern(datei);
    return ergebnis;
}

Exportergebnis exportieren(QSqlDatabase db, const QString& tabelle, const QString& datei, Kodierung kodierung)
{
    // Zeile für Zeile aus der Abfrage in den Text, ohne die Tabelle vorher ganz zu lesen.
    Exportergebnis ergebnis;
    Inhalt kopf;
    // Optional, because Exporttext needs the columns for its header and zeilenLesen() finds them
    // out only on the way to the first row.
    std::optional<Exporttext> text;
    zeilenLesen(db, tabelle, std::nullopt, kopf, [&](const QSqlQuery& q) {
        if (!text)
            text.emplace(kopf.spalten, kodierung, ergebnis);
        text->zeile([&q](int s) { return q.value(s); });
    });
    // Nothing has been saved so far, so a query that breaks off leaves no partial file. The rows
    // counted up to then are dropped from the result as well.
    if (!kopf.fehler.isEmpty())
        return { kopf.fehler, 0, {} };
    // Without a row the callback didn't run; an empty table still gets its header line.
    if (!text)
        text.emplace(kopf.spalten, kodierung, ergebnis);
    text->speichern(datei);
    return ergebnis;
}

// Byte order marks come first because they settle the matter. Without one the bytes are tried as
// UTF-8, with windows-1252 as the fallback: "Müller" saved that way has the single byte FC for the
// ü, which isn't valid UTF-8. The order can't be reversed, since UTF-8 bytes would mostly pass as
// windows-1252 too and give wrong characters.
QString dateitext(const QByteArray& daten)
{
    if (daten.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(daten.mid(3));
    // "Unicode-Text" der Tabellenkalkulationen: UTF-16 mit seiner Byte-Order-Mark.
    if (daten.startsWith("\xFF\xFE") || daten.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(daten.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16(daten.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(daten);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows("windows-1252");
    return windows(daten);
}

Importergebnis importieren(
    QSqlDatabase db, const QString& tabelle, const QString& datei, bool probelauf, const Fortschritt& fortschritt)
{
    Importergebnis ergebnis;
    // Each failure leaves through this helper. It zeroes the counters, so a failed import doesn't
    // report rows that were never committed. A zeile of 0 means that the error belongs to no
    // particular line of the file.
    const auto scheitern = [&ergebnis](int zeile, const QString& grund) {
        ergebnis.zeile = zeile;
        ergebnis.fehler = zeile > 0 ? QStringLiteral("Zeile %1: %2").arg(zeile).arg(grund) : grund;
        ergebnis.gespeichert = 0;
        ergebnis.doppelt = 0;
        return ergebnis;
    };
    QString name;
    QString fehler;
    if (!eingetragen(db, tabelle, &name, &fehler))
        return scheitern(0, fehler);
    DbFehler dbFehler;
    const QList<Spalte> tabellenspalten = spalten(db, name, &dbFehler);
    if (dbFehler.istFehler())
        return scheitern(0, dbFehler.text);

    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return scheitern(0, QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(datei, f.errorString()));
    QList<int> nummern;
    int offenAb = 0;
    const QList<QStringList> zeilen = csvZerlegen(dateitext(f.readAll()), QLatin1Char(';'), &nummern, &offenAb);
    // Eine abgeschnittene Datei endet in einem offenen Feld; sein Rest würde sonst still gespeichert.
    if (offenAb > 0)
        return scheitern(offenAb,
            QStringLiteral("Das Anführungszeichen dieses Feldes wird bis zum Ende der Datei nicht geschlossen; "
                           "die Datei ist unvollständig."));
    if (zeilen.isEmpty())
        return scheitern(0, QStringLiteral("Die Datei %1 ist leer; ihre erste Zeile nennt die Spalten.").arg(datei));

    // Der Kopf: jede Spalte muss es in der Tabelle geben, keine zweimal.
    QStringList kopf = zeilen.first();
    for (QString& k : kopf)
        k = k.trimmed();
    // Ein ";" am Ende der Kopfzeile: dann schließen meist auch die Zeilen mit einem leeren Feld.
    const bool trennerAmEnde = kopf.size() > 1 && kopf.last().isEmpty();
    // "ID;Name;" gives three names, the last one empty, and keeps two. The row "1;Anna;" then has
    // three fields and is still accepted further down because the surplus one is empty; "1;Anna;x"
    // isn't.
    if (trennerAmEnde)
        kopf.removeLast();
    // The columns in the order of the file's header, which may differ from that of the table;
    // fields are matched to them by position. Columns the header doesn't name don't appear in the
    // INSERT and are left to the database.
    QList<Spalte> ziel;
    for (const QString& k : kopf) {
        const auto s = std::find_if(tabellenspalten.cbegin(), tabellenspalten.cend(),
            [&](const Spalte& sp) { return sp.name.compare(k, Qt::CaseInsensitive) == 0; });
        if (s == tabellenspalten.cend())
            return scheitern(
                nummern.first(), QStringLiteral("Die Tabelle %1 hat keine Spalte %2.").arg(name, anfuehrung(k)));
        if (std::any_of(ziel.cbegin(), ziel.cend(), [&](const Spalte& z) { return z.name == s->name; }))
            return scheitern(
                nummern.first(), QStringLiteral("Die Spalte %1 steht zweimal im Kopf.").arg(anfuehrung(k)));
        if (!schlichterName(s->name))
            return scheitern(
                nummern.first(), QStringLiteral("Die Spalte %1 kann nicht importiert werden.").arg(anfuehrung(k)));
        ziel.append(*s);
    }

    // Erst alle Zeilen umwandeln: ein falscher Wert in der letzten Zeile hält den Import auf,
    // bevor die Datenbank etwas sieht.
    QList<QVariantList> werte;
    werte.reserve(zeilen.size() - 1);
    for (qsizetype z = 1; z < zeilen.size(); ++z) {
        // Too many fields are an error, too few aren't: value(s) gives an empty string past the
        // end, so a short row counts as if its last fields were empty.
        const QStringList& felder = zeilen.at(z);
        if (felder.size() > ziel.size()
            && !(trennerAmEnde && felder.size() == ziel.size() + 1 && felder.last().isEmpty()))
            return scheitern(nummern.at(z),
                QStringLiteral("%1 Felder, der Kopf nennt %2 Spalten.").arg(felder.size()).arg(ziel.size()));
        QVariantList zeile;
        zeile.reserve(ziel.size());
        for (qsizetype s = 0; s < ziel.size(); ++s) {
            QString grund;
            const std::optional<QVariant> wert = feldWert(felder.value(s), ziel.at(s).art, &grund);
            if (!wert)
                return scheitern(nummern.at(z), QStringLiteral("Spalte %1: %2").arg(ziel.at(s).name, grund));
            // size() counts UTF-16 units, and there are never fewer of them than characters, so
            // the costlier toUcs4() runs only once the first test exceeds the limit. An emoji
            // outside the basic plane takes two units but counts as one character.
            if (const int laenge = ziel.at(s).laenge;
                laenge > 0 && felder.value(s).size() > laenge && QStringView(felder.value(s)).toUcs4().size() > laenge)
                return scheitern(nummern.at(z),
                    QStringLiteral("Spalte %1: %2 ist länger als %3 Zeichen.")
                        .arg(ziel.at(s).name, anfuehrung(felder.value(s)))
                        .arg(laenge));
            zeile.append(*wert);
        }
        werte.append(zeile);
    }

    // Ein leeres Feld einer Pflichtspalte mit Vorgabe (Ja/Nein, Beträge) erhält die Vorgabe, wie ein
    // INSERT ohne die Spalte; die Ausdrücke kommen aus dem Katalog der Datenbank, nicht aus der Datei.
    QStringList namen;
    QVariantList vorgaben;
    for (const Spalte& s : ziel) {
        namen.append(s.name);
        QVariant vorgabe;
        // The default is an SQL expression, such as 0 or CURRENT_TIMESTAMP, so the database has to
        // evaluate it. This happens once per column and not per row, so the rows filled from it
        // get the same value.
        if (!s.vorgabe.isEmpty()) {
            QSqlQuery v(db);
            if (!v.exec(QStringLiteral("SELECT %1").arg(s.vorgabe)) || !v.next())
                return scheitern(0, abfrageFehler(v).text);
            vorgabe = v.value(0);
        }
        vorgaben.append(vorgabe);
    }
    for (QVariantList& zeile : werte) {
        for (qsizetype s = 0; s < zeile.size(); ++s) {
            if (zeile.at(s).isNull() && !vorgaben.at(s).isNull())
                zeile[s] = vorgaben.at(s);
        }
    }
    // The inserts run inside this one transaction, and t.commit() near the end is the only place
    // that confirms them. Conversion and defaults are finished by now, so a bad field doesn't even
    // open it.
    Transaktion t(db);
    if (!t.begonnen())
        return scheitern(0, t.fehler().text);
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(name, namen.join(QStringLiteral(", ")),
                           QStringList(namen.size(), QStringLiteral("?")).join(QStringLiteral(", ")))))
        return scheitern(0, abfrageFehler(q).text);
    // Der Server verwirft nach einem doppelten Schlüssel die ganze Transaktion, darum steht dort
    // jede Zeile in einem Sicherungspunkt. Die Datei nimmt nur die eine Anweisung zurück; dort
    // schreibt die Stapeleinfügung jede Zeile sofort und meldet ihren Fehler.
    const bool aufServer = istServer(db);
    std::optional<Stapeleinfuegung> stapel;
    if (!aufServer)
        stapel.emplace(db, name, namen);
    for (qsizetype z = 0; z < werte.size(); ++z) {
        std::optional<Transaktion> zeile;
        if (aufServer) {
            zeile.emplace(db);
            if (!zeile->begonnen())
                return scheitern(nummern.at(z + 1), zeile->fehler().text);
        }
        // A duplicate key is counted and skipped, and another error ends the import. Otherwise the
        // commit inside the third condition closes the row's savepoint, and only then does the row
        // count as stored. werte has no header row, so werte.at(z) belongs to nummern.at(z + 1).
        const DbFehler e = stapel ? stapel->zeile(werte.at(z)) : abfrageAusfuehren(q, werte.at(z));
        if (e.nummer == Jet::DoppelterSchluessel) {
            if (zeile)
                zeile->rollback();
            ++ergebnis.doppelt;
        } else if (e.istFehler()) {
            return scheitern(nummern.at(z + 1), e.text);
        } else if (zeile && !zeile->commit()) {
            return scheitern(nummern.at(z + 1), zeile->fehler().text);
        } else {
            ++ergebnis.gespeichert;
        }
        // Reports after every 1000 rows and after the last one: 2500 rows give 1000, 2000 and
        // 2500. The size in the condition is that of the data rows, without the header.
        if (fortschritt && (z % 1000 == 999 || z + 1 == werte.size()))
            fortschritt(z + 1, werte.size());
    }
    // Was die Stapeleinfügung noch zurückhält, gehört vor den Abschluss, sonst fehlte es still.
    if (stapel) {
        if (const DbFehler e = stapel->abschliessen(); e.istFehler())
            return scheitern(nummern.constLast(), e.text);
    }
    // A trial run really inserts, so its counts include the duplicates the database found. It must
    // come after the batch is finished, whose late errors would otherwise stay hidden, and before
    // the counters are adjusted.
    if (probelauf) {
        t.rollback();
        return ergebnis;
    }
    // Auf dem Server zählen Identitätsspalten danach hinter den eingelesenen Schlüsseln weiter.
    if (const DbFehler e = zaehlerAngleichen(db); e.istFehler())
        return scheitern(0, e.text);
    if (!t.commit())
        return scheitern(0, t.fehler().text);
    return ergebnis;
}

}
