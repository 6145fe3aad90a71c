/*
 * Lays out a small info window completely in its constructor; afterwards it only reacts to its
 * link. The version comes from the session and is read once, so an open window does not follow
 * later changes.
 */
#include "frmAbout.h"

#include "KindfensterOeffnen.h"
#include "Programmstarts.h"
#include "Sitzung.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget* eltern)
    : QWidget(eltern)
{
    setWindowTitle(QStringLiteral("Info über"));

    auto* bild = new QLabel(this);
    bild->setObjectName(QStringLiteral("imgLogo"));
    bild->setPixmap(QPixmap(QStringLiteral(":/icons/logo.png")));

    auto* programm = new QLabel(QStringLiteral("TAV 2019"), this);
    QFont gross = programm->font();
    gross.setPointSizeF(gross.pointSizeF() * 1.6);
    gross.setBold(true);
    programm->setFont(gross);

    auto* version = new QLabel(QStringLiteral("Version: ") + sitzung().Version, this);
    version->setObjectName(QStringLiteral("lblVersion"));

    // The address is escaped because it is placed inside an HTML attribute, where a quote or an
    // ampersand would break the link.
    auto* verweis = new QLabel(
        QStringLiteral("<a href=\"%1\">Schauen Sie doch mal vorbei</a>").arg(herstellerseite().toHtmlEscaped()), this);
    verweis->setObjectName(QStringLiteral("lblVerweis"));
    verweis->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    verweis->setToolTip(herstellerseite());
    // The label does not open links by itself, so a click or the keyboard ends up in
    // herstellerseiteOeffnen().
    connect(verweis, &QLabel::linkActivated, this, [] { herstellerseiteOeffnen(); });

    auto* texte = new QVBoxLayout;
    texte->addStretch();
    texte->addWidget(programm);
    texte->addWidget(version);
    texte->addSpacing(12);
    texte->addWidget(verweis);
    texte->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 28, 20);
    layout->setSpacing(20);
    layout->addWidget(bild, 0, Qt::AlignTop);
    layout->addLayout(texte);
    // The window takes exactly the size its contents need and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

frmAbout* frmAbout::Aufruf() { return kindfensterOeffnen<frmAbout>(); }
