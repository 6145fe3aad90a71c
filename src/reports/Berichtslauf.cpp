/*
 * Runs a stored query and turns its rows into printed pages, or only counts the pages when no
 * painter is given. starten() or fortsetzen() must succeed before seiteSetzen(), which reads
 * through the query object they create. Each page pulls elements from naechstesElement(), which
 * reads a row, keeps the group and the totals up to date and queues finished pieces in
 * m_stand.offen. What changes from page to page sits in m_stand, so a copy taken between two pages
 * is enough to set the later page again. Heights are computed apart from the drawing, so both must
 * be changed together.
 */
#include "Berichtslauf.h"

#include "Berichtsformat.h"
#include "GespeicherteAbfrage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSqlError>
#include <QSqlRecord>

#include <cmath>

namespace {

// Measures in points, shared by the height calculations and the drawing methods. A value changed
// here moves the page breaks and the drawing alike.
constexpr double Zeilenhoehe = 11.0;
constexpr double Kopfzeilenhoehe = 12.0;
constexpr double Spaltenkopfhoehe = 14.0;
constexpr double Seitenfusshoehe = 18.0;
constexpr double Abstand = 6.0;
constexpr double Innenrand = 2.0;
constexpr QSizeF Logogroesse { 140.0, 56.0 };
constexpr double Wertabstand = 16.0;

/// Ein Wert größter üblicher Breite je Format, damit Beträge und Daten nie abgeschnitten werden.
QString formatmuster(Wertformat format)
{
    // Text has no sample, so such a column gets its minimum width from the title alone unless the
    // report gives it its own muster.
    switch (format) {
    case Wertformat::Betrag:
        return QStringLiteral("00.000,00 €");
    case Wertformat::Zahl:
        return QStringLiteral("00.000,00");
    case Wertformat::Datum:
        return QStringLiteral("00.00.0000");
    case Wertformat::DatumKurz:
        return QStringLiteral("00.00.00");
    case Wertformat::Ganzzahl:
        return QStringLiteral("000000");
    case Wertformat::Text:
        break;
    }
    return {};
}

QFont berichtsschrift(double groesse, bool fett)
{
    // Pixelgrößen in Punkt: der Maler ist auf Punkt skaliert, so sehen Vorschau, Drucker und
    // PDF gleich aus.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(int(groesse));
    f.setBold(fett);
    // Ohne Ligaturen: "fl" bleibt zwei Buchstaben, auch für die Suche im PDF.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The blank appears only between two non-empty parts: "Summe" and "5,00" give "Summe 5,00", while
// an empty value leaves just the title.
QString beschriftet(const QString& titel, const QString& wert)
{
    if (titel.isEmpty())
        return wert;
    return wert.isEmpty() ? titel : titel + QLatin1Char(' ') + wert;
}

} // namespace

// Collects each field the report needs into m_felder, whose order is also the order of the values
// in a row read later. The column widths come last because they need the fonts and the page area.
Berichtslauf::Berichtslauf(const Berichtsbeschreibung& bericht, QSqlDatabase db, const QSizeF& flaeche)
    : m_bericht(bericht)
    , m_db(db)
    , m_flaeche(flaeche)
    , m_schrift(berichtsschrift(8, false))
    , m_fett(berichtsschrift(8, true))
    , m_titel(berichtsschrift(16, true))
    , m_klein(berichtsschrift(7, false))
{
    auto feldMerken = [this](const QString& feld) {
        if (!feld.isEmpty() && !m_felder.contains(feld, Qt::CaseInsensitive))
            m_felder.append(feld);
    };
    for (const QString& feld : std::as_const(m_bericht.gruppenfelder))
        feldMerken(feld);
    for (const Berichtsspalte& s : std::as_const(m_bericht.spalten))
        feldMerken(s.feld);
    // Sums need their field as much as plain field values do; fixed texts have none to fetch.
    for (const auto* liste : { &m_bericht.gruppenkopf, &m_bericht.gruppenfuss, &m_bericht.berichtsfuss })
        for (const Berichtszeile& zeile : *liste)
            for (const Berichtswert& w : zeile)
                if (w.art != Berichtswert::Art::Text)
                    feldMerken(w.feld);
    // If loading fails, the image stays null and the letterhead reserves no room for it.
    if (!m_bericht.logo.isEmpty())
        m_logo.load(m_bericht.logo);
    spaltenBreitenBerechnen();
}

// Gives each column its minimum width and shares what is left by anteil. With 500 points, minimums
// of 100 and 200 and shares of 1 and 3, the remaining 200 points make the columns 150 and 350
// wide. With only 240 points they shrink in proportion to 80 and 160. If no column has a share,
// the rest stays empty on the right.
void Berichtslauf::spaltenBreitenBerechnen()
{
    const QFontMetricsF kopf(m_fett);
    const QFontMetricsF wert(m_schrift);
    QList<double> mindest;
    double summeMindest = 0, summeAnteile = 0;
    for (const Berichtsspalte& s : std::as_const(m_bericht.spalten)) {
        const QString muster = s.muster.isEmpty() ? formatmuster(s.format) : s.muster;
        // The two inner margins are taken off again in spaltenRechtecke(), so they must be added
        // here; the extra point leaves some slack before a text is shortened.
        const double breite
            = std::max(kopf.horizontalAdvance(s.titel), wert.horizontalAdvance(muster)) + 2 * Innenrand + 1;
        mindest.append(breite);
        summeMindest += breite;
        summeAnteile += s.anteil;
    }
    m_spaltenBreiten.clear();
    const double rest = m_flaeche.width() - summeMindest;
    for (qsizetype i = 0; i < mindest.size(); ++i) {
        // Passt nicht einmal das Mindestmaß, wird gleichmäßig verkleinert (und abgeschnitten).
        const double breite = rest >= 0
            ? mindest.at(i) + (summeAnteile > 0 ? rest * m_bericht.spalten.at(i).anteil / summeAnteile : 0)
            : mindest.at(i) * m_flaeche.width() / summeMindest;
        m_spaltenBreiten.append(breite);
    }
}

// Defined here because the header only declares GespeicherteAbfrage, and the unique_ptr needs the
// complete type to delete it.
Berichtslauf::~Berichtslauf() = default;

// Resets position and error before running the query, so a further call begins again at the first
// page. A missing field is reported here, before any page is set.
bool Berichtslauf::starten()
{
    m_stand = {};
    m_fehler = {};
    m_abfrage = std::make_unique<GespeicherteAbfrage>(m_db, m_bericht.abfrage);
    for (const auto& [name, wert] : std::as_const(m_bericht.parameter))
        m_abfrage->binden(name, wert);
    if (!m_abfrage->ausfuehren()) {
        m_fehler = m_abfrage->fehler();
        return false;
    }
    // Column positions are looked up once, so each row can be read by number; they follow the
    // order of m_felder.
    const QSqlRecord satz = m_abfrage->query().record();
    m_spaltenIndex.clear();
    for (const QString& feld : std::as_const(m_felder)) {
        const int index = satz.indexOf(feld);
        if (index < 0) {
            m_fehler = { Jet::AllgemeinerFehler,
                QStringLiteral("Die Abfrage %1 liefert das Feld %2 nicht.").arg(m_bericht.abfrage, feld) };
            return false;
        }
        m_spaltenIndex.append(index);
    }
    return true;
}

// Runs the query again and skips the rows the remembered position has already consumed. This
// relies on the query returning the same rows in the same order as before.
bool Berichtslauf::fortsetzen(const Berichtsstand& stand)
{
    if (!starten())
        return false;
    // Skipped rows are neither summed nor grouped, because the remembered position already holds
    // the totals and the open group.
    QVariantList uebergangen;
    for (qint64 i = 0; i < stand.gelesen; ++i) {
        if (!zeileLesen(uebergangen)) {
            // A read error has already filled m_fehler and is kept; only a plain end of the rows
            // gets this message.
            if (!m_fehler.istFehler())
                m_fehler = { Jet::AllgemeinerFehler,
                    QStringLiteral("Die Abfrage %1 hat jetzt weniger Zeilen.").arg(m_bericht.abfrage) };
            return false;
        }
    }
    // Must come after the skipping, since starten() clears m_stand and zeileLesen() counts in it.
    m_stand = stand;
    return true;
}

// Returns false both at the end of the rows and on an error; callers tell the two apart by
// m_fehler.
bool Berichtslauf::zeileLesen(QVariantList& zeile)
{
    QSqlQuery& q = m_abfrage->query();
    if (!q.next()) {
        if (q.lastError().isValid())
            m_fehler = abfrageFehler(q);
        return false;
    }
    zeile.clear();
    for (int index : std::as_const(m_spaltenIndex))
        zeile.append(q.value(index));
    ++m_stand.gelesen;
    return true;
}

// Values of the group fields in their given order. A change in one of them opens a new group, so
// rows of the same group must arrive next to each other or the group appears more than once.
QVariantList Berichtslauf::schluessel(const QVariantList& zeile) const
{
    QVariantList werte;
    for (const QString& feld : m_bericht.gruppenfelder)
        werte.append(zeile.value(m_felder.indexOf(feld)));
    return werte;
}

void Berichtslauf::summieren(const QVariantList& zeile)
{
    auto addieren = [&](const QList<Berichtszeile>& zeilen, QHash<QString, Geld>& summen) {
        for (const Berichtszeile& z : zeilen)
            for (const Berichtswert& w : z)
                if (w.art == Berichtswert::Art::Summe)
                    summen[w.feld] += Geld::ausVariant(zeile.value(m_felder.indexOf(w.feld)));
    };
    // Group totals are cleared at each change of group while report totals run to the end, hence
    // two separate maps.
    addieren(m_bericht.gruppenfuss, m_stand.gruppensummen);
    addieren(m_bericht.berichtsfuss, m_stand.berichtssummen);
}

// Plain fields are taken from the first row of the group or report, not from the last one read. A
// report without rows passes an empty list, for which value() yields an invalid QVariant instead
// of reading out of range.
Berichtselement Berichtslauf::wertezeilen(Berichtselement::Art art, const QList<Berichtszeile>& zeilen,
    const QHash<QString, Geld>& summen, const QVariantList& ersteZeile) const
{
    Berichtselement e { art, {} };
    for (const Berichtszeile& z : zeilen) {
        QStringList texte;
        for (const Berichtswert& w : z) {
            switch (w.art) {
            case Berichtswert::Art::Summe: {
                // A field that was never added yields a default Geld, as in the footer of a report
                // without rows.
                const Geld summe = summen.value(w.feld);
                texte.append(beschriftet(w.titel, wertFormatieren(summe.datenbankwert(), w.format)));
                break;
            }
            case Berichtswert::Art::Feld:
                texte.append(
                    beschriftet(w.titel, wertFormatieren(ersteZeile.value(m_felder.indexOf(w.feld)), w.format)));
                break;
            case Berichtswert::Art::Text:
                texte.append(beschriftet(w.titel, w.text));
                break;
            }
        }
        e.zeilen.append(texte);
    }
    return e;
}

// Builds the footer from the totals and first row still held in m_stand, so it must run before
// these are overwritten for the next group. Without an open group it does nothing.
void Berichtslauf::gruppeSchliessen()
{
    if (!m_stand.inGruppe)
        return;
    if (!m_bericht.gruppenfuss.isEmpty())
        m_stand.offen.append(wertezeilen(
            Berichtselement::Art::Gruppenfuss, m_bericht.gruppenfuss, m_stand.gruppensummen, m_stand.ersteZeileGruppe));
    m_stand.inGruppe = false;
}

// Reads on until at least one element is queued, then hands out the oldest. Rows of groups A, A, B
// in a report with all parts give: head A, row, row, foot A, head B, row, foot B, report footer,
// closing lines. False means the end or an error.
bool Berichtslauf::naechstesElement(Berichtselement& element)
{
    while (m_stand.offen.isEmpty()) {
        if (m_stand.ende || m_fehler.istFehler())
            return false;
        QVariantList zeile;
        if (!zeileLesen(zeile)) {
            if (m_fehler.istFehler())
                return false;
            // Set before the loop goes round again; if no footer or closing line was queued, the
            // loop then stops instead of reading past the end.
            m_stand.ende = true;
            gruppeSchliessen();
            if (!m_bericht.berichtsfuss.isEmpty())
                m_stand.offen.append(wertezeilen(Berichtselement::Art::Berichtsfuss, m_bericht.berichtsfuss,
                    m_stand.berichtssummen, m_stand.ersteZeileBericht));
            if (!m_bericht.schlusszeilen.isEmpty())
                m_stand.offen.append({ Berichtselement::Art::Schluss, { m_bericht.schlusszeilen } });
            continue;
        }
        if (m_stand.ersteZeileBericht.isEmpty())
            m_stand.ersteZeileBericht = zeile;
        if (!m_bericht.gruppenfelder.isEmpty()) {
            const QVariantList neu = schluessel(zeile);
            // inGruppe is tested as well, because before the first row there is no key to compare
            // with.
            if (!m_stand.inGruppe || neu != m_stand.gruppenschluessel) {
                gruppeSchliessen();
                m_stand.inGruppe = true;
                m_stand.gruppenschluessel = neu;
                m_stand.ersteZeileGruppe = zeile;
                m_stand.gruppensummen.clear();
                if (!m_bericht.gruppenkopf.isEmpty())
                    m_stand.offen.append(
                        wertezeilen(Berichtselement::Art::Gruppenkopf, m_bericht.gruppenkopf, {}, zeile));
            }
        }
        // Must follow the change of group: earlier, the row would be added to the old group's
        // totals and then be cleared with them.
        summieren(zeile);
        QStringList texte;
        for (const Berichtsspalte& s : std::as_const(m_bericht.spalten))
            texte.append(wertFormatieren(zeile.value(m_felder.indexOf(s.feld)), s.format));
        m_stand.offen.append({ Berichtselement::Art::Zeile, { texte } });
    }
    element = m_stand.offen.takeFirst();
    return true;
}

double Berichtslauf::hoehe(const Berichtselement& element) const
{
    switch (element.art) {
    case Berichtselement::Art::Zeile:
        // Two columns share a line, rounded up: 5 columns need 3 lines, so 3 * 11 + 12 = 45
        // points.
        if (m_bericht.zeilenAlsBlock)
            return std::ceil(m_bericht.spalten.size() / 2.0) * Zeilenhoehe + Abstand * 2;
        return Zeilenhoehe;
    // The closing lines all sit in the first entry of zeilen, and each takes a blank line and a
    // text line: 3 lines give 3 * 12 * 2 + 12 = 84 points.
    case Berichtselement::Art::Schluss:
        return element.zeilen.value(0).size() * Kopfzeilenhoehe * 2 + Abstand * 2;
    default:
        return element.zeilen.size() * Kopfzeilenhoehe + Abstand * 2;
    }
}

// Title and header texts stand beside the letterhead, so the taller side counts. With 2 header
// lines the left side needs 48 points; a logo and 3 letterhead lines need 56 + 3 + 33 = 92, which
// makes 98 with the gap.
double Berichtslauf::berichtskopfHoehe() const
{
    // The 24 points are the band of the title and match the offset at which berichtskopfZeichnen()
    // starts the header lines.
    const double texte = 24.0 + m_bericht.kopfzeilen.size() * Kopfzeilenhoehe;
    return std::max(texte, briefkopfHoehe()) + Abstand;
}

// Counts the full logo box even if the scaled image is lower, just as the drawing does.
double Berichtslauf::briefkopfHoehe() const
{
    return (m_logo.isNull() ? 0.0 : Logogroesse.height() + Abstand / 2) + m_bericht.briefkopf.size() * Zeilenhoehe;
}

// The breaks depend only on heights, never on the painter, so a page that was only counted breaks
// at the same place when it is drawn later.
void Berichtslauf::seiteSetzen(QPainter* maler)
{
    ++m_stand.seite;
    double y = 0;
    // The flag travels with the position, so a page resumed in the middle of the report gets the
    // short title line and not the full header.
    if (!m_stand.kopfGesetzt) {
        if (maler)
            berichtskopfZeichnen(*maler, y);
        y += berichtskopfHoehe();
        m_stand.kopfGesetzt = true;
    } else {
        if (maler) {
            maler->setFont(m_fett);
            maler->drawText(
                QRectF(0, 0, m_flaeche.width(), Kopfzeilenhoehe), Qt::AlignLeft | Qt::AlignVCenter, m_bericht.titel);
        }
        y += Kopfzeilenhoehe + Abstand;
    }
    if (!m_bericht.zeilenAlsBlock) {
        if (maler)
            spaltenkopfZeichnen(*maler, y);
        y += Spaltenkopfhoehe + Abstand / 2;
    }
    const double unten = m_flaeche.height() - Seitenfusshoehe;
    // The first element is placed even if it is taller than the page; otherwise it would be put
    // back on each page and the report would never end.
    bool gesetzt = false;
    Berichtselement e;
    while (naechstesElement(e)) {
        // Ein Gruppenkopf bleibt nicht allein unten auf der Seite stehen.
        const double platz = hoehe(e) + (e.art == Berichtselement::Art::Gruppenkopf ? Zeilenhoehe : 0.0);
        // With the limit at 700 and y at 670, a one-line group head of 24 points would fit, but
        // with the 11 points for a row it reaches 705 and moves on. The break happens only with an
        // element in hand, so no empty page follows.
        if (gesetzt && y + platz > unten) {
            // Goes back to the front to keep the order. Its row is already counted and summed, so
            // the next page takes it from the queue instead of reading it again.
            m_stand.offen.prepend(e);
            break;
        }
        if (maler)
            elementZeichnen(*maler, e, y);
        y += hoehe(e);
        gesetzt = true;
    }
    if (maler)
        seitenfussZeichnen(*maler);
}

// Text areas inside the columns, inset on both sides: widths of 50 and 70 give areas from 2 to 48
// and from 52 to 118.
QList<QRectF> Berichtslauf::spaltenRechtecke(double y, double hoehe) const
{
    QList<QRectF> rechtecke;
    double x = 0;
    for (double breite : m_spaltenBreiten) {
        rechtecke.append(QRectF(x + Innenrand, y, breite - 2 * Innenrand, hoehe));
        x += breite;
    }
    return rechtecke;
}

void Berichtslauf::berichtskopfZeichnen(QPainter& maler, double y) const
{
    // Rechts oben Logo und Briefkopf des Mandanten, links Titel und Kopftexte.
    double textbreite = m_flaeche.width();
    double rechtsY = y;
    if (!m_logo.isNull()) {
        // Keeps the proportions within 140 by 56 points: an image of 400 by 100 becomes 140 by 35
        // and sits flush right.
        const QSizeF bild = QSizeF(m_logo.size()).scaled(Logogroesse, Qt::KeepAspectRatio);
        maler.drawImage(QRectF(QPointF(m_flaeche.width() - bild.width(), y), bild), m_logo);
        rechtsY += Logogroesse.height() + Abstand / 2;
    }
    // The right-hand strip is as wide as the logo box even when there are only letterhead lines.
    if (!m_logo.isNull() || !m_bericht.briefkopf.isEmpty())
        textbreite -= Logogroesse.width() + Abstand;
    maler.setFont(m_klein);
    for (const QString& zeile : m_bericht.briefkopf) {
        maler.drawText(QRectF(m_flaeche.width() - Logogroesse.width(), rechtsY, Logogroesse.width(), Zeilenhoehe),
            Qt::AlignRight | Qt::AlignVCenter,
            QFontMetricsF(m_klein).elidedText(zeile, Qt::ElideRight, Logogroesse.width()));
        rechtsY += Zeilenhoehe;
    }
    // Neben dem Briefkopf wird ein langer Titel kleiner gesetzt statt abgeschnitten.
    QFont titel = m_titel;
    // Shrinks from 16 to 10 at the lowest; a title still too wide is then shortened with an
    // ellipsis.
    while (QFontMetricsF(titel).horizontalAdvance(m_bericht.titel) > textbreite && titel.pixelSize() > 10)
        titel.setPixelSize(titel.pixelSize() - 1);
    maler.setFont(titel);
    maler.drawText(QRectF(0, y, textbreite, 22.0), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(titel).elidedText(m_bericht.titel, Qt::ElideRight, textbreite));
    double zeileY = y + 24.0;
    for (const Kopfzeile& k : m_bericht.kopfzeilen) {
        maler.setFont(k.hervorgehoben ? m_fett : m_schrift);
        maler.drawText(QRectF(0, zeileY, textbreite, Kopfzeilenhoehe), Qt::AlignLeft | Qt::AlignVCenter, k.text);
        zeileY += Kopfzeilenhoehe;
    }
}

void Berichtslauf::spaltenkopfZeichnen(QPainter& maler, double y) const
{
    maler.setFont(m_fett);
    const QFontMetricsF metrik(m_fett);
    const QList<QRectF> rechtecke = spaltenRechtecke(y, Spaltenkopfhoehe);
    for (qsizetype i = 0; i < rechtecke.size(); ++i) {
        const Berichtsspalte& s = m_bericht.spalten.at(i);
        maler.drawText(rechtecke.at(i), s.ausrichtung | Qt::AlignVCenter,
            metrik.elidedText(s.titel, Qt::ElideRight, rechtecke.at(i).width()));
    }
    maler.setPen(QPen(Qt::black, 0.7));
    maler.drawLine(QPointF(0, y + Spaltenkopfhoehe), QPointF(m_flaeche.width(), y + Spaltenkopfhoehe));
}

void Berichtslauf::elementZeichnen(QPainter& maler, const Berichtselement& element, double y) const
{
    // Earlier drawing may have left a grey or thin pen behind, which would otherwise colour these
    // texts.
    maler.setPen(Qt::black);
    switch (element.art) {
    case Berichtselement::Art::Zeile: {
        maler.setFont(m_schrift);
        const QFontMetricsF metrik(m_schrift);
        const QStringList& texte = element.zeilen.value(0);
        if (m_bericht.zeilenAlsBlock) {
            // Zwei Paare "Titel: Wert" je Zeile, darunter ein Strich zur nächsten Transaktion.
            const double halbe = m_flaeche.width() / 2;
            for (qsizetype i = 0; i < texte.size(); ++i) {
                // Even indexes go left, odd ones right: the fourth value (i = 3) lands in the
                // right half of the second line.
                const QRectF r((i % 2) * halbe, y + Abstand + (i / 2) * Zeilenhoehe, halbe - Abstand, Zeilenhoehe);
                const QString text = m_bericht.spalten.at(i).titel + QLatin1Char(' ') + texte.at(i);
                maler.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, metrik.elidedText(text, Qt::ElideRight, r.width()));
            }
            maler.setPen(QPen(Qt::gray, 0.5));
            // One point above the lower edge, so the line stays within the height that hoehe()
            // reserved.
            maler.drawLine(QPointF(0, y + hoehe(element) - 1), QPointF(m_flaeche.width(), y + hoehe(element) - 1));
            return;
        }
        const QList<QRectF> rechtecke = spaltenRechtecke(y, Zeilenhoehe);
        for (qsizetype i = 0; i < rechtecke.size(); ++i)
            maler.drawText(rechtecke.at(i), m_bericht.spalten.at(i).ausrichtung | Qt::AlignVCenter,
                metrik.elidedText(texte.value(i), Qt::ElideRight, rechtecke.at(i).width()));
        return;
    }
    case Berichtselement::Art::Schluss: {
        maler.setFont(m_schrift);
        // Leaves a blank line before each text: two texts stand at 18 to 30 and 42 to 54 of the 60
        // points reserved.
        double zeileY = y + Abstand + Kopfzeilenhoehe;
        for (const QString& text : element.zeilen.value(0)) {
            maler.drawText(
                QRectF(0, zeileY, m_flaeche.width(), Kopfzeilenhoehe), Qt::AlignLeft | Qt::AlignVCenter, text);
            zeileY += 2 * Kopfzeilenhoehe;
        }
        return;
    }
    default:
        break;
    }
    // Köpfe links wie Überschriften, Summen rechtsbündig unter den Beträgen.
    const bool kopf = element.art == Berichtselement::Art::Gruppenkopf;
    maler.setFont(m_fett);
    if (!kopf) {
        // The line lies in the upper margin, 3 points above the first text, and is heavier over
        // the report footer than over a group footer.
        maler.setPen(QPen(Qt::black, element.art == Berichtselement::Art::Berichtsfuss ? 1.0 : 0.5));
        maler.drawLine(QPointF(0, y + Abstand / 2), QPointF(m_flaeche.width(), y + Abstand / 2));
        maler.setPen(Qt::black);
    }
    double zeileY = y + Abstand;
    for (const QStringList& texte : element.zeilen) {
        wertezeileZeichnen(maler, texte, zeileY, !kopf);
        zeileY += Kopfzeilenhoehe;
    }
}

