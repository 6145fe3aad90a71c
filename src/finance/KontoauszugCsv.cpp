#include "KontoauszugCsv.h"

#include "Csv.h"
#include "Rueckgabegruende.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

/// Die Zeichen 0x80 bis 0x9F von Windows-1252; die übrigen Bytes sind die Latin-1-Zeichen.
constexpr char16_t Windows1252Oben[32] = { 0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178 };

// Each byte becomes exactly one UTF-16 unit, so the target has the length of the input and the
// loop fills all of it. 0x80 becomes the euro sign through the table, 0xDC becomes Ü directly.
// Unassigned bytes such as 0x81 become U+FFFD, so decoding cannot fail.
QString ausWindows1252(const QByteArray& daten)
{
    QString text(daten.size(), Qt::Uninitialized);
    QChar* ziel = text.data();
    for (const char c : daten) {
        // Plain char may be signed; without the cast 0xDC would be negative and miss both the
        // range test and the right character.
        const auto b = static_cast<unsigned char>(c);
        *ziel++ = b >= 0x80 && b <= 0x9F ? QChar(Windows1252Oben[b - 0x80]) : QChar(b);
    }
    return text;
}

/// Steuerzeichen außer Tabulator und Zeilenende kommen in einem Textauszug nicht vor.
bool istBinaer(const QString& text)
{
    for (const QChar c : text) {
        const char16_t z = c.unicode();
        if (z < 0x20 && z != u'\t' && z != u'\r' && z != u'\n')
            return true;
    }
    return false;
}

/// Zwei Ziffern ab @p stelle als Zahl; -1, wenn dort keine zwei Ziffern stehen.
int zweiZiffern(const QString& t, qsizetype stelle)
{
    // Reads two characters unchecked: the caller must make sure that stelle + 1 lies inside the
    // text.
    const char16_t a = t.at(stelle).unicode(), b = t.at(stelle + 1).unicode();
    return a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9' ? (a - u'0') * 10 + (b - u'0') : -1;
}

/// "tt.mm.jjjj", wie fast jede Zeile es schreibt, ohne den allgemeinen Formatleser; sonst ungültig.
QDate gewoehnlichesDatum(const QString& t)
{
    if (t.size() != 10 || t.at(2) != u'.' || t.at(5) != u'.')
        return {};
    // The year is read in two halves: "05.03.2024" gives 5, 3, 20 and 24, and 20 * 100 + 24 is
    // 2024. A day that does not exist, such as 31.02., yields an invalid QDate.
    const int tag = zweiZiffern(t, 0), monat = zweiZiffern(t, 3), jh = zweiZiffern(t, 6), jahr = zweiZiffern(t, 8);
    return tag < 0 || monat < 0 || jh < 0 || jahr < 0 ? QDate() : QDate(jh * 100 + jahr, monat, tag);
}

