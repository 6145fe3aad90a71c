/*
 * Builds two group boxes side by side that show when and by whom a record was created and last
 * changed. The constructor creates four read-only fields and keeps pointers to them; setzen() is
 * the one place that fills them, and leeren() goes through it with empty values. The fields belong
 * to their group boxes, so Qt deletes them together with the frame.
 */
#include "Stempelrahmen.h"

#include "Datumseingabe.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

// The object name lets a field be found with findChild(). Read-only instead of disabled keeps the
// text selectable for copying.
QLineEdit* stempelfeld(const QString& name, QWidget* eltern)
{
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    feld->setReadOnly(true);
    return feld;
}

} // namespace

Stempelrahmen::Stempelrahmen(QWidget* eltern)
    : QWidget(eltern)
{
    auto* anlage = new QGroupBox(QStringLiteral("Stammdatenanlage"), this);
    auto* aenderung = new QGroupBox(QStringLiteral("Stammdatenänderung"), this);
    m_datumAnlage = stempelfeld(QStringLiteral("txtDatumAnlage"), anlage);
    m_anwender = stempelfeld(QStringLiteral("txtAnwender"), anlage);
    m_datumAenderung = stempelfeld(QStringLiteral("txtDatumAenderung"), aenderung);
    m_aenderungsAnwender = stempelfeld(QStringLiteral("txtAenderungsAnwender"), aenderung);
    auto* anlageForm = new QFormLayout(anlage);
    anlageForm->addRow(QStringLiteral("Datum:"), m_datumAnlage);
    anlageForm->addRow(QStringLiteral("Anwender:"), m_anwender);
    auto* aenderungForm = new QFormLayout(aenderung);
    aenderungForm->addRow(QStringLiteral("Datum:"), m_datumAenderung);
    aenderungForm->addRow(QStringLiteral("Anwender:"), m_aenderungsAnwender);
    auto* layout = new QHBoxLayout(this);
    // Without its own margins the frame lines up with the other rows of the window that embeds it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(anlage);
    layout->addWidget(aenderung);
}

void Stempelrahmen::setzen(const QDateTime& DatumAnlage, const QString& Anwender, const QDateTime& DatumAenderung,
    const QString& AenderungsAnwender)
{
    // Both times pass through zeitpunktAlsText(), so a record that was never changed, with an
    // invalid DatumAenderung, shows an empty field.
    m_datumAnlage->setText(zeitpunktAlsText(DatumAnlage));
    m_anwender->setText(Anwender);
    m_datumAenderung->setText(zeitpunktAlsText(DatumAenderung));
    m_aenderungsAnwender->setText(AenderungsAnwender);
}
