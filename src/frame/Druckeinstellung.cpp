/*
 * Stores the printer and page of the reports as four text entries in the settings and turns them
 * back into a page layout. Reading parses paper, orientation and margins separately, so that one
 * unreadable entry costs only its own default, and then joins them through seiteBilden, which
 * refuses impossible combinations. Writing produces the very texts that reading expects, so number
 * format, separators and orientation words must change on both sides together.
 */
#include "Druckeinstellung.h"

#include "Einstellungen.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

namespace {

const QString SchluesselDrucker = QStringLiteral("Berichtsdrucker");
/// Breite x Höhe in Millimetern ("210x297"); ein Normformat wird beim Lesen wiedererkannt.
const QString SchluesselPapier = QStringLiteral("Berichtspapier");
const QString SchluesselAusrichtung = QStringLiteral("Berichtsausrichtung");
/// Links;oben;rechts;unten in Millimetern.
const QString SchluesselRaender = QStringLiteral("Berichtsraender");

// These words are both written and compared exactly, including case. Changing one makes
// orientations already stored fall back to the default.
const QString Hochformat = QStringLiteral("Hochformat");
const QString Querformat = QStringLiteral("Querformat");

constexpr qreal StandardRandMm = 20;

QString millimeter(qreal wert) { return QString::number(wert, 'g', 6); }

/// Zahlen eines gespeicherten Texts, getrennt durch @p trenner; leer, wenn eine fehlt oder keine Zahl ist.
QList<qreal> zahlen(const QString& text, QChar trenner, qsizetype anzahl)
{
    // Splitting an empty text yields one empty part, so a missing entry already fails the count
    // check. "210x297" gives two parts and becomes 210 and 297.
    const QStringList teile = text.split(trenner);
    if (teile.size() != anzahl)
        return {};
    QList<qreal> ergebnis;
    for (const QString& teil : teile) {
        bool istZahl = false;
        const qreal wert = teil.trimmed().toDouble(&istZahl);
        if (!istZahl)
            return {};
        ergebnis.append(wert);
    }
    return ergebnis;
}

QPageSize papierLesen(const QPageSize& vorgabe)
{
    const QList<qreal> mm = zahlen(Einstellungen::lesen(SchluesselPapier), QLatin1Char('x'), 2);
    if (mm.isEmpty() || mm[0] <= 0 || mm[1] <= 0)
        return vorgabe;
    // The sizes were rounded when written, so an exact comparison could miss a standard format;
    // the fuzzy match allows for small deviations.
    const QPageSize papier(QSizeF(mm[0], mm[1]), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return papier.isValid() ? papier : vorgabe;
}

QPageLayout::Orientation ausrichtungLesen(QPageLayout::Orientation vorgabe)
{
    const QString text = Einstellungen::lesen(SchluesselAusrichtung);
    if (text == Hochformat)
        return QPageLayout::Portrait;
    if (text == Querformat)
        return QPageLayout::Landscape;
    return vorgabe;
}

// The order left, top, right, bottom is that of the QMarginsF constructor. Negative numbers pass
// through here and are only refused in seiteBilden.
QMarginsF raenderLesen(const QMarginsF& vorgabe)
{
    const QList<qreal> mm = zahlen(Einstellungen::lesen(SchluesselRaender), QLatin1Char(';'), 4);
    return mm.isEmpty() ? vorgabe : QMarginsF(mm[0], mm[1], mm[2], mm[3]);
}

} // namespace

QPageLayout standardSeite()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(StandardRandMm, StandardRandMm, StandardRandMm, StandardRandMm), QPageLayout::Millimeter);
}

std::optional<QPageLayout> seiteBilden(
    const QPageSize& papier, QPageLayout::Orientation ausrichtung, const QMarginsF& raenderMm)
{
    if (!papier.isValid() || raenderMm.left() < 0 || raenderMm.top() < 0 || raenderMm.right() < 0
        || raenderMm.bottom() < 0)
        return std::nullopt;
    // The orientation decides which side the margins must fit. On A4, 120 mm left and 100 mm right
    // exceed the 210 mm of portrait and give no page, while landscape leaves 297 - 220 = 77 mm.
    const QPageLayout seite(papier, ausrichtung, raenderMm, QPageLayout::Millimeter);
    // QPageLayout kürzt unmögliche Ränder still; hier wird stattdessen abgelehnt.
    if (seite.margins() != raenderMm || seite.paintRect(QPageLayout::Millimeter).isEmpty())
        return std::nullopt;
    return seite;
}

Druckeinstellung druckeinstellungLesen()
{
    const QPageLayout vorgabe = standardSeite();
    const QPageSize papier = papierLesen(vorgabe.pageSize());
    const QPageLayout::Orientation ausrichtung = ausrichtungLesen(vorgabe.orientation());
    std::optional<QPageLayout> seite = seiteBilden(papier, ausrichtung, raenderLesen(vorgabe.margins()));
    // Gespeicherte Ränder, die zum Papier nicht passen, weichen der Vorgabe.
    if (!seite)
        seite = seiteBilden(papier, ausrichtung, vorgabe.margins());
    // Paper too small even for the default margins, such as 30x30 mm against 20 + 20 mm, leads to
    // the complete default page, including its paper and orientation. The stored printer is kept
    // regardless.
    return { Einstellungen::lesen(SchluesselDrucker), seite.value_or(vorgabe) };
}

bool druckeinstellungSchreiben(const Druckeinstellung& einstellung)
{
    // The size of a QPageSize does not depend on the orientation, so A4 landscape is also written
    // as "210x297" and the rotation is stored only in its own entry.
    const QSizeF papier = einstellung.seite.pageSize().size(QPageSize::Millimeter);
    const QMarginsF raender = einstellung.seite.margins(QPageLayout::Millimeter);
    const QStringList raenderText { millimeter(raender.left()), millimeter(raender.top()), millimeter(raender.right()),
        millimeter(raender.bottom()) };
    bool gespeichert = Einstellungen::schreiben(SchluesselDrucker, einstellung.drucker);
    // The write stands before "&& gespeichert" so that it runs even if an earlier one failed. A
    // false result can therefore mean that some of the entries were stored.
    gespeichert = Einstellungen::schreiben(
                      SchluesselPapier, millimeter(papier.width()) + QLatin1Char('x') + millimeter(papier.height()))
        && gespeichert;
    gespeichert = Einstellungen::schreiben(SchluesselAusrichtung,
                      einstellung.seite.orientation() == QPageLayout::Landscape ? Querformat : Hochformat)
        && gespeichert;
    return Einstellungen::schreiben(SchluesselRaender, raenderText.join(QLatin1Char(';'))) && gespeichert;
}
