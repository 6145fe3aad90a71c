/*
 * Packs a backup file and its checksum file into a ZIP encrypted with AES-256 and unpacks such an
 * archive again, using libzip. schreiben() builds the archive, closes it and then compares the
 * backup entry with the source byte for byte. entpacken() accepts only an archive of two entries
 * that belong together by name and writes them as new files into the target folder. Both open for
 * reading through the same helper, and errors travel as text, with an empty QString meaning
 * success.
 */
#include "Sicherungsarchiv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <zip.h>

namespace Sicherungsarchiv {
namespace {

QString zipText(zip_t* archiv) { return QString::fromUtf8(zip_strerror(archiv)); }

// For errors of zip_open, which leaves no archive handle to ask. The text is copied into a QString
// before zip_error_fini releases the error it belongs to.
QString zipFehlerText(int code)
{
    zip_error_t fehler;
    zip_error_init_with_code(&fehler, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&fehler));
    zip_error_fini(&fehler);
    return text;
}

/// Öffnet ein Archiv zum Lesen; ein falsches Kennwort zeigt sich erst beim Öffnen eines Eintrags.
zip_t* lesendOeffnen(const QString& pfad, QString* fehler)
{
    int code = 0;
    zip_t* archiv = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archiv)
        *fehler = QStringLiteral("%1 ist kein lesbares Archiv: %2").arg(QDir::toNativeSeparators(pfad), zipFehlerText(code));
    return archiv;
}

/// Liest einen Eintrag ganz in @p ziel; AES prüft dabei Kennwort und Unversehrtheit.
QString eintragLesen(zip_t* archiv, zip_uint64_t index, const QString& kennwort, QFile& ziel, const QString& archivname)
{
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(archiv, index, 0, &info) != 0)
        return zipText(archiv);
    // Nur verschlüsselte Einträge: ein unverschlüsselter wäre unterwegs lesbar gewesen und könnte
    // ausgetauscht sein, ohne dass das Kennwort es merkt.
    if (!(info.valid & ZIP_STAT_ENCRYPTION_METHOD) || info.encryption_method != ZIP_EM_AES_256)
        return QStringLiteral("%1 enthält einen unverschlüsselten Eintrag und wird nicht angenommen.")
            .arg(QDir::toNativeSeparators(archivname));
    zip_file_t* eintrag = zip_fopen_index_encrypted(archiv, index, 0, kennwort.toUtf8().constData());
    if (!eintrag) {
        const int code = zip_error_code_zip(zip_get_error(archiv));
        if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD)
            return QStringLiteral("Das Kennwort für %1 ist falsch.").arg(QDir::toNativeSeparators(archivname));
        return QStringLiteral("%1 lässt sich nicht lesen: %2").arg(QDir::toNativeSeparators(archivname), zipText(archiv));
    }
    QByteArray puffer(1 << 20, Qt::Uninitialized);
    QString fehler;
    while (true) {
        const zip_int64_t gelesen = zip_fread(eintrag, puffer.data(), zip_uint64_t(puffer.size()));
        // AES in ZIP checks the password at opening with only two bytes, so about one wrong
        // password in 65536 gets past that point and fails here or at zip_fclose. That is why the
        // message names both causes.
        if (gelesen < 0) {
            fehler = QStringLiteral("%1 ist beschädigt oder das Kennwort ist falsch: %2")
                         .arg(QDir::toNativeSeparators(archivname), QString::fromUtf8(zip_file_strerror(eintrag)));
            break;
        }
        if (gelesen == 0)
            break;
        if (ziel.write(puffer.constData(), gelesen) != gelesen) {
            fehler = QStringLiteral("%1 lässt sich nicht schreiben: %2").arg(ziel.fileName(), ziel.errorString());
            break;
        }
    }
    // Closing is needed on the error paths too, since it frees the entry. Its own result counts
    // only if nothing failed earlier, so the first cause stays in the message.
    if (zip_fclose(eintrag) != 0 && fehler.isEmpty())
        fehler = QStringLiteral("%1 ist beschädigt oder das Kennwort ist falsch.").arg(QDir::toNativeSeparators(archivname));
    return fehler;
}

} // namespace

