/*
 * Modal, frameless window that covers the main window until the logged-in user enters the password
 * again. The usual ways out are shut: reject() does nothing, and closeEvent() refuses until
 * m_entsperrt is set. Only entsperren() sets that flag, after checking the entry against the name
 * and password hash held in the session.
 */
#include "frmProgrammSperren.h"

#include "Kennwort.h"
#include "Meldungsbox.h"
#include "Sitzung.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The user name is copied from the session when the lock appears, and entsperren() compares that
// copy with the session again.
frmProgrammSperren::frmProgrammSperren(QWidget* eltern)
    : QDialog(eltern)
    , m_anwender(new QLineEdit(sitzung().Anwender, this))
    , m_kennwort(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmProgrammSperren"));
    setWindowTitle(QStringLiteral("Programm gesperrt"));
    // Ohne Rahmen: kein Schließen-Knopf und nichts, woran man das Fenster verschieben könnte.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto* titel = new QLabel(QStringLiteral("<b>Programm gesperrt</b>"), this);
    auto* text = new QLabel(
        QStringLiteral("Ebrix Tavora wurde vom Anwender exklusiv gesperrt und kann nur durch den Anwender selbst, oder "
                       "dem Systemadministrator wieder entsperrt werden. Um das Programm wieder zu entsperren, geben "
                       "Sie bitte das Kennwort ein."),
        this);
    text->setWordWrap(true);
    m_anwender->setObjectName(QStringLiteral("txtAnwender"));
    m_anwender->setReadOnly(true);
    m_kennwort->setObjectName(QStringLiteral("txtPasswort"));
    m_kennwort->setEchoMode(QLineEdit::Password);
    auto* entsperren = new QPushButton(QStringLiteral("Entsperren"), this);
    entsperren->setObjectName(QStringLiteral("cmdEntsperren"));
    // Enter im Kennwortfeld löst die Vorgabeschaltfläche aus.
    entsperren->setDefault(true);

    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Benutzername:"), m_anwender);
    felder->addRow(QStringLiteral("Kennwort:"), m_kennwort);
    // The outer window takes the size of the main window; this inner widget keeps text and fields
    // at a readable width in its centre instead of stretching across it.
    auto* inhalt = new QWidget(this);
    inhalt->setFixedWidth(460);
    auto* innen = new QVBoxLayout(inhalt);
    innen->addWidget(titel);
    innen->addWidget(text);
    innen->addLayout(felder);
    innen->addWidget(entsperren, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(inhalt, 0, Qt::AlignCenter);

    // Über dem ganzen Hauptfenster, damit nichts von der Arbeit darunter zu sehen ist.
    if (eltern)
        setGeometry(eltern->window()->geometry());
    connect(entsperren, &QPushButton::clicked, this, &frmProgrammSperren::entsperren);
    m_kennwort->setFocus();
}

void frmProgrammSperren::Aufruf(QWidget* eltern)
{
    frmProgrammSperren sperre(eltern);
    sperre.exec();
}

void frmProgrammSperren::reject()
{
    // Escape entsperrt nicht.
}

// Handles close requests that do not go through reject(), for instance from the window system.
void frmProgrammSperren::closeEvent(QCloseEvent* event)
{
    if (m_entsperrt)
        event->accept();
    else
        event->ignore();
}

void frmProgrammSperren::entsperren()
{
    if (m_anwender->text() == sitzung().Anwender
        && kennwortPruefen(m_kennwort->text(), sitzung().AnwenderKennwortHash)) {
        // Set before accept(), because closeEvent() lets the window go only once the flag is true.
        m_entsperrt = true;
        m_kennwort->clear();
        accept();
        return;
    }
    // The lock stays in place and the entry remains in the field for correction.
    meldung(QStringLiteral("Benutzername und Kennwort ungültig!"), Symbol::Fehler, this);
}
