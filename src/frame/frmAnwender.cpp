/*
 * Creates, changes and deletes user accounts; the window collects name, password and rights and
 * leaves the writing to anwenderSpeichern and anwenderLoeschen. Both buttons start disabled;
 * choosing a name or leaving the name field enables them, with deletion held back for the
 * logged-in user. Saving ends by closing the window, while deleting reloads the list and returns
 * to the starting state. A failed write is logged and shown, and the window stays open for another
 * try.
 */
#include "frmAnwender.h"

#include "Anwender.h"
#include "Fehlerprotokoll.h"
#include "KindfensterOeffnen.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Statustext.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmAnwender::frmAnwender(QWidget* eltern)
    : QWidget(eltern)
    , m_name(new QComboBox(this))
    , m_kennwort(new QLineEdit(this))
    , m_eingeschraenkt(new QRadioButton(QStringLiteral("Eingeschränkt"), this))
    , m_administrator(new QRadioButton(QStringLiteral("Uneingeschränkt (Administrator)"), this))
    , m_speichern(new QPushButton(QStringLiteral("Speichern"), this))
    , m_loeschen(new QPushButton(QStringLiteral("Löschen"), this))
{
    setObjectName(QStringLiteral("frmAnwender"));
    setWindowTitle(QStringLiteral("Anwender hinzufügen & ändern"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_name->setObjectName(QStringLiteral("cmbAnwender"));
    m_name->setEditable(true);
    // Pressing Enter must not add a typed name to the list, which shows just what anwenderNamen()
    // returned.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_kennwort->setObjectName(QStringLiteral("txtPasswort"));
    m_kennwort->setEchoMode(QLineEdit::Password);
    m_kennwort->setMaxLength(KennwortLaenge);
    m_eingeschraenkt->setObjectName(QStringLiteral("optEingeschraenkt"));
    m_eingeschraenkt->setToolTip(QStringLiteral("Der Benutzer ist im System eingeschränkt"));
    m_administrator->setObjectName(QStringLiteral("optAdministrator"));
    m_administrator->setToolTip(QStringLiteral("Der Benutzer hat alle Rechte im System"));
    m_speichern->setObjectName(QStringLiteral("cmdSpeichern"));
    m_loeschen->setObjectName(QStringLiteral("cmdLoeschen"));
    m_speichern->setEnabled(false);
    m_loeschen->setEnabled(false);
    auto* optionen = new QButtonGroup(this);
    optionen->addButton(m_eingeschraenkt);
    optionen->addButton(m_administrator);

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Anwender-Name"), m_name);
    formular->addRow(QStringLiteral("Kennwort"), m_kennwort);
    auto* rechte = new QVBoxLayout;
    rechte->addWidget(m_eingeschraenkt);
    rechte->addWidget(m_administrator);
    formular->addRow(QStringLiteral("Rechte"), rechte);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(m_speichern);
    knoepfe->addWidget(m_loeschen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addLayout(knoepfe);

    // eventFilter depends on these four fields: it takes the status text from their tooltips and
    // notices when the name field loses focus.
    for (QWidget* feld : { static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_kennwort),
             static_cast<QWidget*>(m_eingeschraenkt), static_cast<QWidget*>(m_administrator) })
        feld->installEventFilter(this);
    m_name->clear();
    m_name->addItems(anwenderNamen());
    // Adding entries to an empty combo box selects the first one; -1 undoes that, so no existing
    // user is preselected.
    m_name->setCurrentIndex(-1);

    // activated reports a choice by the user and not a change from code, so refilling the list
    // does not enable the buttons.
    connect(m_name, &QComboBox::activated, this, &frmAnwender::nameGewaehlt);
    connect(m_speichern, &QPushButton::clicked, this, &frmAnwender::speichern);
    connect(m_loeschen, &QPushButton::clicked, this, &frmAnwender::loeschen);
}

frmAnwender* frmAnwender::Aufruf() { return kindfensterOeffnen<frmAnwender>(); }

// Ignores case: with "Meier" logged in, "MEIER" is the same user.
bool frmAnwender::istAngemeldeter(const QString& name) const
{
    return name.compare(sitzung().Anwender, Qt::CaseInsensitive) == 0;
}

void frmAnwender::nameGewaehlt()
{
    const QString name = m_name->currentText();
    if (name.compare(EingebauterAdministrator, Qt::CaseInsensitive) == 0)
        return;
    m_speichern->setEnabled(true);
    m_loeschen->setEnabled(!istAngemeldeter(name));
}

// Called from eventFilter, so it also covers a typed name that did not pass through nameGewaehlt.
// The logged-in user is tested first: if that is the built-in administrator, the delete button is
// disabled without the warning.
void frmAnwender::nameVerlassen()
{
    const QString name = m_name->currentText();
    m_speichern->setEnabled(true);
    if (istAngemeldeter(name)) {
        m_loeschen->setEnabled(false);
    } else if (name.compare(EingebauterAdministrator, Qt::CaseInsensitive) == 0) {
        meldung(QStringLiteral("Der Administrator kann nicht gelöscht werden"), Symbol::Warnung, this);
        m_loeschen->setEnabled(false);
    } else {
        m_loeschen->setEnabled(true);
    }
}

void frmAnwender::speichern()
{
    // Outer blanks are cut before the check, so a name of blanks is rejected as empty and " Meier
    // " is passed on as "Meier".
    const QString name = m_name->currentText().trimmed();
    if (name.isEmpty() || m_kennwort->text().isEmpty()) {
        meldung(QStringLiteral("Ihre Eingabe ist ungültig. Wiederholen Sie den Vorgang!"), Symbol::Fehler, this);
        // The name is emptied even if just the password was missing; a typed password stays in its
        // field.
        m_name->setEditText(QString());
        m_name->setFocus();
        return;
    }
    const DbFehler fehler = anwenderSpeichern(name, m_kennwort->text(), m_administrator->isChecked());
    // Cleared before the result is looked at, so the password leaves the field on failure too and
    // has to be typed again.
    m_kennwort->clear();
    if (fehler.istFehler()) {
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Speichern des Anwenders"), QStringLiteral("frmAnwender.Speichern"));
        meldung(QStringLiteral("Der Anwender konnte nicht gespeichert werden.\n") + fehler.text, Symbol::Fehler, this);
        return;
    }
    meldung(QStringLiteral("Anwenderrechte geändert!\nÄnderungen werden erst nach dem nächsten Programmstart wirksam"),
        Symbol::Information, this);
    // Comes last because the window is set to delete itself on closing.
    kindfensterSchliessen(this);
}

void frmAnwender::loeschen()
{
    if (!frage(QStringLiteral("Soll der Anwender wirklich aus dem System gelöscht werden?"), true, Symbol::Frage, this))
        return;
    const DbFehler fehler = anwenderLoeschen(m_name->currentText().trimmed());
    if (fehler.istFehler()) {
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Löschen des Anwenders"), QStringLiteral("frmAnwender.Loeschen"));
        meldung(QStringLiteral("Der Anwender konnte nicht gelöscht werden.\n") + fehler.text, Symbol::Fehler, this);
        return;
    }
    meldung(QStringLiteral("Anwender wurde gelöscht!"), Symbol::Information, this);
    // Rereads the list after the deletion, then restores the state the constructor left: no
    // selection and both buttons disabled.
    m_name->clear();
    m_name->addItems(anwenderNamen());
    m_name->setCurrentIndex(-1);
    m_speichern->setEnabled(false);
    m_loeschen->setEnabled(false);
}

bool frmAnwender::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        Statustext(static_cast<QWidget*>(objekt)->toolTip());
    } else if (event->type() == QEvent::FocusOut) {
        Statustext(QStringLiteral(" "));
        // Ein Meldungsfenster oder die aufgeklappte Liste verlässt das Feld nicht.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(event)->reason();
        if (objekt == m_name && grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            nameVerlassen();
    }
    // The event is not swallowed, so the field still handles its own focus change.
    return QWidget::eventFilter(objekt, event);
}

void frmAnwender::closeEvent(QCloseEvent* event)
{
    // A field may still have the focus on closing; its hint should not remain in the status bar.
    Statustext(QStringLiteral(" "));
    QWidget::closeEvent(event);
}
