/*
 * Shows one set of data as a Qt chart or as a read-only table and saves the chart as PNG or PDF.
 * The setters only store what they get and call aufbauen(), which builds a fresh chart and refills
 * the table from the stored title, categories, series, kind and maximum. The label angle depends
 * on the available width, so beschriftungAusrichten() runs after each rebuild and on each resize.
 * Both save methods render the live view at another size and then give it its old size back.
 */
#include "Diagrammansicht.h"

#include "Meldungsbox.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

Diagrammansicht::Diagrammansicht(const QString& name, QWidget* eltern)
    : QWidget(eltern)
    , m_stapel(new QStackedWidget(this))
    , m_ansicht(new QChartView(this))
    , m_tabelle(new QTableWidget(this))
    , m_cmdUmschalten(new QPushButton(QStringLiteral("Tabelle"), this))
{
    setObjectName(name);
    m_ansicht->setObjectName(name + QStringLiteral("Diagramm"));
    m_ansicht->setRenderHint(QPainter::Antialiasing);
    m_ansicht->setMinimumSize(420, 260);
    m_tabelle->setObjectName(name + QStringLiteral("Tabelle"));
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order fixes index 0 for the chart and 1 for the table; zeigtTabelle() and the switch
    // button rely on it.
    m_stapel->addWidget(m_ansicht);
    m_stapel->addWidget(m_tabelle);
    m_cmdUmschalten->setObjectName(name + QStringLiteral("Umschalten"));
    auto* bild = new QPushButton(QStringLiteral("Als Bild speichern"), this);
    bild->setObjectName(name + QStringLiteral("Bild"));
    auto* pdf = new QPushButton(QStringLiteral("Als PDF speichern"), this);
    pdf->setObjectName(name + QStringLiteral("Pdf"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_cmdUmschalten);
    knoepfe->addStretch(1);
    knoepfe->addWidget(bild);
    knoepfe->addWidget(pdf);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stapel, 1);
    layout->addLayout(knoepfe);
    connect(m_cmdUmschalten, &QPushButton::clicked, this, [this] {
        const bool tabelle = !zeigtTabelle();
        m_stapel->setCurrentIndex(tabelle ? 1 : 0);
        m_cmdUmschalten->setText(tabelle ? QStringLiteral("Diagramm") : QStringLiteral("Tabelle"));
    });
    connect(bild, &QPushButton::clicked, this, [this] { dateiWaehlen(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { dateiWaehlen(true); });
    aufbauen();
}

bool Diagrammansicht::zeigtTabelle() const { return m_stapel->currentIndex() == 1; }

void Diagrammansicht::setTitel(const QString& titel)
{
    m_titel = titel;
    aufbauen();
}

void Diagrammansicht::setDaten(const QStringList& kategorien, const QList<Diagrammreihe>& reihen, double achsenMaximum)
{
    m_kategorien = kategorien;
    m_reihen = reihen;
    m_maximum = achsenMaximum;
    aufbauen();
}

void Diagrammansicht::setArt(Art art)
{
    m_art = art;
    aufbauen();
}

// Replaces the whole chart instead of patching the old one: axes first, then the value range, the
// series, the swap into the view and last the table. It has to work with empty data too, as the
// constructor calls it before any setter has run.
void Diagrammansicht::aufbauen()
{
    auto* chart = new QChart;
    chart->setTitle(m_titel);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* xAchse = new QBarCategoryAxis;
    xAchse->append(m_kategorien);
    auto* yAchse = new QValueAxis;
    yAchse->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(xAchse, Qt::AlignBottom);
    chart->addAxis(yAchse, Qt::AlignLeft);
    // Both start at 0, so the zero line stays on the axis even if all values lie on one side of
    // it.
    double groesster = 0;
    double kleinster = 0;
    for (const Diagrammreihe& r : m_reihen)
        for (const double w : r.werte) {
            groesster = std::max(groesster, w);
            kleinster = std::min(kleinster, w);
        }
    // Stacked bars are as high as the sum of their parts: values 3, 4 and 5 in one category need
    // 12, not 5. value(i) counts a series that is too short as 0.
    if (m_art == Art::GestapelteBalken) {
        groesster = 0;
        for (int i = 0; i < m_kategorien.size(); ++i) {
            double s = 0;
            for (const Diagrammreihe& r : m_reihen)
                s += r.werte.value(i);
            groesster = std::max(groesster, s);
        }
    }
    // A given maximum wins; otherwise 10 % headroom is added, so 50 becomes 55. Without a positive
    // value the top is 1, which keeps the range from collapsing to nothing.
    yAchse->setRange(kleinster, m_maximum > 0 ? m_maximum : (groesster > 0 ? groesster * 1.1 : 1));
    yAchse->applyNiceNumbers();
    if (m_maximum > 0)
        yAchse->setMax(std::max(yAchse->max(), m_maximum));

    if (m_art == Art::Balken || m_art == Art::GestapelteBalken) {
        QAbstractBarSeries* reihe = m_art == Art::Balken ? static_cast<QAbstractBarSeries*>(new QBarSeries)
                                                         : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
        for (const Diagrammreihe& r : m_reihen) {
            auto* satz = new QBarSet(r.name);
            for (const double w : r.werte)
                *satz << w;
            reihe->append(satz);
            // Copied for the lambda, because r refers to an element of m_reihen that the next
            // setDaten() replaces. The categories are read on hovering, and value() turns an index
            // out of range into an empty text.
            const QStringList texte = r.texte;
            const QString name = r.name;
            connect(satz, &QBarSet::hovered, this, [this, texte, name](bool status, int index) {
                if (status)
                    QToolTip::showText(QCursor::pos(), QStringLiteral("%1 %2: %3").arg(name, m_kategorien.value(index), texte.value(index)));
                else
                    QToolTip::hideText();
            });
        }
        // A series can only be attached to an axis once both belong to the chart, hence
        // addSeries() first.
        chart->addSeries(reihe);
        reihe->attachAxis(xAchse);
        reihe->attachAxis(yAchse);
    } else {
        for (const Diagrammreihe& r : m_reihen) {
            // Die Kategorieachse hat ihre Mitten bei 0, 1, 2, …: dort liegen die Punkte.
            auto* linie = new QLineSeries;
            linie->setName(r.name);
            linie->setPointsVisible(true);
            for (int i = 0; i < r.werte.size(); ++i)
                linie->append(i, r.werte[i]);
            const QStringList texte = r.texte;
            const QString name = r.name;
            connect(linie, &QLineSeries::hovered, this, [this, texte, name](const QPointF& punkt, bool status) {
                // The mouse rarely hits a point exactly, so the nearest category counts: x = 2.4
                // gives index 2 and 2.6 gives 3.
                const int index = qRound(punkt.x());
                if (status)
                    QToolTip::showText(QCursor::pos(), QStringLiteral("%1 %2: %3").arg(name, m_kategorien.value(index), texte.value(index)));
                else
                    QToolTip::hideText();
            });
            QAbstractSeries* reihe = linie;
            if (m_art == Art::Flaeche) {
                auto* flaeche = new QAreaSeries(linie);
                flaeche->setName(r.name);
                flaeche->setOpacity(0.6);
                reihe = flaeche;
            }
            chart->addSeries(reihe);
            reihe->attachAxis(xAchse);
            reihe->attachAxis(yAchse);
        }
    }
    chart->legend()->setVisible(m_reihen.size() > 1);
    // setChart() leaves the previous chart to the caller, so it is deleted here, and only after
    // the view has let go of it. Its series go with it, and so do their tooltip connections.
    QChart* alt = m_ansicht->chart();
    m_ansicht->setChart(chart);
    delete alt;
    beschriftungAusrichten();

    // Rows are categories and columns are series. The cells show the texts of the series, not the
    // numbers; a missing text leaves the cell empty.
    m_tabelle->clear();
    m_tabelle->setRowCount(m_kategorien.size());
    m_tabelle->setColumnCount(m_reihen.size());
    m_tabelle->setVerticalHeaderLabels(m_kategorien);
    QStringList koepfe;
    for (int s = 0; s < m_reihen.size(); ++s) {
        koepfe.append(m_reihen[s].name);
        for (int z = 0; z < m_kategorien.size(); ++z) {
            auto* zelle = new QTableWidgetItem(m_reihen[s].texte.value(z));
            zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_tabelle->setItem(z, s, zelle);
        }
    }
    m_tabelle->setHorizontalHeaderLabels(koepfe);
    m_tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

bool Diagrammansicht::bildSpeichern(const QString& pfad) const
{
    // At least 800 x 480, but no smaller than the view: 420 x 260 becomes 800 x 480, and 1000 x
    // 300 becomes 1000 x 480.
    const QSize groesse = m_ansicht->size().expandedTo(QSize(800, 480));
    QImage bild(groesse, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    {
        // The inner block ends the painter before save() reads the image.
        QPainter maler(&bild);
        maler.setRenderHint(QPainter::Antialiasing);
        const QSize vorher = m_ansicht->size();
        m_ansicht->resize(groesse);
        m_ansicht->render(&maler);
        m_ansicht->resize(vorher);
    }
    return bild.save(pfad, "PNG");
}

void Diagrammansicht::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    beschriftungAusrichten();
}

void Diagrammansicht::beschriftungAusrichten()
{
    QChart* chart = m_ansicht->chart();
    const QList<QAbstractAxis*> achsen = chart ? chart->axes(Qt::Horizontal) : QList<QAbstractAxis*>();
    if (achsen.isEmpty() || m_kategorien.isEmpty())
        return;
    QAbstractAxis* achse = achsen.first();
    // Waagerecht, solange jede Beschriftung ganz unter ihre Kategorie passt, sonst schräg oder
    // senkrecht: Qt Charts kürzte sie sonst zu "J...", und kein Monat wäre mehr zu lesen.
    const QFontMetrics fm(achse->labelsFont());
    int breiteste = 0;
    for (const QString& k : std::as_const(m_kategorien))
        breiteste = std::max(breiteste, fm.horizontalAdvance(k));
    breiteste += 2 * fm.averageCharWidth();
    // Before the first layout the plot area has no width; the width of the view less 80 pixels
    // then serves as an estimate.
    const qreal flaeche = chart->plotArea().width() > 0 ? chart->plotArea().width() : qreal(m_ansicht->width() - 80);
    const qreal jeKategorie = flaeche / m_kategorien.size();
    // At 60 degrees a label takes half its width plus 0.87 of its height (cosine and sine). With
    // 400 pixels for 12 categories each has 33.3: a label 42 wide and 14 high does not fit level,
    // but 21 + 12.2 = 33.2 fits at -60.
    const int winkel = breiteste <= jeKategorie                             ? 0
        : breiteste * 0.5 + fm.height() * 0.87 <= jeKategorie ? -60
                                                              : -90;
    if (achse->labelsAngle() != winkel)
        achse->setLabelsAngle(winkel);
}

bool Diagrammansicht::pdfSpeichern(const QString& pfad) const
{
    QPdfWriter pdf(pfad);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setTitle(m_titel);
    QPainter maler;
    if (!maler.begin(&pdf))
        return false;
    const QSize vorher = m_ansicht->size();
    // A fixed size makes the page look the same whatever the window size; render() then scales it
    // to the page and keeps the proportions.
    m_ansicht->resize(QSize(1000, 600));
    m_ansicht->render(&maler, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
    m_ansicht->resize(vorher);
    return maler.end();
}

void Diagrammansicht::dateiWaehlen(bool pdf)
{
    const QString pfad = QFileDialog::getSaveFileName(this, pdf ? QStringLiteral("Als PDF speichern") : QStringLiteral("Als Bild speichern"),
        QString(), pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("PNG-Bild (*.png)"));
    if (pfad.isEmpty())
        return;
    if (!(pdf ? pdfSpeichern(pfad) : bildSpeichern(pfad)))
        meldung(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(pfad), Symbol::Fehler, this);
}
