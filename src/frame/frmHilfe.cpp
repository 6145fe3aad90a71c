/*
 * Shows the HTML help in its own window, built around a QTextBrowser that does the paging and
 * keeps the history. Aufruf() is the way in: it creates the window on first use and later brings
 * the open one to the front. The constructor wires the buttons to the browser and loads the page
 * that startseite() picks.
 */
#include "frmHilfe.h"

#include "Sitzung.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

frmHilfe::frmHilfe(QWidget* eltern)
    : QWidget(eltern, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHilfe"));
    setWindowTitle(QStringLiteral("Hilfe"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("txtHilfe"));
    // Verweise ins Netz öffnet der Browser des Systems, Verweise zwischen den Seiten dieses Fenster.
    m_browser->setOpenExternalLinks(true);
    auto* zurueck = new QPushButton(QStringLiteral("< Zurück"), this);
    zurueck->setObjectName(QStringLiteral("cmdZurueck"));
    auto* start = new QPushButton(QStringLiteral("Erste Schritte"), this);
    start->setObjectName(QStringLiteral("cmdStart"));
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    schliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    // There is no history yet; from here on backwardAvailable switches the button.
    zurueck->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, zurueck, &QPushButton::setEnabled);
    connect(zurueck, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(start, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(schliessen, &QPushButton::clicked, this, &QWidget::close);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(zurueck);
    knoepfe->addWidget(start);
    knoepfe->addStretch(1);
    knoepfe->addWidget(schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(knoepfe);
    layout->addWidget(m_browser, 1);
    // home() returns to the first source the browser was given, so the start page has to be loaded
    // before any other.
    m_browser->setSource(startseite());
    resize(640, 560);
}

QUrl frmHilfe::startseite()
{
    const QString eigene = QDir(sitzung().Programmordner).filePath(QStringLiteral("Hilfe/start.html"));
    // With an empty program folder the path would be relative to the working directory, so a file
    // found there must not count.
    if (!sitzung().Programmordner.isEmpty() && QFileInfo(eigene).isFile())
        return QUrl::fromLocalFile(eigene);
    return QUrl(QStringLiteral("qrc:/hilfe/start.html"));
}

frmHilfe* frmHilfe::Aufruf()
{
    // The window deletes itself on closing and QPointer then turns null, so the next call builds a
    // new window.
    static QPointer<frmHilfe> offen;
    if (!offen)
        offen = new frmHilfe;
    offen->show();
    offen->raise();
    offen->activateWindow();
    return offen;
}
