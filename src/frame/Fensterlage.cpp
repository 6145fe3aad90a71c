/*
 * Turns stored twips texts into a usable window rectangle. The texts pass through twipsLesen() and
 * the fallbacks of fensterlageAusTexten(); a caller then converts the numbers with twipsInPixel()
 * and fits the rectangle with aufBildschirm().
 */
#include "Fensterlage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int TwipsJePixel = 15;
constexpr int Mindestgroesse = 5000;

/// Auch "1234,0" und "1234.5" aus älteren Einstellungen werden als Zahl gelesen.
int twipsLesen(const QString& text)
{
    bool ok = false;
    const double wert = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(wert))
        return 0;
    // Clamped before the cast, since converting a double outside the int range is undefined.
    return int(std::clamp(std::round(wert), -1.0e9, 1.0e9));
}

} // namespace

Fensterlage fensterlageAusTexten(const QString& links, const QString& oben, const QString& breite, const QString& hoehe)
{
    const auto oderNull = [](int wert) { return wert > 0 ? wert : 0; };
    const auto oderMindestens = [](int wert) { return wert > 0 ? wert : Mindestgroesse; };
    // A width of "", "abc" or "-20" becomes 5000 twips, which are 333 pixels.
    return { oderNull(twipsLesen(links)), oderNull(twipsLesen(oben)), oderMindestens(twipsLesen(breite)),
        oderMindestens(twipsLesen(hoehe)) };
}

int twipsInPixel(int twips) { return int(std::lround(double(twips) / TwipsJePixel)); }

int pixelInTwips(int pixel) { return pixel * TwipsJePixel; }

QRect aufBildschirm(const QRect& fenster, const QRect& verfuegbar)
{
    if (verfuegbar.isEmpty())
        return fenster;
    const QSize groesse = fenster.size().boundedTo(verfuegbar.size());
    // groesse already fits, so the upper bound cannot fall below the lower one, as std::clamp
    // requires; right() is left + width - 1, hence the + 1.
    const int links = std::clamp(fenster.left(), verfuegbar.left(), verfuegbar.right() + 1 - groesse.width());
    const int oben = std::clamp(fenster.top(), verfuegbar.top(), verfuegbar.bottom() + 1 - groesse.height());
    return { QPoint(links, oben), groesse };
}