// Has three outcomes that callers must keep apart: a valid date, an invalid QDate for an empty
// field, and nullopt for text that is no date.
std::optional<QDate> csvDatum(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    if (const QDate d = gewoehnlichesDatum(t); d.isValid())
        return d;
    for (const QString& format : { QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd") }) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    // Zweistellige Jahre der Bankexporte liegen in diesem Jahrhundert.
    const QDate kurz = QDate::fromString(t, QStringLiteral("dd.MM.yy"));
    // Qt reads a two-digit year as 19xx: "05.03.24" first becomes 1924, and the added 100 years
    // make it 2024.
    if (kurz.isValid())
        return kurz.addYears(100);
    return std::nullopt;
}

/**
 * Ein Feld in Anführungszeichen, das nicht geschlossen wird oder hinter dem Schlusszeichen
 * weitergeht, verschluckt die folgenden Zeilen: aus zwei Buchungen würde eine. Die Zeile der
 * Datei, in der das Feld beginnt, oder nichts, wenn alle Felder stimmen. Wie csvZerlegen
 * beginnt ein Feld in Anführungszeichen nur mit seinem ersten Zeichen.
 */
std::optional<std::pair<int, QString>> offeneAnfuehrung(const QString& text)
{
    int zeile = 1;
    bool feldanfang = true;
    const qsizetype laenge = text.size();
    for (qsizetype i = 0; i < laenge; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= laenge || text.at(i + 1) != u'\n'))) {
            ++zeile;
            feldanfang = true;
            continue;
        }
        if (c == u';') {
            feldanfang = true;
            continue;
        }
        if (c != u'"' || !feldanfang) {
            if (c != u'\r')
                feldanfang = false;
            continue;
        }
        const int beginn = zeile;
        for (++i;; ++i) {
            if (i >= laenge)
                return std::pair(beginn, QStringLiteral("das Anführungszeichen wird bis zum Ende der Datei nicht geschlossen"));
            const QChar d = text.at(i);
            if (d == u'\n' || (d == u'\r' && (i + 1 >= laenge || text.at(i + 1) != u'\n')))
                ++zeile;
            // Ein Zweck über zwei Zeilen kommt vor; Trennzeichen in der Folgezeile heißen, dass das
            // Feld die nächste Buchung verschluckt.
            if (d == u';' && zeile > beginn)
                return std::pair(beginn,
                    QStringLiteral("das Anführungszeichen wird nicht geschlossen, das Feld verschluckt Zeile %1").arg(zeile));
            if (d != u'"')
                continue;
            if (i + 1 < laenge && text.at(i + 1) == u'"') {
                ++i;
                continue;
            }
            break;
        }
        // Hinter dem Schlusszeichen endet das Feld (Leerzeichen davor sind erlaubt).
        qsizetype n = i + 1;
        while (n < laenge && (text.at(n) == u' ' || text.at(n) == u'\t'))
            ++n;
        if (n < laenge && text.at(n) != u';' && text.at(n) != u'\r' && text.at(n) != u'\n')
            return std::pair(beginn,
                QStringLiteral("das Feld in Anführungszeichen geht in Zeile %1 hinter dem schließenden "
                               "Anführungszeichen weiter (ein Anführungszeichen fehlt)")
                    .arg(zeile));
        feldanfang = false;
    }
    return std::nullopt;
}

// Matches anywhere in the text and in either case, with Ü or UE. The pattern is built once and
// shared by all rows.
const QRegularExpression& ruecklastschriftText()
{
    static const QRegularExpression muster(
        QStringLiteral("R(Ü|UE)CK(LASTSCHRIFT|BELASTUNG|GABE)|RETOURE"), QRegularExpression::CaseInsensitiveOption);
    return muster;
}

} // namespace

// The order is binding: kontoauszugCsvLesen reads fields by these indexes, for example 1 for
// Buchungstag and 14 for Betrag. Inserting or moving a name means adjusting the indexes there.
const QStringList& kontoauszugCsvSpalten()
{
    static const QStringList spalten { QStringLiteral("Auftragskonto"), QStringLiteral("Buchungstag"),
        QStringLiteral("Valutadatum"), QStringLiteral("Buchungstext"), QStringLiteral("Verwendungszweck"),
        QStringLiteral("Glaeubiger ID"), QStringLiteral("Mandatsreferenz"), QStringLiteral("Kundenreferenz (End-to-End)"),
        QStringLiteral("Sammlerreferenz"), QStringLiteral("Lastschrift Ursprungsbetrag"),
        QStringLiteral("Auslagenersatz Ruecklastschrift"), QStringLiteral("Beguenstigter/Zahlungspflichtiger"),
        QStringLiteral("Kontonummer/IBAN"), QStringLiteral("BIC (SWIFT-Code)"), QStringLiteral("Betrag"),
        QStringLiteral("Waehrung"), QStringLiteral("Info") };
    return spalten;
}

