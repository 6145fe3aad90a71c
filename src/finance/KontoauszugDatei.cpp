/*
 * Reads a bank statement from a file or from bytes and picks the reader by content, not by file
 * name. kontoauszugDateiLesen loads the whole file and hands its bytes to kontoauszugDatenLesen,
 * which tests for ZIP, then for XML, and leaves the rest to the CSV reader. The .xml entries of a
 * ZIP are unpacked in memory within size limits, then read one by one by the camt reader and
 * joined into one result. An archive is read as a whole or not at all: one entry that fails leaves
 * an error text and no rows.
 */
#include "KontoauszugDatei.h"

#include "KontoauszugCamt.h"
#include "KontoauszugCsv.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <memory>

#include <zip.h>

namespace {

// The second signature is the end record of the directory, with which an archive without entries
// begins; it too gets a message about the archive instead of one about CSV.
bool istZip(const QByteArray& daten) { return daten.startsWith("PK\x03\x04") || daten.startsWith("PK\x05\x06"); }

bool istXml(const QByteArray& daten)
{
    // Der Anfang im Zeichensatz seiner Bytereihenfolgemarke (auch UTF-16); der Decoder lässt sie weg.
    const std::optional<QStringConverter::Encoding> zeichensatz = QStringConverter::encodingForData(daten, u'<');
    // The expected '<' lets Qt recognise UTF-16 even without a byte order mark. 256 bytes are
    // enough because only the first character after blanks counts, so a character cut in half at
    // the end does no harm.
    QStringDecoder decoder(zeichensatz.value_or(QStringConverter::Utf8));
    const QString anfang = decoder.decode(QByteArrayView(daten).first(std::min<qsizetype>(daten.size(), 256)));
    qsizetype i = 0;
    while (i < anfang.size() && (anfang.at(i) == u' ' || anfang.at(i) == u'\t' || anfang.at(i) == u'\r' || anfang.at(i) == u'\n'))
        ++i;
    return i < anfang.size() && anfang.at(i) == u'<';
}

/**
 * Ein Archiv, das auf einem Mac gepackt wurde, legt zu jeder Datei ihre Ressourcen als
 * "__MACOSX/…/._name.xml" bei: Binärdaten, kein Auszug.
 */
bool istMacBeigabe(const QString& name)
{
    // The "._" test looks at the last part of the path, so "a/b/._x.xml" is skipped in any folder.
    return name.startsWith(QLatin1String("__MACOSX/")) || name.section(u'/', -1).startsWith(QLatin1String("._"));
}

constexpr qint64 Mebibyte = 1024 * 1024;

/// Ein Fehler von libzip auf Deutsch: libzip selbst spricht nur Englisch.
QString zipFehlertext(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("die Datei ist kein ZIP-Archiv");
    case ZIP_ER_INCONS:
        return QStringLiteral("das Verzeichnis des Archivs passt nicht zu seinem Inhalt");
    case ZIP_ER_CRC:
        return QStringLiteral("die Prüfsumme eines Eintrags stimmt nicht");
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("das Archiv ist unvollständig");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("ein Eintrag ist mit einem nicht unterstützten Verfahren gepackt");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("das Archiv ist verschlüsselt (mit Kennwort geschützt); bitte entpacken Sie es selbst "
                              "und lesen Sie die camt.053-Dateien einzeln ein");
    case ZIP_ER_MEMORY:
        return QStringLiteral("zu wenig Arbeitsspeicher");
    case ZIP_ER_ZLIB:
        return QStringLiteral("ein Eintrag lässt sich nicht entpacken (beschädigte Daten)");
    default:
        return QStringLiteral("Fehler %1 beim Lesen des Archivs").arg(code);
    }
}

