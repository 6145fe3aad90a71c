// Die Registerseite "Korrespondenz,-und Bemerkungen" des Mitgliederfensters.

#include "frmMitglieder.h"

#include "KorrespondenzRahmen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Builds the page that puts the correspondence frame beside the remarks box, with equal stretch
// for both halves.
QWidget* frmMitglieder::korrespondenzSeite()
{
    auto* seite = new QWidget(this);
    auto* l = new QHBoxLayout(seite);
    m_korrespondenz = new KorrespondenzRahmen(seite);
    l->addWidget(m_korrespondenz, 1);
    auto* rahmen = new QGroupBox(QStringLiteral("Bemerkungen"), seite);
    auto* r = new QVBoxLayout(rahmen);
    // felderSchreiben, felderLesen and felderLoeschen use this box, so the page must exist before
    // they run.
    m_txtBemerkungen = new QPlainTextEdit(rahmen);
    m_txtBemerkungen->setObjectName(QStringLiteral("txtBemerkungen"));
    r->addWidget(m_txtBemerkungen);
    l->addWidget(rahmen, 1);
    return seite;
}