// Compares the first four bytes with the signature of a local file header. A file that is shorter
// or can't be opened gives false, and so does a ZIP without entries, which starts with a different
// record.
bool istArchiv(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

QString schreiben(const QString& datei, const QString& pruefsumme, const QString& archivPfad, const QString& name,
    const QString& kennwort)
{
    if (kennwort.isEmpty())
        return QStringLiteral("Für eine verschlüsselte Sicherung fehlt das Kennwort.");
    int code = 0;
    // ZIP_EXCL makes the call fail if the path already exists, so an existing archive isn't
    // overwritten.
    zip_t* archiv = zip_open(QFile::encodeName(archivPfad).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archiv)
        return QStringLiteral("Das Archiv %1 lässt sich nicht anlegen: %2").arg(archivPfad, zipFehlerText(code));
    const QByteArray kennwortUtf8 = kennwort.toUtf8();
    // zip_file_add only registers the sources; libzip reads them during zip_close, so both files
    // must stay in place until then. entpacken() relies on the suffix .sha256 set here to tell the
    // two entries apart.
    for (const auto& [quelle, eintrag] : { std::pair { datei, name }, std::pair { pruefsumme, name + QStringLiteral(".sha256") } }) {
        zip_source_t* inhalt = zip_source_file(archiv, QFile::encodeName(quelle).constData(), 0, -1);
        const zip_int64_t index = inhalt ? zip_file_add(archiv, eintrag.toUtf8().constData(), inhalt, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_file_set_encryption(archiv, zip_uint64_t(index), ZIP_EM_AES_256, kennwortUtf8.constData()) != 0) {
            // After a successful zip_file_add the archive owns the source and releases it itself;
            // only a refused source still belongs to this function.
            if (inhalt && index < 0)
                zip_source_free(inhalt);
            const QString text = zipText(archiv);
            zip_discard(archiv);
            return QStringLiteral("Das Archiv %1 lässt sich nicht schreiben: %2").arg(archivPfad, text);
        }
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded, but only after
    // its error text has been fetched.
    if (zip_close(archiv) != 0) {
        const QString text = zipText(archiv);
        zip_discard(archiv);
        return QStringLiteral("Das Archiv %1 lässt sich nicht schreiben: %2").arg(archivPfad, text);
    }
    // Zurücklesen: nur was sich mit dem Kennwort wieder öffnen lässt, gilt als geschrieben.
    QString fehler;
    zip_t* probe = lesendOeffnen(archivPfad, &fehler);
    if (!probe)
        return fehler;
    const auto schliessen = qScopeGuard([&] { zip_discard(probe); });
    QFile original(datei);
    if (!original.open(QIODevice::ReadOnly))
        return original.errorString();
    const zip_int64_t index = zip_name_locate(probe, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        return QStringLiteral("Im Archiv %1 fehlt %2.").arg(archivPfad, name);
    zip_file_t* eintrag = zip_fopen_index_encrypted(probe, zip_uint64_t(index), 0, kennwortUtf8.constData());
    if (!eintrag)
        return QStringLiteral("Das Archiv %1 lässt sich nicht zurücklesen: %2").arg(archivPfad, zipText(probe));
    QByteArray puffer(1 << 20, Qt::Uninitialized);
    while (fehler.isEmpty()) {
        const zip_int64_t gelesen = zip_fread(eintrag, puffer.data(), zip_uint64_t(puffer.size()));
        if (gelesen < 0)
            fehler = QString::fromUtf8(zip_file_strerror(eintrag));
        else if (gelesen == 0)
            break;
        else if (original.read(gelesen) != QByteArrayView(puffer.constData(), gelesen))
            fehler = QStringLiteral("Das Archiv %1 weicht von der Sicherung ab.").arg(archivPfad);
    }
    if (zip_fclose(eintrag) != 0 && fehler.isEmpty())
        fehler = QStringLiteral("Das Archiv %1 lässt sich nicht zurücklesen.").arg(archivPfad);
    // The loop catches different and surplus bytes: with 10 bytes in the backup and 12 in the
    // archive, read(12) returns 10 and the comparison fails. With 8 in the archive the blocks
    // match, and only this test sees the 2 bytes left over.
    if (fehler.isEmpty() && !original.atEnd())
        fehler = QStringLiteral("Das Archiv %1 ist kürzer als die Sicherung.").arg(archivPfad);
    return fehler;
}

QString entpacken(const QString& archivPfad, const QString& kennwort, const QString& ziel, QString* sicherung)
{
    if (kennwort.isEmpty())
        return QStringLiteral("Die Sicherung %1 ist verschlüsselt: bitte ihr Kennwort angeben.")
            .arg(QDir::toNativeSeparators(archivPfad));
    QString fehler;
    zip_t* archiv = lesendOeffnen(archivPfad, &fehler);
    if (!archiv)
        return fehler;
    const auto schliessen = qScopeGuard([&] { zip_discard(archiv); });
    const zip_int64_t anzahl = zip_get_num_entries(archiv, 0);
    if (anzahl != 2)
        return QStringLiteral("%1 ist keine verschlüsselte Sicherung dieses Programms.").arg(QDir::toNativeSeparators(archivPfad));
    sicherung->clear();
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        // A missing name turns into an empty string and is refused. "../x" fails because its
        // fileName() is "x"; ".." equals its own fileName() and is stopped by the leading dot. The
        // backslash is tested separately because it separates paths only on some platforms.
        const QString name = QString::fromUtf8(zip_get_name(archiv, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        // Nur ein schlichter Dateiname landet im Zielordner, nie ein Pfad aus dem Archiv.
        if (name.isEmpty() || name != QFileInfo(name).fileName() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')))
            return QStringLiteral("%1 enthält den unzulässigen Namen \"%2\".").arg(QDir::toNativeSeparators(archivPfad), name);
        QFile datei(QDir(ziel).filePath(name));
        // NewOnly refuses to replace an existing file, which also stops two entries of the same
        // name.
        if (!datei.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return QStringLiteral("%1 lässt sich nicht anlegen: %2").arg(datei.fileName(), datei.errorString());
        if (QString f = eintragLesen(archiv, zip_uint64_t(i), kennwort, datei, archivPfad); !f.isEmpty())
            return f;
        // QFile buffers its writes, so a full disk may only show up at the flush.
        if (!datei.flush())
            return datei.errorString();
        if (!name.endsWith(QStringLiteral(".sha256")))
            *sicherung = datei.fileName();
    }
    // Two entries alone don't make a pair: "a.dump" with "b.sha256" sets *sicherung to a.dump, but
    // the file looked for beside it is a.dump.sha256.
    if (sicherung->isEmpty() || !QFileInfo::exists(*sicherung + QStringLiteral(".sha256")))
        return QStringLiteral("%1 ist keine verschlüsselte Sicherung dieses Programms.").arg(QDir::toNativeSeparators(archivPfad));
    return {};
}

}
