/*
 * Shows a report page by page while the rest of it is still being broken into pages. A timer calls
 * weiterUmbrechen() until the Berichtsvorschau has no more to do, so the page count on display
 * grows meanwhile. Navigation, zoom and resizing go through seiteZeigen(), which asks for the page
 * image at the scale from punktInPixel() and changes m_seite only if an image came back. Printing
 * and PDF export do not use these images: they hand the report description to the output functions
 * and pass the result on for display.
 */
#include "frmBerichtVorschau.h"

#include "Berichtsausgabe.h"
#include "Berichtsdrucker.h"
#include "Berichtskatalog.h"
#include "Fensterhilfen.h"
#include "Fortschrittsbalken.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

/// So viele Seiten werden je Schritt nebenher umbrochen; klein genug, dass das Fenster bedienbar bleibt.
constexpr int UmbruchJeSchritt = 10;

/// Zoomstufen, die sich nach der Fläche richten statt nach einem festen Maßstab.
constexpr int ZoomSeitenbreite = -1;
// Both values are negative, so the sign alone tells them from the real percentages stored in the
// same combo box.
constexpr int ZoomGanzeSeite = -2;

} // namespace

frmBerichtVorschau::frmBerichtVorschau(std::unique_ptr<Berichtsvorschau> vorschau, QWidget* eltern)
    : QWidget(eltern)
    , m_vorschau(std::move(vorschau))
    , m_flaeche(new QScrollArea(this))
    , m_bild(new QLabel)
    , m_seitenanzeige(new QLabel(this))
    , m_erste(new QPushButton(QStringLiteral("<<"), this))
    , m_zurueck(new QPushButton(QStringLiteral("<"), this))
    , m_vor(new QPushButton(QStringLiteral(">"), this))
    , m_letzte(new QPushButton(QStringLiteral(">>"), this))
    , m_drucken(new QPushButton(QStringLiteral("Drucken"), this))
    , m_pdf(new QPushButton(QStringLiteral("PDF exportieren ..."), this))
    , m_zoom(new QComboBox(this))
    , m_fortschritt(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmBerichtVorschau"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_vorschau->bericht().fenstertitel);
    for (int prozent : { 50, 75, 100, 125, 150, 200 })
        m_zoom->addItem(QStringLiteral("%1 %").arg(prozent), prozent);
    m_zoom->addItem(QStringLiteral("Seitenbreite"), ZoomSeitenbreite);
    m_zoom->addItem(QStringLiteral("Ganze Seite"), ZoomGanzeSeite);
    // Chosen before the signals are connected, so this does not draw a page yet.
    m_zoom->setCurrentIndex(m_zoom->findData(100));
    m_fortschritt->setMaximumWidth(160);
    for (QPushButton* knopf : { m_erste, m_zurueck, m_vor, m_letzte })
        knopf->setFixedWidth(36);
    m_fortschritt->setVisible(false);

    auto* leiste = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_drucken, m_pdf, m_zoom, m_erste, m_zurueck, m_seitenanzeige, m_vor, m_letzte, m_fortschritt })
        leiste->addWidget(w);
    leiste->addStretch();
    m_bild->setObjectName(QStringLiteral("lblSeite"));
    m_bild->setAlignment(Qt::AlignCenter);
    m_flaeche->setWidget(m_bild);
    m_flaeche->setWidgetResizable(true);
    m_flaeche->setBackgroundRole(QPalette::Dark);
    auto* aufbau = new QVBoxLayout(this);
    aufbau->addLayout(leiste);
    aufbau->addWidget(m_flaeche);

    connect(m_erste, &QPushButton::clicked, this, [this] { seiteZeigen(1); });
    connect(m_zurueck, &QPushButton::clicked, this, [this] { seiteZeigen(m_seite - 1); });
    connect(m_vor, &QPushButton::clicked, this, [this] { seiteZeigen(m_seite + 1); });
    connect(m_letzte, &QPushButton::clicked, this, [this] {
        // Die letzte Seite kennt erst, wer bis zum Ende umbrochen hat.
        while (m_vorschau->weiterUmbrechen(UmbruchJeSchritt)) { }
        seiteZeigen(m_vorschau->bekannteSeiten());
    });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { seiteZeigen(m_seite); });
    connect(m_drucken, &QPushButton::clicked, this, &frmBerichtVorschau::drucken);
    connect(m_pdf, &QPushButton::clicked, this, &frmBerichtVorschau::pdfWaehlen);
    connect(&m_umbruch, &QTimer::timeout, this, &frmBerichtVorschau::weiterUmbrechen);

    // 13000 Twips breit (gut 9 Zoll), die Höhe folgt dem Hauptfenster.
    resize(int(13000 / 1440.0 * logicalDpiX()), 700);
    seiteZeigen(1);
    // Interval 0 fires whenever the event loop has nothing else to do, so the breaking goes on in
    // small steps between user input.
    m_umbruch.start(0);
}