/// Ist der Eintrag verschlüsselt? Ohne Kennwort lässt er sich nicht lesen, und das soll die Meldung sagen.
bool eintragVerschluesselt(zip_t* archiv, zip_uint64_t index)
{
    zip_stat_t info;
    zip_stat_init(&info);
    // The method may only be read when its bit in valid is set. If the query itself fails, the
    // entry counts as not encrypted and eintragEntpacken reports the reason.
    return zip_stat_index(archiv, index, 0, &info) == 0 && (info.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0
        && info.encryption_method != ZIP_EM_NONE;
}

QString zuGrossText(qint64 grenze)
{
    return QStringLiteral("ist entpackt größer als %1 MB; es wurde nichts eingelesen.").arg(grenze / Mebibyte);
}

/**
 * Entpackt einen Eintrag Stück für Stück, höchstens @p grenze Bytes: die Größe im Verzeichnis
 * des Archivs gibt der Ersteller an, ein präpariertes Archiv (eine "ZIP-Bombe") lügt dort.
 * Nichts, wenn der Eintrag nicht gelesen werden kann oder größer ist; @p zuGross sagt, was davon.
 */
std::optional<QByteArray> eintragEntpacken(zip_t* archiv, zip_uint64_t index, qint64 grenze, bool* zuGross, QString* grund)
{
    *zuGross = false;
    zip_file_t* eintrag = zip_fopen_index(archiv, index, 0);
    if (!eintrag) {
        *grund = zipFehlertext(zip_error_code_zip(zip_get_error(archiv)));
        return std::nullopt;
    }
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> schliessen(eintrag, &zip_fclose);
    constexpr qsizetype Stueck = 64 * 1024;
    QByteArray inhalt;
    for (;;) {
        const qsizetype bisher = inhalt.size();
        // Grow by a full block, then cut back to the bytes really read. The limit is checked after
        // each block, so the buffer exceeds it by at most 64 KiB; content of exactly the limit
        // still passes.
        inhalt.resize(bisher + Stueck);
        const zip_int64_t gelesen = zip_fread(eintrag, inhalt.data() + bisher, Stueck);
        if (gelesen < 0) {
            *grund = zipFehlertext(zip_error_code_zip(zip_file_get_error(eintrag)));
            return std::nullopt;
        }
        inhalt.resize(bisher + qsizetype(gelesen));
        if (inhalt.size() > grenze) {
            *zuGross = true;
            return std::nullopt;
        }
        // Only a read of zero bytes ends the entry. libzip checks the checksum on reaching the
        // end, so stopping earlier could miss damaged data.
        if (gelesen == 0)
            return inhalt;
    }
}

Auszugsdatei zipLesen(const QByteArray& daten, const Entpackgrenze& grenze)
{
    Auszugsdatei ergebnis;
    zip_error_t fehler;
    zip_error_init(&fehler);
    // The 0 means libzip neither copies nor frees the buffer: daten must stay unchanged until the
    // archive is discarded, which happens when this function returns.
    zip_source_t* quelle = zip_source_buffer_create(daten.constData(), zip_uint64_t(daten.size()), 0, &fehler);
    zip_t* archiv = quelle ? zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler) : nullptr;
    if (!archiv) {
        const int code = zip_error_code_zip(&fehler);
        ergebnis.fehler = QStringLiteral("Das ZIP-Archiv lässt sich nicht lesen: %1; es wurde nichts eingelesen.")
                              .arg(zipFehlertext(code));
        // Only a successful open hands the source over to the archive; after a failed one it still
        // belongs to this function.
        if (quelle)
            zip_source_free(quelle);
        zip_error_fini(&fehler);
        return ergebnis;
    }
    zip_error_fini(&fehler);
    const std::unique_ptr<zip_t, decltype(&zip_discard)> schliessen(archiv, &zip_discard);

    // Sorted by name, so the order of the rows does not depend on the order in which the archive
    // was packed.
    std::map<QString, QByteArray> auszuege;
    qint64 gesamt = 0;
    const zip_int64_t anzahl = zip_get_num_entries(archiv, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        const char* eintragsname = zip_get_name(archiv, zip_uint64_t(i), 0);
        if (!eintragsname)
            continue;
        const QString name = QString::fromUtf8(eintragsname);
        if (name.endsWith(u'/') || !name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) || istMacBeigabe(name))
            continue;
        if (eintragVerschluesselt(archiv, zip_uint64_t(i))) {
            ergebnis.fehler = QStringLiteral("Die Datei \"%1\" im ZIP-Archiv ist verschlüsselt (mit Kennwort "
                                             "geschützt); es wurde nichts eingelesen. Bitte entpacken Sie das Archiv "
                                             "selbst und lesen Sie die camt.053-Dateien einzeln ein.")
                                  .arg(name);
            return ergebnis;
        }
        bool zuGross = false;
        QString grund;
        // An entry may use its own limit or what is left of the total, whichever is smaller. With
        // limits of 50 and 200 MB and 170 already unpacked, 30 remain; a larger entry then fails
        // on the total, and the message below names the archive instead of the entry.
        std::optional<QByteArray> inhalt = eintragEntpacken(
            archiv, zip_uint64_t(i), std::min(grenze.jeEintrag, grenze.gesamt - gesamt), &zuGross, &grund);
        if (!inhalt) {
            if (!zuGross)
                ergebnis.fehler = QStringLiteral("Die Datei \"%1\" im ZIP-Archiv lässt sich nicht lesen: %2; es wurde "
                                                 "nichts eingelesen.")
                                      .arg(name, grund);
            else if (grenze.gesamt - gesamt < grenze.jeEintrag)
                ergebnis.fehler = QStringLiteral("Das ZIP-Archiv ") + zuGrossText(grenze.gesamt);
            else
                ergebnis.fehler = QStringLiteral("Die Datei \"%1\" im ZIP-Archiv ").arg(name) + zuGrossText(grenze.jeEintrag);
            return ergebnis;
        }
        gesamt += inhalt->size();
        auszuege.emplace(name, std::move(*inhalt));
    }
    if (auszuege.empty()) {
        ergebnis.fehler = QStringLiteral("Das ZIP-Archiv enthält keinen camt.053-Auszug (keine .xml-Datei).");
        return ergebnis;
    }
    // Die Auszüge werden über das ganze Archiv gezählt: jeder zählt seine gleichen Buchungen
    // für sich, und ein Auszug, der zweimal im Archiv liegt, trifft auf seine eigenen Kennungen.
    int auszuegeBisher = 0;
    for (const auto& [name, inhalt] : auszuege) {
        Auszugsdatei teil = kontoauszugCamtLesen(inhalt);
        if (!teil.gelesen()) {
            ergebnis.zeilen.clear();
            ergebnis.fehler = name + QStringLiteral(": ") + teil.fehler;
            return ergebnis;
        }
        // Shifts the statement numbers so that they stay distinct across entries. If the first
        // entry has statements 1 and 2, the counter becomes 2 and statement 1 of the next entry
        // becomes 3. An entry without rows leaves the counter as it is.
        int letzter = auszuegeBisher;
        for (Kontoauszugszeile& z : teil.zeilen) {
            z.auszug += auszuegeBisher;
            z.archiveintrag = name;
            letzter = std::max(letzter, z.auszug);
        }
        auszuegeBisher = letzter;
        ergebnis.zeilen.append(std::move(teil.zeilen));
        ergebnis.nichtGebucht += teil.nichtGebucht;
    }
    return ergebnis;
}

} // namespace

