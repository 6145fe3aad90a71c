/*
 * Reads, writes and removes text settings in a per-user INI file and supplies defaults for some of
 * them. Each access opens its own QSettings object, enters the same group and first collects the
 * stored spellings of the key, which is what makes keys match regardless of case.
 */
#include "Einstellungen.h"

#include "Sitzung.h"

#include <QSettings>

namespace {

const QString Abschnitt = QStringLiteral("Settings");

QSettings speicher()
{
    // AppName is read on every call and selects the file, so changing it during a run redirects
    // later accesses to another file.
    const QString app = sitzung().AppName.isEmpty() ? QStringLiteral("TAV") : sitzung().AppName;
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TAV"), app);
}

/// Alle gespeicherten Schreibweisen eines Schlüssels.
QStringList schreibweisen(QSettings& s, const QString& schluessel)
{
    QStringList treffer;
    for (const QString& k : s.childKeys()) {
        if (k.compare(schluessel, Qt::CaseInsensitive) == 0)
            treffer.append(k);
    }
    return treffer;
}

// Ein Zeichen, das in Datumstexten nicht vorkommt; es bleibt beim Verschlüsseln stehen.
constexpr char16_t SchluesselZeichen = u'~';

} // namespace

namespace Einstellungen {

QString lesen(const QString& schluessel, const QString& vorgabe)
{
    QSettings s = speicher();
    s.beginGroup(Abschnitt);
    const QStringList k = schreibweisen(s, schluessel);
    // The default applies only to a missing key; a stored empty text comes back empty.
    return k.isEmpty() ? vorgabe : s.value(k.first()).toString();
}

bool schreiben(const QString& schluessel, const QString& wert)
{
    QSettings s = speicher();
    s.beginGroup(Abschnitt);
    // Old spellings go first; otherwise lesen, which takes the first match, could still return an
    // outdated value.
    for (const QString& k : schreibweisen(s, schluessel))
        s.remove(k);
    s.setValue(schluessel, wert);
    // setValue alone does not show whether the file can be written; status is meaningful for that
    // only after sync.
    s.sync();
    return s.status() == QSettings::NoError;
}

void entfernen(const QString& schluessel)
{
    QSettings s = speicher();
    s.beginGroup(Abschnitt);
    for (const QString& k : schreibweisen(s, schluessel))
        s.remove(k);
}

} // namespace Einstellungen

QString einstellungVerschluesseln(const QString& text)
{
    QString ergebnis = text;
    for (QChar& c : ergebnis) {
        // '1' (0x31) becomes 'O' (0x4F) and a second pass turns it back. '~' combined with itself
        // would give a null character, so it is left as it is.
        if (c.unicode() != SchluesselZeichen)
            c = QChar(char16_t(c.unicode() ^ SchluesselZeichen));
    }
    return ergebnis;
}

QString datenbankKennwort()
{
    return Einstellungen::lesen(QStringLiteral("DatenbankKennwort"), QStringLiteral("kwd$ROB$PA"));
}

QString dateiGruppe() { return Einstellungen::lesen(QStringLiteral("DateiGruppe")).trimmed(); }
