#include "Csv.h"

QList<QStringList> csvZerlegen(const QString& text, QChar trenner, QList<int>* zeilennummern)
{
    QList<QStringList> zeilen;
    QStringList zeile;
    QString feld;
    bool inAnfuehrung = false;
    bool feldBegonnen = false;
    int physisch = 1; // die Zeile der Datei, in der das aktuelle Zeichen steht
    int anfang = 1; // die Zeile der Datei, in der die aktuelle Zeile begann

    auto zeileAbschliessen = [&] {
        if (feldBegonnen || !zeile.isEmpty()) {
            zeile.append(feld);
            zeilen.append(zeile);
            if (zeilennummern)
                zeilennummern->append(anfang);
        }
        zeile.clear();
        feld.clear();
        feldBegonnen = false;
    };

    // LF, CR LF und ein einzelnes CR beenden eine Zeile der Datei; bei CR LF zählt das LF.
    const auto zeilenende = [&text](qsizetype i) {
        const QChar c = text.at(i);
        return c == QLatin1Char('\n')
            || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n')));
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
                if (zeilenende(i))
                    ++physisch;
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
        } else if (zeilenende(i)) {
            zeileAbschliessen();
            anfang = ++physisch;
        } else if (c != QLatin1Char('\r')) { // das CR vor einem LF: die Zeile endet am LF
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