QString textAusBankdatei(const QByteArray& daten)
{
    // Tabellenprogramme speichern "Unicode-Text" als UTF-16 mit Bytereihenfolgemarke; der
    // Decoder liest sie und lässt sie weg.
    if (const auto zeichensatz = QStringConverter::encodingForData(daten);
        zeichensatz && *zeichensatz != QStringConverter::Utf8)
        return QStringDecoder(*zeichensatz).decode(daten);
    QByteArray rumpf = daten;
    if (rumpf.startsWith("\xEF\xBB\xBF"))
        rumpf.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(rumpf);
    if (!utf8.hasError())
        return text;
    return ausWindows1252(rumpf);
}

Auszugsdatei kontoauszugCsvLesen(const QByteArray& daten)
{
    Auszugsdatei datei;
    const QString text = textAusBankdatei(daten);
    if (istBinaer(text)) {
        datei.fehler = QStringLiteral("Die Datei ist kein Kontoauszug: sie enthält Binärdaten.");
        return datei;
    }
    if (const auto offen = offeneAnfuehrung(text)) {
        datei.fehler = QStringLiteral("Zeile %1: %2; es wurde nichts eingelesen.").arg(offen->first).arg(offen->second);
        return datei;
    }
    QList<int> zeilennummern;
    QList<QStringList> zeilen = csvZerlegen(text, QLatin1Char(';'), &zeilennummern);
    if (zeilen.isEmpty())
        return datei;
    // Endet die Datei mitten in einer Zeile, fehlt ihr womöglich der Rest (abgebrochene
    // Übertragung); eine kürzere Zeile mit Zeilenende ist dagegen vollständig.
    const bool ohneZeilenende = !text.endsWith(u'\n') && !text.endsWith(u'\r');
    const qsizetype spalten = kontoauszugCsvSpalten().size();
    // Manche Banken schließen jede Zeile mit ";" ab: das leere Feld dahinter zählt nicht.
    const auto ohneSchlussfeld = [spalten](QStringList& felder) {
        if (felder.size() == spalten + 1 && felder.last().trimmed().isEmpty())
            felder.removeLast();
    };
    ohneSchlussfeld(zeilen.first());
    if (zeilen.first().size() != spalten) {
        datei.fehler = QStringLiteral("Die Datei ist kein Kontoauszug: die Kopfzeile hat %1 Felder, ein Auszug hat %2 "
                                      "durch \";\" getrennte Felder (%3 … %4).")
                           .arg(zeilen.first().size())
                           .arg(spalten)
                           .arg(kontoauszugCsvSpalten().first(), kontoauszugCsvSpalten().last());
        return datei;
    }
    // Ohne Kopfzeile ginge die erste Buchung als Kopf verloren.
    const QStringList& kopf = zeilen.first();
    const std::optional<QDate> kopfDatum = csvDatum(kopf.at(1));
    if (kopfDatum && kopfDatum->isValid() && Geld::ausText(kopf.at(14))) {
        datei.fehler = QStringLiteral("Die Kopfzeile fehlt: Zeile %1 ist schon eine Buchung. Ein Auszug beginnt mit "
                                      "der Zeile der Spaltennamen (%2;%3;…).")
                           .arg(zeilennummern.first())
                           .arg(kontoauszugCsvSpalten().at(0), kontoauszugCsvSpalten().at(1));
        return datei;
    }
    datei.zeilen.reserve(zeilen.size() - 1);
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        QStringList& f = zeilen[i];
        // Die Zeile, wie ein Editor sie zeigt: leere Zeilen davor zählen mit.
        const int zeilennummer = zeilennummern.at(i);
        ohneSchlussfeld(f);
        // Eine Zeile nur aus Leerzeichen oder leeren Feldern ist keine Buchung.
        if (std::all_of(f.cbegin(), f.cend(), [](const QString& wert) { return wert.trimmed().isEmpty(); }))
            continue;
        if (f.size() > spalten) {
            datei.fehler = QStringLiteral("Zeile %1: %2 Felder, ein Auszug hat höchstens %3.")
                               .arg(zeilennummer)
                               .arg(f.size())
                               .arg(spalten);
            datei.zeilen.clear();
            return datei;
        }
        if (f.size() < spalten && ohneZeilenende && i == zeilen.size() - 1) {
            datei.fehler = QStringLiteral("Zeile %1 ist unvollständig: die Datei endet mitten in der Zeile, nach %2 von "
                                          "%3 Feldern. Es wurde nichts eingelesen.")
                               .arg(zeilennummer)
                               .arg(f.size())
                               .arg(spalten);
            datei.zeilen.clear();
            return datei;
        }
        while (f.size() < spalten)
            f.append(QString());
        const auto feld = [&f](int n) { return f.at(n).trimmed(); };
        QString ungueltig;
        const auto datum = [&](int n) {
            const std::optional<QDate> d = csvDatum(f.at(n));
            // Die Meldung nennt das erste Feld, das nicht stimmt, wie man die Zeile liest.
            if (!d && ungueltig.isEmpty())
                ungueltig = QStringLiteral("Zeile %1: \"%2\" ist kein Datum (%3).")
                                .arg(zeilennummer)
                                .arg(feld(n), kontoauszugCsvSpalten().at(n));
            return d.value_or(QDate());
        };
        const auto betrag = [&](int n) -> std::optional<Geld> {
            if (feld(n).isEmpty())
                return std::nullopt;
            std::optional<Geld> g = Geld::ausText(feld(n));
            // Die Bank bucht ganze Cent: "12,505" ist ein verrutschtes Tausenderzeichen, kein Betrag.
            if (g && Geld::ausCent(g->cent()) != *g)
                g.reset();
            if (!g && ungueltig.isEmpty())
                ungueltig = QStringLiteral("Zeile %1: \"%2\" ist kein Betrag (%3).")
                                .arg(zeilennummer)
                                .arg(feld(n), kontoauszugCsvSpalten().at(n));
            return g;
        };
        Kontoauszugszeile z;
        z.quelle = zeilennummer;
        z.Auftragskonto = ibanNormalisiert(feld(0));
        z.Buchungstag = datum(1);
        z.Valutadatum = datum(2);
        z.Buchungstext = feld(3);
        z.Verwendungszweck = feld(4);
        z.GlaeubigerID = feld(5);
        z.Mandatsreferenz = feld(6);
        z.EndToEndId = feld(7);
        z.Sammlerreferenz = feld(8);
        z.Ursprungsbetrag = betrag(9);
        z.Auslagenersatz = betrag(10);
        z.Name = feld(11);
        z.IBAN = ibanNormalisiert(feld(12));
        z.BIC = feld(13);
        z.Betrag = betrag(14);
        z.Waehrung = feld(15);
        z.Info = feld(16);
        if (!ungueltig.isEmpty()) {
            datei.fehler = ungueltig;
            datei.zeilen.clear();
            return datei;
        }
        // Die Bank schreibt "Umsatz vorgemerkt" in Info, bis sie bucht; gebucht ("Umsatz gebucht")
        // käme die Zeile sonst ein zweites Mal.
        if (z.Info.contains(QLatin1String("vorgemerkt"), Qt::CaseInsensitive)) {
            ++datei.nichtGebucht;
            continue;
        }
        const bool belastung = z.Betrag && *z.Betrag < Geld();
        z.ruecklastschrift = belastung
            && (ruecklastschriftText().match(z.Buchungstext).hasMatch() || (z.Auslagenersatz && *z.Auslagenersatz != Geld()));
        if (z.ruecklastschrift)
            z.Rueckgabegrund = rueckgabegrundImText(z.Verwendungszweck + u' ' + z.Info);
        datei.zeilen.append(std::move(z));
    }
    return datei;
}
