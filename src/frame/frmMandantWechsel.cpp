/*
 * Lets the user pick another tenant from a list; ok() writes its number to the session, loads the
 * matching letterhead and closes the window.
 */
#include "frmMandantWechsel.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "DatenbankVerbindung.h"
#include "KindfensterOeffnen.h"
#include "Sitzung.h"

#include <QFormLayout>
#include <QPushButton>

frmMandantWechsel::frmMandantWechsel(QWidget* eltern)
    : QWidget(eltern)
    , m_mandant(new Auswahlliste(this))
{
    setObjectName(QStringLiteral("frmMandantWechsel"));
    setWindowTitle(QStringLiteral("Mandanten wechsel"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_mandant->setObjectName(QStringLiteral("cmbMandant"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Mandant:"), m_mandant);
    layout->addRow(QString(), ok);
    setMinimumWidth(360);
    MandantenAnzeigen(*m_mandant, Mandantenform::Alle, true);
    connect(ok, &QPushButton::clicked, this, &frmMandantWechsel::ok);
}

frmMandantWechsel* frmMandantWechsel::Aufruf() { return kindfensterOeffnen<frmMandantWechsel>(); }

void frmMandantWechsel::ok()
{
    // Without a selected row the session keeps its tenant and the window stays open.
    if (m_mandant->gewaehlteZeile() < 0)
        return;
    sitzung().FirmenID = m_mandant->wert().toLongLong();
    // Session number and letterhead belong together, so whoever changes one has to reload the
    // other, as the login does.
    BriefkopfLaden(sitzung().FirmenID);
    kindfensterSchliessen(this);
}
