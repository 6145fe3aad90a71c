/*
 * Describes the table Bewegungsarten as data and hands this description to the general
 * Stammdateneditor, which is the base of the window. The window itself adds only a file chooser
 * inside the field DokumentLink. The field is looked up by its column name, so the name in the
 * description and in both lookups has to stay the same.
 */
#include "frmBewegungsarten.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>

Stammdatenbeschreibung bewegungsartenBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmBewegungsarten");
    b.titel = QStringLiteral("Bewegungsarten");
    b.tabelle = QStringLiteral("Bewegungsarten");
    b.schluessel = { QStringLiteral("BewegungsartID"), QStringLiteral("Bew.-ArtID"),
        QStringLiteral("Bewegungs-ID (wird vom Programm automatisch vergeben)"), Schluesselvergabe::Nummernkreis,
        QStringLiteral("Bewegungsarten"), Pflichtfall::Bearbeiten };
    // An empty Pflichtfall leaves a field optional, so only the Bezeichnung is required.
    b.felder = {
        { QStringLiteral("Bewegungsart"), QStringLiteral("Bezeichnung"),
            QStringLiteral("Geben Sie eine Bezeichnung ein"), Feldart::Text,
            Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten | Pflichtfall::Zeigen, true },
        { QStringLiteral("Beschreibung"), QStringLiteral("Beschreibung"),
            QStringLiteral("Geben Sie eine Beschreibung ein"), Feldart::Text, {}, true },
        { QStringLiteral("DokumentLink"), QStringLiteral("Dokument"),
            QStringLiteral("Wählen Sie das Dokument zum Drucken"), Feldart::Text, {}, true },
    };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Bearbeiten, Funktion::Hinzufuegen, Funktion::Loeschen,
        Funktion::PflichtfelderZeigen };
    b.tooltipAlsStatustext = false;
    b.loeschenBestaetigen = true;
    b.nachLoeschenLeeren = true;
    return b;
}

frmBewegungsarten::frmBewegungsarten(QWidget* eltern)
    : Stammdateneditor(bewegungsartenBeschreibung(), eltern)
{
    // The cast yields null if the field is missing or is no QLineEdit; the action is then not
    // created, and dokumentWaehlen, which uses the field unchecked, cannot be triggered by it.
    if (auto* dokument = qobject_cast<QLineEdit*>(feld(QStringLiteral("DokumentLink")))) {
        QAction* waehlen
            = dokument->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
        waehlen->setToolTip(dokument->toolTip());
        connect(waehlen, &QAction::triggered, this, &frmBewegungsarten::dokumentWaehlen);
    }
}

void frmBewegungsarten::dokumentWaehlen()
{
    auto* dokument = qobject_cast<QLineEdit*>(feld(QStringLiteral("DokumentLink")));
    const QString datei = QFileDialog::getOpenFileName(this, dokument->toolTip(), dokument->text());
    // A cancelled dialog returns an empty string, and the path entered before stays.
    if (!datei.isEmpty())
        dokument->setText(datei);
}
