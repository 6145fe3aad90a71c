#include "Csv.h"

QList<QStringList> csvZerlegen(const QString& text, QChar trenner)
{
    QList<QStringList> zeilen;
    QStringList zeile;
    QString feld;
    bool inAnfuehrung = false;
    bool feldBegonnen = false;

    auto zeileAbschliessen = [&] {
        if (feldBegonnen || !zeile.isEmpty()) {
            zeile.append(feld);
            zeilen.append(zeile);
        }
        zeile.clear();
        feld.clear();
        feldBegonnen = false;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inAnfuehrung) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    feld.append(c);
                    ++i;
                } else {
                    inAnfuehrung = false;
                }
            } else {
                feld.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"') && feld.isEmpty()) {
            inAnfuehrung = true;
            feldBegonnen = true;
        } else if (c == trenner) {
            zeile.append(feld);
            feld.clear();
            feldBegonnen = true;
        } else if (c == QLatin1Char('\n')) {
            zeileAbschliessen();
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))
                zeileAbschliessen();
        } else {
            feld.append(c);
            feldBegonnen = true;
        }
    }
    zeileAbschliessen();
    return zeilen;
}

QString csvFeld(const QString& wert, QChar trenner)
{
    if (!wert.contains(trenner) && !wert.contains(QLatin1Char('"')) && !wert.contains(QLatin1Char('\n'))
        && !wert.contains(QLatin1Char('\r')))
        return wert;
    QString t = wert;
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}
