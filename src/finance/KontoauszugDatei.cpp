#include "KontoauszugDatei.h"

#include "KontoauszugCamt.h"
#include "KontoauszugCsv.h"

#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>

#include <zip.h>

namespace {

bool istZip(const QByteArray& daten) { return daten.startsWith("PK\x03\x04") || daten.startsWith("PK\x05\x06"); }

bool istXml(const QByteArray& daten)
{
    qsizetype i = daten.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < daten.size() && (daten.at(i) == ' ' || daten.at(i) == '\t' || daten.at(i) == '\r' || daten.at(i) == '\n'))
        ++i;
    return i < daten.size() && daten.at(i) == '<';
}

Auszugsdatei zipLesen(const QByteArray& daten)
{
    Auszugsdatei ergebnis;
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* quelle = zip_source_buffer_create(daten.constData(), zip_uint64_t(daten.size()), 0, &fehler);
    zip_t* archiv = quelle ? zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler) : nullptr;
    if (!archiv) {
        ergebnis.fehler
            = QStringLiteral("Das ZIP-Archiv ist beschädigt: %1").arg(QString::fromUtf8(zip_error_strerror(&fehler)));
        if (quelle)
            zip_source_free(quelle);
        zip_error_fini(&fehler);
        return ergebnis;
    }
    zip_error_fini(&fehler);
    const std::unique_ptr<zip_t, decltype(&zip_discard)> schliessen(archiv, &zip_discard);

    std::map<QString, QByteArray> auszuege;
    const zip_int64_t anzahl = zip_get_num_entries(archiv, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        zip_stat_t info;
        if (zip_stat_index(archiv, zip_uint64_t(i), 0, &info) != 0)
            continue;
        const QString name = QString::fromUtf8(info.name);
        if (name.endsWith(u'/') || !name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            continue;
        zip_file_t* eintrag = zip_fopen_index(archiv, zip_uint64_t(i), 0);
        QByteArray inhalt(qsizetype(info.size), Qt::Uninitialized);
        const zip_int64_t gelesen = eintrag ? zip_fread(eintrag, inhalt.data(), info.size) : -1;
        if (eintrag)
            zip_fclose(eintrag);
        if (gelesen != zip_int64_t(info.size)) {
            ergebnis.fehler = QStringLiteral("Die Datei \"%1\" im ZIP-Archiv lässt sich nicht lesen.").arg(name);
            return ergebnis;
        }
        auszuege.emplace(name, std::move(inhalt));
    }
    if (auszuege.empty()) {
        ergebnis.fehler = QStringLiteral("Das ZIP-Archiv enthält keinen camt.053-Auszug (keine .xml-Datei).");
        return ergebnis;
    }
    for (const auto& [name, inhalt] : auszuege) {
        Auszugsdatei teil = kontoauszugCamtLesen(inhalt);
        if (!teil.gelesen()) {
            ergebnis.zeilen.clear();
            ergebnis.fehler = name + QStringLiteral(": ") + teil.fehler;
            return ergebnis;
        }
        ergebnis.zeilen.append(std::move(teil.zeilen));
    }
    return ergebnis;
}

} // namespace

Auszugsdatei kontoauszugDatenLesen(const QByteArray& daten)
{
    if (istZip(daten))
        return zipLesen(daten);
    if (istXml(daten))
        return kontoauszugCamtLesen(daten);
    return kontoauszugCsvLesen(daten);
}

Auszugsdatei kontoauszugDateiLesen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        Auszugsdatei ergebnis;
        ergebnis.fehler = QStringLiteral("Die Datei \"%1\" lässt sich nicht öffnen: %2")
                              .arg(QFileInfo(pfad).fileName(), datei.errorString());
        return ergebnis;
    }
    return kontoauszugDatenLesen(datei.readAll());
}
