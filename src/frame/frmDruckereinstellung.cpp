/*
 * Modal dialog that edits the one stored print setup: printer, paper, orientation and margins. The
 * constructor builds the widgets and laden() fills them from druckeinstellungLesen(); ok() turns
 * them back into a page layout and hands it to druckeinstellungSchreiben(). m_formate runs
 * parallel to the entries of the paper box, so an index in the box is also an index in the list.
 * papierlisteFuellen() rebuilds both together, on loading and whenever another printer is chosen.
 */
#include "frmDruckereinstellung.h"

#include "Druckeinstellung.h"
#include "Meldungsbox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The spin boxes clamp to this limit: a stored margin of 250 mm would appear as 200 and be saved
// as 200 on OK. Whether the margins fit the chosen paper is decided later, by seiteBilden() in
// ok().
constexpr double GroessterRandMm = 200;

QDoubleSpinBox* randfeld(const QString& name, QWidget* eltern)
{
    auto* feld = new QDoubleSpinBox(eltern);
    feld->setObjectName(name);
    feld->setRange(0, GroessterRandMm);
    // One decimal also rounds what is loaded: a stored 4.23 mm shows as 4.2 and goes back as 4.2
    // on OK.
    feld->setDecimals(1);
    feld->setSuffix(QStringLiteral(" mm"));
    return feld;
}

/// Die Formate eines Druckers; kennt das System ihn nicht (oder keinen), die üblichen.
QList<QPageSize> papierformate(const QString& drucker)
{
    // No name means the system's default printer, matching the first entry laden() adds. A name
    // the system does not know gives a null info and leads to the fallback below.
    const QPrinterInfo info = drucker.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(drucker);
    QList<QPageSize> formate = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
    if (formate.isEmpty()) {
        // Also reached when a known printer reports no sizes, so the paper box has something to
        // offer in either case.
        for (QPageSize::PageSizeId id :
            { QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::B5, QPageSize::Letter, QPageSize::Legal })
            formate.append(QPageSize(id));
    }
    return formate;
}

} // namespace

frmDruckereinstellung::frmDruckereinstellung(QWidget* eltern)
    : QDialog(eltern)
    , m_drucker(new QComboBox(this))
    , m_papier(new QComboBox(this))
    , m_hochformat(new QRadioButton(QStringLiteral("Hochformat"), this))
    , m_querformat(new QRadioButton(QStringLiteral("Querformat"), this))
    , m_links(randfeld(QStringLiteral("txtRandLinks"), this))
    , m_oben(randfeld(QStringLiteral("txtRandOben"), this))
    , m_rechts(randfeld(QStringLiteral("txtRandRechts"), this))
    , m_unten(randfeld(QStringLiteral("txtRandUnten"), this))
{
    setObjectName(QStringLiteral("frmDruckereinstellung"));
    setWindowTitle(QStringLiteral("Druckereinstellung"));
    m_drucker->setObjectName(QStringLiteral("cmbDrucker"));
    m_papier->setObjectName(QStringLiteral("cmbPapier"));
    m_hochformat->setObjectName(QStringLiteral("optHochformat"));
    m_querformat->setObjectName(QStringLiteral("optQuerformat"));

    auto* ausrichtung = new QHBoxLayout;
    ausrichtung->addWidget(m_hochformat);
    ausrichtung->addWidget(m_querformat);
    ausrichtung->addStretch();
    auto* raender = new QGridLayout;
    raender->addWidget(new QLabel(QStringLiteral("Links:"), this), 0, 0);
    raender->addWidget(m_links, 0, 1);
    raender->addWidget(new QLabel(QStringLiteral("Rechts:"), this), 0, 2);
    raender->addWidget(m_rechts, 0, 3);
    raender->addWidget(new QLabel(QStringLiteral("Oben:"), this), 1, 0);
    raender->addWidget(m_oben, 1, 1);
    raender->addWidget(new QLabel(QStringLiteral("Unten:"), this), 1, 2);
    raender->addWidget(m_unten, 1, 3);

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Drucker:"), m_drucker);
    formular->addRow(QStringLiteral("Papier:"), m_papier);
    formular->addRow(QStringLiteral("Ausrichtung:"), ausrichtung);
    formular->addRow(QStringLiteral("Ränder:"), raender);

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* abbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addWidget(knoepfe);

    // Nicht über accepted(): OK schließt nur, wenn die Einstellung gespeichert ist.
    connect(ok, &QPushButton::clicked, this, &frmDruckereinstellung::ok);
    connect(abbrechen, &QPushButton::clicked, this, &frmDruckereinstellung::reject);
    laden();
    // Connected only after laden(): filling the printer box already changes its index and would
    // rebuild the paper list before the stored paper is known. The lambda reads the current paper
    // before the list is replaced, so the choice carries over to the new printer.
    connect(m_drucker, &QComboBox::currentIndexChanged, this, [this] { papierlisteFuellen(gewaehltesPapier()); });
}