Auszugsdatei kontoauszugDatenLesen(const QByteArray& daten, const Entpackgrenze& grenze)
{
    if (istZip(daten))
        return zipLesen(daten, grenze);
    if (istXml(daten))
        return kontoauszugCamtLesen(daten);
    // CSV has no signature, so it must come last; kontoauszugCsvLesen itself rejects binary data
    // and foreign headers.
    return kontoauszugCsvLesen(daten);
}

Auszugsdatei kontoauszugDateiLesen(const QString& pfad)
{
    QFile datei(pfad);
    const QFileInfo info(pfad);
    // Der Grund auf Deutsch: der Text des Betriebssystems (errorString) ist Englisch.
    const auto gescheitert = [&info](const QString& grund) {
        Auszugsdatei ergebnis;
        ergebnis.fehler = QStringLiteral("Die Datei \"%1\" lässt sich nicht lesen: %2; es wurde nichts eingelesen.")
                              .arg(info.fileName(), grund);
        return ergebnis;
    };
    // The order matters: a missing file is also unreadable, so existence is asked first.
    if (!datei.open(QIODevice::ReadOnly))
        return gescheitert(!info.exists() ? QStringLiteral("es gibt sie nicht")
                : info.isDir()            ? QStringLiteral("sie ist ein Ordner")
                : !info.isReadable()      ? QStringLiteral("es fehlt das Recht, sie zu lesen")
                                          : QStringLiteral("sie lässt sich nicht öffnen"));
    const QByteArray inhalt = datei.readAll();
    // readAll returns whatever it got before an error. Without this check, a partly read CSV that
    // happens to stop at a line end would pass as a complete, shorter statement.
    if (datei.error() != QFileDevice::NoError)
        return gescheitert(QStringLiteral("sie bricht beim Lesen ab"));
    return kontoauszugDatenLesen(inhalt);
}
