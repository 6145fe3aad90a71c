#include "Csv.h"

QList<QStringList> csvZerlegen(const QString& text, QChar trenner, QList<int>* zeilennummern, int* offenAb)
{
    QList<QStringList> zeilen;
    QStringList zeile;
    QString feld;
    bool inAnfuehrung = false;
    bool feldBegonnen = false;
    int physisch = 1; // die Zeile der Datei, in der das aktuelle Zeichen steht
    int anfang = 1; // die Zeile der Datei, in der die aktuelle Zeile begann
    int feldAnfang = 0; // die Zeile der Datei, in der das offene Anführungszeichen steht

    auto zeileAbschliessen = [&] {
        const qsizetype felder = zeile.size() + 1;
        if (feldBegonnen || !zeile.isEmpty()) {
            zeile.append(feld);
            zeilen.append(zeile);
            if (zeilennummern)
                zeilennummern->append(anfang);
        }
        zeile.clear();
        zeile.reserve(felder); // die nächste Zeile hat meist ebenso viele Felder
        feld.clear();
        feldBegonnen = false;
    };

    const qsizetype laenge = text.size();
    // LF, CR LF und ein einzelnes CR beenden eine Zeile der Datei; bei CR LF zählt das LF.
    const auto zeilenende = [&text, laenge](qsizetype i) {
        const QChar c = text.at(i);
        return c == QLatin1Char('\n')
            || (c == QLatin1Char('\r') && (i + 1 >= laenge || text.at(i + 1) != QLatin1Char('\n')));
    };
    // Das Ende eines Laufs gewöhnlicher Zeichen ab @p i: Felder gehen als Ganzes in den Text, nicht Zeichen für
    // Zeichen.
    const auto laufende = [&text, laenge](qsizetype i, auto besonders) {
        while (i < laenge && !besonders(text.at(i)))
            ++i;
        return i;
    };
    const auto imFeld = [trenner](QChar c) {
        return c == trenner || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('"');
    };
    const auto inAnfuehrungszeichen
        = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); };

    for (qsizetype i = 0; i < laenge;) {
        const QChar c = text.at(i);
        if (inAnfuehrung) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < laenge && text.at(i + 1) == QLatin1Char('"')) {
                    feld.append(c);
                    i += 2;
                } else {
                    inAnfuehrung = false;
                    ++i;
                }
            } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                feld.append(c);
                if (zeilenende(i))
                    ++physisch;
                ++i;
            } else {
                const qsizetype ende = laufende(i, inAnfuehrungszeichen);
                feld.append(QStringView(text).sliced(i, ende - i));
                i = ende;
            }
            continue;
        }
        if (c == QLatin1Char('"') && feld.isEmpty()) {
            inAnfuehrung = true;
            feldAnfang = physisch;
            feldBegonnen = true;
            ++i;
        } else if (c == trenner) {
            zeile.append(feld);
            feld.clear();
            feldBegonnen = true;
            ++i;
        } else if (zeilenende(i)) {
            zeileAbschliessen();
            anfang = ++physisch;
            ++i;
        } else if (c == QLatin1Char('\r')) { // das CR vor einem LF: die Zeile endet am LF
            ++i;
        } else {
            // Ein Anführungszeichen mitten im Feld ist ein Zeichen wie jedes andere.
            const qsizetype ende = laufende(i + 1, imFeld);
            feld.append(QStringView(text).sliced(i, ende - i));
            feldBegonnen = true;
            i = ende;
        }
    }
    if (offenAb)
        *offenAb = inAnfuehrung ? feldAnfang : 0;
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