bool frmDruckereinstellung::Aufruf(QWidget* eltern)
{
    frmDruckereinstellung fenster(eltern);
    return fenster.exec() == QDialog::Accepted;
}

void frmDruckereinstellung::laden()
{
    const Druckeinstellung gespeichert = druckeinstellungLesen();
    const QString standard = QPrinterInfo::defaultPrinterName();
    // The item data, not the visible text, is what gets saved. This entry carries no printer name,
    // so the choice follows the system's default printer even if that changes later.
    m_drucker->addItem(
        standard.isEmpty() ? QStringLiteral("Standarddrucker") : QStringLiteral("Standarddrucker (%1)").arg(standard),
        QString());
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        m_drucker->addItem(name, name);
    // Ein gewählter Drucker, den das System gerade nicht kennt, bleibt eingestellt.
    if (!gespeichert.drucker.isEmpty() && m_drucker->findData(gespeichert.drucker) < 0)
        m_drucker->addItem(gespeichert.drucker, gespeichert.drucker);
    // findData() gives -1 for no match; qMax turns that into 0, the default printer entry.
    m_drucker->setCurrentIndex(qMax(0, m_drucker->findData(gespeichert.drucker)));

    // Called directly because the change signal of the printer box is not connected yet at this
    // point. The printer must be selected first, since its data decides which sizes are listed.
    papierlisteFuellen(gespeichert.seite.pageSize());
    (gespeichert.seite.orientation() == QPageLayout::Landscape ? m_querformat : m_hochformat)->setChecked(true);
    // Asked for in millimetres whatever unit the layout holds, because the fields work in
    // millimetres.
    const QMarginsF raender = gespeichert.seite.margins(QPageLayout::Millimeter);
    m_links->setValue(raender.left());
    m_oben->setValue(raender.top());
    m_rechts->setValue(raender.right());
    m_unten->setValue(raender.bottom());
}

void frmDruckereinstellung::papierlisteFuellen(const QPageSize& waehlen)
{
    // The list is replaced here while waehlen is still needed below, so callers must pass a size
    // of their own and not a reference into m_formate. gewaehltesPapier() meets this by returning
    // a copy.
    m_formate = papierformate(m_drucker->currentData().toString());
    // Compares the dimensions only, not name or id, so a size that a driver lists under its own
    // name still matches A4.
    const auto gleich = [&waehlen](const QPageSize& p) { return p.isEquivalentTo(waehlen); };
    // An invalid size, as gewaehltesPapier() returns with nothing selected, is not added; the
    // first entry is then selected.
    if (waehlen.isValid() && std::none_of(m_formate.cbegin(), m_formate.cend(), gleich))
        m_formate.append(waehlen);
    m_papier->clear();
    for (const QPageSize& format : std::as_const(m_formate))
        m_papier->addItem(format.name());
    const auto gefunden = std::find_if(m_formate.cbegin(), m_formate.cend(), gleich);
    // The distance from the start is the box index because the entries were added in list order: a
    // match on the third format gives 2.
    m_papier->setCurrentIndex(gefunden == m_formate.cend() ? 0 : int(gefunden - m_formate.cbegin()));
}

// With nothing selected the index is -1, and value() then returns an invalid default size instead
// of reading outside the list.
QPageSize frmDruckereinstellung::gewaehltesPapier() const { return m_formate.value(m_papier->currentIndex()); }

void frmDruckereinstellung::ok()
{
    // QMarginsF takes left, top, right, bottom, whereas the form shows left, right, top, bottom.
    // No result means the margins leave no printable area on this paper in this orientation.
    const std::optional<QPageLayout> seite
        = seiteBilden(gewaehltesPapier(), m_querformat->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(m_links->value(), m_oben->value(), m_rechts->value(), m_unten->value()));
    if (!seite) {
        meldung(QStringLiteral("Die Ränder lassen auf diesem Papier keinen Platz zum Drucken."), Symbol::Fehler, this);
        return;
    }
    // If saving fails the dialog stays open with its entries intact. accept() is reached only
    // after a successful write, which is why Aufruf() may report true as "saved".
    if (!druckeinstellungSchreiben({ m_drucker->currentData().toString(), *seite })) {
        meldung(QStringLiteral("Die Druckereinstellung konnte nicht gespeichert werden."), Symbol::Fehler, this);
        return;
    }
    accept();
}
