/*
 * Fills the bookmarks of a letter template, which is a ZIP archive with its main text in one XML
 * entry. Opening finds that entry, which also settles the format, and keeps its text in memory;
 * filling changes only this copy. Saving copies the template file to the target and replaces the
 * one entry there, so styles, images and other entries carry over. Filling therefore has to come
 * before saving, and one filled object can be saved to several targets.
 */
#include "Textvorlage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <zip.h>

namespace {

using Archiv = std::unique_ptr<zip_t, decltype(&zip_discard)>;

struct Haupttext {
    Vorlagenformat format;
    const char* eintrag;
};
// The order decides: an archive containing both entries is treated as Docx.
constexpr Haupttext Haupttexte[]
    = { { Vorlagenformat::Docx, "word/document.xml" }, { Vorlagenformat::Odt, "content.xml" } };

QString vorlagenZipFehler(zip_error_t* fehler) { return QString::fromUtf8(zip_error_strerror(fehler)); }

/// Liest einen Eintrag des Archivs, höchstens Textvorlage::HoechsteTextgroesse Bytes entpackt.
std::optional<QByteArray> vorlagenEintragLesen(zip_t* archiv, zip_int64_t index, QString* fehler)
{
    zip_stat_t info;
    // The size counts only if libzip marks it as valid; the limit check and the buffer below both
    // depend on it.
    if (zip_stat_index(archiv, zip_uint64_t(index), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) {
        *fehler = QStringLiteral("Der Text der Vorlage lässt sich nicht lesen.");
        return std::nullopt;
    }
    // Checked before the buffer is allocated. Exactly 52,428,800 bytes still pass, one more is
    // refused.
    if (info.size > zip_uint64_t(Textvorlage::HoechsteTextgroesse)) {
        *fehler = QStringLiteral("Der Text der Vorlage ist zu groß (mehr als %1 MB).")
                      .arg(Textvorlage::HoechsteTextgroesse / (1024 * 1024));
        return std::nullopt;
    }
    QByteArray inhalt(qsizetype(info.size), Qt::Uninitialized);
    zip_file_t* eintrag = zip_fopen_index(archiv, zip_uint64_t(index), 0);
    const zip_int64_t gelesen = eintrag ? zip_fread(eintrag, inhalt.data(), info.size) : -1;
    if (eintrag)
        zip_fclose(eintrag);
    // A failed open gives -1 and a short read gives less than the size, so both end here and the
    // uninitialized buffer is returned only when completely filled.
    if (gelesen != zip_int64_t(info.size)) {
        *fehler = QStringLiteral("Der Text der Vorlage lässt sich nicht lesen.");
        return std::nullopt;
    }
    return inhalt;
}

} // namespace

Textvorlage::Textvorlage(const QString& pfad, Vorlagenformat format, const QString& eintrag, const QString& xml)
    : m_pfad(pfad)
    , m_format(format)
    , m_eintrag(eintrag)
    , m_xml(xml)
{
}

std::optional<Textvorlage> Textvorlage::oeffnen(const QString& pfad, QString* fehler)
{
    if (!QFileInfo(pfad).isFile()) {
        *fehler = QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(pfad);
        return std::nullopt;
    }
    int code = 0;
    // The deleter discards the handle without writing, which suits reading and every early return.
    // ZIP_CHECKCONS makes libzip apply stricter consistency checks when opening.
    Archiv archiv(zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code), &zip_discard);
    if (!archiv) {
        // Without an archive there is only the numeric code, so an error object is built from it
        // to get the text, and released once the message has been copied.
        zip_error_t z;
        zip_error_init_with_code(&z, code);
        *fehler = QStringLiteral("\"%1\" ist kein Dokument im Format .docx oder .odt (%2).")
                      .arg(pfad, vorlagenZipFehler(&z));
        zip_error_fini(&z);
        return std::nullopt;
    }
    for (const Haupttext& h : Haupttexte) {
        const zip_int64_t index = zip_name_locate(archiv.get(), h.eintrag, 0);
        if (index < 0)
            continue;
        // The first entry found is final: if it cannot be read or parsed, opening fails and the
        // other format is not tried.
        const std::optional<QByteArray> inhalt = vorlagenEintragLesen(archiv.get(), index, fehler);
        if (!inhalt)
            return std::nullopt;
        const QString xml = QString::fromUtf8(*inhalt);
        // Parsing here, with the names thrown away, rejects broken XML at opening, so that a false
        // from fuellen() can be taken as a missing bookmark.
        if (!Textmarken::lesen(xml, h.format)) {
            *fehler = QStringLiteral("Der Text der Vorlage ist kein gültiges XML.");
            return std::nullopt;
        }
        return Textvorlage(pfad, h.format, QString::fromLatin1(h.eintrag), xml);
    }
    *fehler = QStringLiteral("\"%1\" ist kein Dokument im Format .docx oder .odt.").arg(pfad);
    return std::nullopt;
}