void Berichtslauf::wertezeileZeichnen(QPainter& maler, const QStringList& texte, double y, bool rechtsbuendig) const
{
    // Die Werte stehen in ihrer natürlichen Breite nebeneinander, Köpfe links, Summen rechts;
    // nur wenn sie zusammen nicht passen, teilen sie sich die Zeile gleichmäßig.
    const QFontMetricsF metrik(maler.font());
    QList<double> breiten;
    double gesamt = 0;
    for (const QString& t : texte) {
        breiten.append(metrik.horizontalAdvance(t) + 1);
        gesamt += breiten.last();
    }
    // Gaps lie only between texts; the lower bound of 0 avoids a negative gap for an empty list.
    gesamt += Wertabstand * std::max<qsizetype>(texte.size() - 1, 0);
    if (gesamt <= m_flaeche.width()) {
        // Right-aligned texts of 100 and 60 points need 176 with the gap; on 500 points they start
        // at 324 and 440 and end exactly at the edge.
        double x = rechtsbuendig ? m_flaeche.width() - gesamt : 0;
        for (qsizetype i = 0; i < texte.size(); ++i) {
            maler.drawText(QRectF(x, y, breiten.at(i), Kopfzeilenhoehe), Qt::AlignLeft | Qt::AlignVCenter, texte.at(i));
            x += breiten.at(i) + Wertabstand;
        }
        return;
    }
    const double breite = m_flaeche.width() / std::max<qsizetype>(texte.size(), 1);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QRectF r(i * breite + Innenrand, y, breite - 2 * Innenrand, Kopfzeilenhoehe);
        maler.drawText(r, (rechtsbuendig ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
            metrik.elidedText(texte.at(i), Qt::ElideRight, r.width()));
    }
}

// Uses just the 18 points that seiteSetzen() keeps free: the line lies 4 points down, and the text
// fills the last 12. The page number was already raised when the page began.
void Berichtslauf::seitenfussZeichnen(QPainter& maler) const
{
    const double y = m_flaeche.height() - Seitenfusshoehe + 4;
    maler.setPen(QPen(Qt::black, 0.5));
    maler.drawLine(QPointF(0, y), QPointF(m_flaeche.width(), y));
    maler.setFont(m_klein);
    const QRectF r(0, y + 2, m_flaeche.width(), Seitenfusshoehe - 6);
    maler.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m_bericht.titel);
    maler.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Seite: %1").arg(m_stand.seite));
}
