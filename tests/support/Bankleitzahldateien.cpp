/*
 * Reads the bundled bank directory and converts it from the semicolon form into records of fixed
 * width.
 */
#include "Bankleitzahldateien.h"

#include "Csv.h"

#include <QFile>

namespace {

/// Die Breiten der Felder eines Bundesbank-Satzes, in Tabellenfolge; zusammen 168 Zeichen.
constexpr int Feldbreiten[] = { 8, 1, 58, 5, 35, 27, 5, 11, 2, 6, 1, 1, 8 };

} // namespace

QByteArray mitgelieferteBankleitzahlen(qsizetype zeilen)
{
    QFile datei(QStringLiteral(":/db/daten/BLZ.csv"));
    if (!datei.open(QIODevice::ReadOnly))
        qFatal("Das mitgelieferte Bankleitzahlenverzeichnis fehlt.");
    QByteArray inhalt;
    for (qsizetype nr = 0; !datei.atEnd() && (zeilen < 0 || nr <= zeilen); ++nr)
        inhalt += datei.readLine();
    return inhalt;
}

QByteArray bundesbankSatz(const QStringList& felder)
{
    QString satz;
    // Short or missing fields are padded with blanks and long ones cut, which keeps every record
    // the same length.
    for (qsizetype i = 0; i < qsizetype(std::size(Feldbreiten)); ++i)
        satz += felder.value(i).leftJustified(Feldbreiten[i], QLatin1Char(' '), true);
    return satz.toLatin1() + "\r\n";
}

QByteArray alsBundesbankDatei(const QByteArray& semikolonDatei)
{
    const QList<QStringList> zeilen = csvZerlegen(QString::fromUtf8(semikolonDatei));
    QByteArray inhalt;
    // Starts at 1 to skip the header.
    for (qsizetype nr = 1; nr < zeilen.size(); ++nr)
        inhalt += bundesbankSatz(zeilen.at(nr));
    return inhalt;
}