// Pixels per point (1/72 inch): 100 % at 96 dpi gives 96 / 72 = 1.33. For a page of 595 x 842
// points in a visible area of 800 x 600, less 24 each way, the width gives 776 / 595 = 1.30 and
// the height 576 / 842 = 0.68; "Ganze Seite" takes the smaller one, "Seitenbreite" the width.
double frmBerichtVorschau::punktInPixel() const
{
    const int zoom = m_zoom->currentData().toInt();
    if (zoom > 0)
        return zoom / 100.0 * logicalDpiX() / 72.0;
    // Die Seite füllt die sichtbare Fläche; ein wenig Rand, damit keine Bildlaufleiste nötig wird.
    const QSizeF papier = m_vorschau->seitenlayout().fullRectPoints().size();
    const QSize platz = m_flaeche->viewport()->size() - QSize(24, 24);
    // At least 50 pixels, so a tiny window gives no zero or negative scale.
    const double breite = std::max(platz.width(), 50) / papier.width();
    const double hoehe = std::max(platz.height(), 50) / papier.height();
    return zoom == ZoomGanzeSeite ? std::min(breite, hoehe) : breite;
}

void frmBerichtVorschau::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fixed percentages do not depend on the window, so only the two fitted zoom levels need a new
    // image.
    if (m_zoom->currentData().toInt() < 0)
        seiteZeigen(m_seite);
}

// Numbers below 1 become 1, so going back from the first page stays there. If no image comes back
// for the number, the page on show, its number and the buttons stay as they are.
void frmBerichtVorschau::seiteZeigen(int nummer)
{
    nummer = std::max(1, nummer);
    const QImage bild = m_vorschau->seite(nummer, punktInPixel());
    if (bild.isNull())
        return;
    m_seite = nummer;
    m_bild->setPixmap(QPixmap::fromImage(bild));
    anzeigeAktualisieren();
}

void frmBerichtVorschau::weiterUmbrechen()
{
    if (!m_vorschau->weiterUmbrechen(UmbruchJeSchritt))
        m_umbruch.stop();
    // Needed after the last step too: only then does the "…" behind the page count disappear.
    anzeigeAktualisieren();
}

void frmBerichtVorschau::anzeigeAktualisieren()
{
    const bool fertig = m_vorschau->vollstaendig();
    const int bekannt = m_vorschau->bekannteSeiten();
    m_seitenanzeige->setText(fertig ? QStringLiteral("Seite %1 von %2").arg(m_seite).arg(bekannt)
                                    : QStringLiteral("Seite %1 von %2 …").arg(m_seite).arg(bekannt));
    m_erste->setEnabled(m_seite > 1);
    m_zurueck->setEnabled(m_seite > 1);
    // While pages are still being broken, "next" and "last" stay enabled even on the last known
    // page: on page 10 of 10 known ones an eleventh may yet follow.
    m_vor->setEnabled(m_seite < bekannt || !fertig);
    m_letzte->setEnabled(m_seite < bekannt || !fertig);
}

void frmBerichtVorschau::drucken()
{
    m_fortschritt->setVisible(true);
    const Ausgabeergebnis e = berichtDrucken(m_vorschau->bericht(), 1, fortschrittsbalken(m_fortschritt));
    m_fortschritt->setVisible(false);
    ausgabefehlerZeigen(e, this);
}

bool frmBerichtVorschau::pdfExportieren(const QString& datei)
{
    // Die Vorschau bleibt offen, was auch geschieht: ein Fehler verliert nichts.
    m_fortschritt->setVisible(true);
    const Ausgabeergebnis e
        = berichtAlsPdf(m_vorschau->bericht(), berichtsdatenbank(), datei, true, fortschrittsbalken(m_fortschritt));
    m_fortschritt->setVisible(false);
    ausgabefehlerZeigen(e, this);
    return e.erfolgreich();
}

// A file name set in the report wins; otherwise the report name gets the ending .pdf.
QString frmBerichtVorschau::pdfVorschlag() const
{
    // Ein Name, der sagt, was drinsteht (Bericht, Lauf, Tag), in einem Ordner, den es gibt.
    const QString name = m_vorschau->bericht().dateiname.isEmpty() ? m_vorschau->bericht().name + QStringLiteral(".pdf")
                                                                   : m_vorschau->bericht().dateiname;
    return QDir(Speicherordner()).filePath(name);
}

void frmBerichtVorschau::pdfWaehlen()
{
    const QString datei = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF exportieren"), pdfVorschlag(), QStringLiteral("PDF-Dateien (*.pdf)"));
    // An empty name means the dialog was cancelled. The return value can be ignored, as
    // pdfExportieren() has already passed the result on for display.
    if (!datei.isEmpty())
        pdfExportieren(datei);
}
