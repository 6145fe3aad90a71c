/*
 * Builds the start address for a route planner and the URL that opens it.
 */
#include "Kartenadresse.h"

#include "Einstellungen.h"

#include <QUrl>

QString kartenadresseText(const QString& plz, const QString& ort, const QString& strasse)
{
    if (plz.trimmed().isEmpty() || ort.trimmed().isEmpty())
        return {};
    if (strasse.trimmed().isEmpty())
        return ort.trimmed();
    return plz.trimmed() + QLatin1Char(' ') + ort.trimmed() + QLatin1Char(' ') + strasse.trimmed();
}

QUrl kartenadresse(const QString& adresse)
{
    QString dienst = Einstellungen::lesen(QStringLiteral("Kartendienst"), QStringLiteral("https://maps.google.com"));
    // The path appended below brings its own slash, so all trailing ones are removed from the
    // setting.
    while (dienst.endsWith(QLatin1Char('/')))
        dienst.chop(1);
    const QByteArray kodiert = QUrl::toPercentEncoding(adresse);
    // The address is already encoded, hence fromEncoded. With StrictMode a malformed service
    // setting yields an invalid URL instead of a silently corrected one.
    return QUrl::fromEncoded(dienst.toUtf8() + "/maps?f=d&source=s_d&saddr=" + kodiert, QUrl::StrictMode);
}
