/*
 * Finds the page starts of a report without drawing and paints a single page on request.
 * weiterUmbrechen() moves m_umbruch forward and stores its position before each page in
 * m_anfaenge. seite() sets up a separate run from such a position, so paging back does not disturb
 * the counting. starten() must succeed first, as it stores the start of page 1.
 */
#include "Berichtsvorschau.h"

#include <QPainter>

Berichtsvorschau::Berichtsvorschau(const Berichtsbeschreibung& bericht, QSqlDatabase db, const QPageLayout& seite)
    : m_bericht(bericht)
    , m_db(db)
    , m_seite(seite)
    , m_umbruch(bericht, db, seite.paintRect(QPageLayout::Point).size())
{
}

bool Berichtsvorschau::starten()
{
    m_anfaenge.clear();
    m_vollstaendig = false;
    if (!m_umbruch.starten()) {
        m_fehler = m_umbruch.fehler();
        return false;
    }
    m_anfaenge.append(m_umbruch.stand());
    return true;
}

bool Berichtsvorschau::weiterUmbrechen(int seiten)
{
    for (int i = 0; i < seiten && !m_vollstaendig; ++i) {
        m_umbruch.seiteSetzen(nullptr);
        // An error ends the counting too, so that callers looping until false do not run forever.
        if (m_umbruch.fehler().istFehler()) {
            m_fehler = m_umbruch.fehler();
            m_vollstaendig = true;
        } else if (m_umbruch.weitereSeite()) {
            m_anfaenge.append(m_umbruch.stand());
        } else {
            m_vollstaendig = true;
        }
    }
    return !m_vollstaendig;
}

QImage Berichtsvorschau::seite(int nummer, double punktInPixel)
{
    while (nummer > bekannteSeiten() && weiterUmbrechen(1)) { }
    if (nummer < 1 || nummer > bekannteSeiten())
        return {};
    const QRectF papier = m_seite.fullRectPoints();
    const QRectF flaeche = m_seite.paintRect(QPageLayout::Point);
    QImage bild((papier.size() * punktInPixel).toSize(), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setRenderHint(QPainter::TextAntialiasing);
    // Scaling comes first, so the margin offset below is also given in points.
    maler.scale(punktInPixel, punktInPixel);
    maler.translate(flaeche.topLeft());
    Berichtslauf lauf(m_bericht, m_db, flaeche.size());
    if (!lauf.fortsetzen(m_anfaenge.at(nummer - 1))) {
        m_fehler = lauf.fehler();
        return {};
    }
    lauf.seiteSetzen(&maler);
    return bild;
}
