/*
 * Paints a coloured surface with the logo at the top right and keeps itself beneath its sibling
 * widgets. The owner reports size and colour changes through anpassen() and setHintergrundfarbe(),
 * while the logo path is checked anew at each paint.
 */
#include "frmBackground.h"

#include "Fensterlage.h"
#include "Sitzung.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace {

// Distances are in twips, 1440 to the inch, and are converted to pixels when used; 200 twips are
// about 13 pixels at 96 dpi.
constexpr int RandTwips = 200;
constexpr int LogoAbstandTwips = 100;

} // namespace

frmBackground::frmBackground(QWidget* flaeche)
    : QWidget(flaeche)
    , m_farbe(palette().color(QPalette::Window))
{
    setObjectName(QStringLiteral("frmBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    lower();
}

void frmBackground::setHintergrundfarbe(const QColor& farbe)
{
    m_farbe = farbe;
    update();
}

void frmBackground::anpassen(const QSize& innenflaeche)
{
    const int rand = twipsInPixel(RandTwips);
    // Too narrow an area would give a negative width below, so the old geometry is kept.
    if (innenflaeche.width() < rand)
        return;
    setGeometry(0, 0, innenflaeche.width() - rand, innenflaeche.height());
    lower();
}

QString frmBackground::logoPfad()
{
    if (!sitzung().briefkopf.Logo.isEmpty())
        return sitzung().briefkopf.Logo;
    const QString vorgabe = QDir(sitzung().Programmordner).filePath(QStringLiteral("images/logo.jpg"));
    return QFileInfo(vorgabe).isFile() ? vorgabe : QString();
}

const QPixmap& frmBackground::logo()
{
    // Der Briefkopf wechselt mit der Anmeldung und dem Mandanten; neu geladen wird nur bei anderem Pfad.
    const QString pfad = logoPfad();
    if (pfad != m_logoPfad) {
        // The path is remembered even if loading fails, so an unreadable file is not tried again
        // at each paint.
        m_logoPfad = pfad;
        m_logo = pfad.isEmpty() ? QPixmap() : QPixmap(pfad);
    }
    return m_logo;
}

void frmBackground::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.fillRect(rect(), m_farbe);
    const QPixmap& bild = logo();
    if (bild.isNull())
        return;
    // Ein großes Logo darf höchstens die halbe Fläche einnehmen.
    const QSize groesse = bild.size().boundedTo(size() / 2);
    // On a surface of 1000 by 600 the limit is 500 by 300, so a logo of 800 by 400 shrinks to 500
    // by 250. One of 100 by 50 keeps its size, since nothing is enlarged.
    const QSize passend = bild.size().scaled(groesse, Qt::KeepAspectRatio);
    const int abstand = twipsInPixel(LogoAbstandTwips);
    const QRect ziel(QPoint(width() - abstand - passend.width(), abstand), passend);
    maler.setRenderHint(QPainter::SmoothPixmapTransform);
    maler.drawPixmap(ziel, bild);
}