QString Textvorlage::pfadAufloesen(const QString& ordner, const QString& dateiname)
{
    const QDir dir(ordner);
    const QString pfad = dir.filePath(dateiname);
    const QFileInfo info(pfad);
    if (info.suffix().compare(QLatin1String("doc"), Qt::CaseInsensitive) != 0 || info.exists())
        return pfad;
    // Only the suffix is cut and the dot stays: "Brief.DOC" becomes "Brief." and then "Brief.docx"
    // or "Brief.odt".
    const QString basis = pfad.chopped(info.suffix().size());
    for (const char* endung : { "docx", "odt" })
        if (QFileInfo::exists(basis + QLatin1String(endung)))
            return basis + QLatin1String(endung);
    return pfad;
}

QString Textvorlage::dateiendung() const
{
    return m_format == Vorlagenformat::Docx ? QStringLiteral("docx") : QStringLiteral("odt");
}

QStringList Textvorlage::textmarken() const { return Textmarken::lesen(m_xml, m_format).value_or(QStringList()); }

bool Textvorlage::fuellen(const QString& textmarke, const QString& text)
{
    return Textmarken::fuellen(m_xml, m_format, textmarke, text);
}

bool Textvorlage::speichern(const QString& ziel, QString* fehler) const
{
    const QFileInfo zielInfo(ziel);
    // Canonical paths resolve links and relative parts, so the template is recognised under
    // another spelling of its path too.
    if (zielInfo.exists() && zielInfo.canonicalFilePath() == QFileInfo(m_pfad).canonicalFilePath()) {
        *fehler = QStringLiteral("Die Vorlage wird nicht überschrieben.");
        return false;
    }
    // QFile::copy() does not overwrite, so an existing target has to be removed first.
    if ((zielInfo.exists() && !QFile::remove(ziel)) || !QFile::copy(m_pfad, ziel)) {
        *fehler = QStringLiteral("Die Datei \"%1\" lässt sich nicht anlegen.").arg(ziel);
        return false;
    }
    // Die Kopie darf beschrieben werden, auch wenn die Vorlage schreibgeschützt ist.
    QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    int code = 0;
    Archiv archiv(zip_open(QFile::encodeName(ziel).constData(), 0, &code), &zip_discard);
    // libzip does not copy this buffer and reads it only in zip_close(), so it must live until
    // then.
    const QByteArray inhalt = m_xml.toUtf8();
    const QByteArray eintrag = m_eintrag.toUtf8();
    const zip_int64_t index = archiv ? zip_name_locate(archiv.get(), eintrag.constData(), 0) : -1;
    zip_source_t* quelle
        = index >= 0 ? zip_source_buffer(archiv.get(), inhalt.constData(), zip_uint64_t(inhalt.size()), 0) : nullptr;
    bool geschrieben = quelle && zip_file_replace(archiv.get(), zip_uint64_t(index), quelle, 0) == 0;
    // After a successful replace the archive owns the source; only after a failed one must it be
    // freed here.
    if (quelle && !geschrieben)
        zip_source_free(quelle);
    QString grund;
    // zip_close() writes the changes and frees the handle, so the pointer is released to avoid
    // discarding it a second time. If it fails, the handle stays valid and still supplies the
    // reason.
    if (geschrieben && zip_close(archiv.get()) == 0)
        archiv.release();
    else {
        grund = archiv ? vorlagenZipFehler(zip_get_error(archiv.get())) : QString();
        geschrieben = false;
    }
    if (!geschrieben) {
        // The reason has been copied by now. The archive is closed before the removal, because
        // some platforms refuse to delete an open file, and no half-finished letter stays behind.
        archiv.reset();
        QFile::remove(ziel);
        *fehler = QStringLiteral("Das ausgefüllte Dokument \"%1\" lässt sich nicht schreiben. %2")
                      .arg(ziel, grund)
                      .trimmed();
    }
    return geschrieben;
}
