/*
 * Timed welcome window that does no loading itself: a timer advances the bar, the status text is
 * derived from its value, and at the end the dialog accepts itself.
 */
#include "frmSplash.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// 6000 in steps of 100 makes 60 timer ticks.
constexpr int Ende = 6000;
constexpr int Schritt = 100;
}

frmSplash::frmSplash(QWidget* eltern)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_balken(new QProgressBar(this))
    , m_status(new QLabel(this))
    , m_takt(new QTimer(this))
{
    setWindowTitle(QStringLiteral("TAV 2019"));
    setModal(true);
    auto* titel = new QLabel(QStringLiteral("<h2>TAV 2019</h2>Mitglieder- und Vereinsverwaltung"), this);
    titel->setAlignment(Qt::AlignCenter);
    m_balken->setRange(0, Ende);
    m_balken->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addWidget(m_balken);
    layout->addWidget(m_status);
    setFixedWidth(420);

    // At one millisecond per tick the window stays for at least about 60 ms.
    m_takt->setInterval(1);
    connect(m_takt, &QTimer::timeout, this, &frmSplash::weiter);
    m_takt->start();
}

// From 1501 to 2999 the previous text is kept: 1000 gives the database text, 1100 the menu text,
// 2000 still shows that one, and 3000 switches to the last.
QString frmSplash::statuszeile(int wert, const QString& bisher)
{
    if (wert <= 1000)
        return QStringLiteral("Verbindung zur Datenbank ...");
    if (wert <= 1500)
        return QStringLiteral("Menü Aufbau ...");
    if (wert >= 3000)
        return QStringLiteral("Process starting ...");
    return bisher;
}

void frmSplash::weiter()
{
    // Capped so that the comparison with Ende below is met exactly, even if the step did not
    // divide the range evenly.
    const int wert = qMin(m_balken->value() + Schritt, Ende);
    m_balken->setValue(wert);
    m_status->setText(statuszeile(wert, m_status->text()));
    if (wert == Ende) {
        m_takt->stop();
        accept();
    }
}

void frmSplash::anzeigen(QWidget* eltern)
{
    frmSplash splash(eltern);
    splash.exec();
}
