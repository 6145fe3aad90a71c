/*
 * Runs the login dialog and carries its result into the session. The constructor builds the form
 * and calls laden(), which prefills tenant, user and password from the settings and the keyring.
 * ok() checks the entries, and only after a successful check does it fill the session, store the
 * choices, write the login record and close the dialog. reject() clears the login flag instead.
 * Aufruf() reads that flag once the dialog has closed, so both ways out have to set it.
 */
#include "frmLogin.h"

#include "Anmeldung.h"
#include "Anwender.h"
#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "DatenbankVerbindung.h"
#include "Einstellungen.h"
#include "Hauptfenster.h"
#include "Kennwortspeicher.h"
#include "Meldungsbox.h"
#include "Sitzung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

frmLogin::frmLogin(QWidget* eltern)
    : QDialog(eltern)
    , m_computer(new QLineEdit(this))
    , m_mandant(new Auswahlliste(this))
    , m_anwender(new QComboBox(this))
    , m_kennwort(new QLineEdit(this))
    , m_speichern(new QCheckBox(QStringLiteral("Passwort speichern"), this))
{
    setWindowTitle(QStringLiteral("System-Anmeldung"));
    setObjectName(QStringLiteral("frmLogin"));
    m_computer->setObjectName(QStringLiteral("txtComputer"));
    m_computer->setReadOnly(true);
    // Nur zum Lesen (und Kopieren mit der Maus): Tab und der Start des Fensters überspringen es.
    m_computer->setFocusPolicy(Qt::ClickFocus);
    m_mandant->setObjectName(QStringLiteral("cmbMandant"));
    m_anwender->setObjectName(QStringLiteral("cmbAnwender"));
    // Der Name darf getippt werden ("max" meldet "Max" an); gültig ist nur ein vorhandener Anwender.
    m_anwender->setEditable(true);
    m_anwender->setInsertPolicy(QComboBox::NoInsert);
    m_kennwort->setObjectName(QStringLiteral("txtPasswort"));
    m_kennwort->setEchoMode(QLineEdit::Password);
    m_kennwort->setMaxLength(KennwortLaenge);
    // eventFilter() needs this to see the field gaining focus.
    m_kennwort->installEventFilter(this);
    m_speichern->setObjectName(QStringLiteral("chkPasswortSpeichern"));

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    QPushButton* abbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    ok->setDefault(true);

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Computer:"), m_computer);
    formular->addRow(QStringLiteral("Mandant:"), m_mandant);
    formular->addRow(QStringLiteral("Benutzername:"), m_anwender);
    formular->addRow(QStringLiteral("Passwort:"), m_kennwort);
    formular->addRow(QString(), m_speichern);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addWidget(knoepfe);

    // Nicht über accepted(): OK schließt nur nach erfolgreicher Prüfung.
    connect(ok, &QPushButton::clicked, this, &frmLogin::ok);
    connect(abbrechen, &QPushButton::clicked, this, &frmLogin::reject);
    // Choosing another user empties the password, so that one user's stored password does not stay
    // in the field for another. laden() blocks this signal while it fills the form.
    connect(m_anwender, &QComboBox::currentIndexChanged, m_kennwort, &QLineEdit::clear);
    laden();
}

bool frmLogin::Aufruf(QWidget* eltern)
{
    frmLogin anmeldung(eltern);
    anmeldung.exec();
    // The session flag is the result, not the return value of exec(); ok() sets it to true and
    // reject() to false.
    return sitzung().Angemeldet;
}

// The user name is shown in capitals: "max" on a local database gives the message title followed
// by " | Anwender: MAX | Datenbank = lokal".
QString frmLogin::hauptfenstertitel(const QString& anwender)
{
    return sitzung().Meldungstitel + QStringLiteral(" | Anwender: ") + anwender.toUpper()
        + (sitzung().ServerBetrieb ? QStringLiteral(" | Datenbank = SQL") : QStringLiteral(" | Datenbank = lokal"));
}

void frmLogin::laden()
{
    // Filling the list and setting its index would otherwise send currentIndexChanged and clear
    // the password. The block lasts until the method ends.
    const QSignalBlocker still(m_anwender);
    m_computer->setText(Rechnername());
    MandantenAnzeigen(*m_mandant, Mandantenform::Alle, true);
    m_anwender->clear();
    m_anwender->addItems(anwenderNamen());

    // False when the stored tenant is no longer in the list; the fallback below depends on it.
    const bool mandantGewaehlt
        = m_mandant->setWert(Einstellungen::lesen(QStringLiteral("Mandant"), QStringLiteral("1")));
    const QString anwender = Einstellungen::lesen(QStringLiteral("User"), EingebauterAdministrator);
    // MatchFixedString ignores case, so a stored "max" finds "Max". Without a match the row is -1,
    // which leaves the list without a selection.
    const int zeile = m_anwender->findText(anwender, Qt::MatchFixedString);
    m_anwender->setCurrentIndex(zeile);
    const bool merken = Einstellungen::lesen(QStringLiteral("PWDSave"), QStringLiteral("1")) == QLatin1String("1");
    m_kennwort->setText(merken ? Kennwortspeicher::lesen(anwender) : QString());
    m_speichern->setChecked(merken || !m_kennwort->text().isEmpty());

    // If either stored value no longer exists, the stored login is dropped as a whole: built-in
    // administrator, empty password, saving off. A missing tenant is replaced by the one in the
    // session, and if that is not listed either, by the first row.
    if (!mandantGewaehlt || zeile < 0) {
        if (!mandantGewaehlt && !m_mandant->setWert(sitzung().FirmenID))
            m_mandant->setGewaehlteZeile(0);
        m_anwender->setCurrentIndex(m_anwender->findText(EingebauterAdministrator, Qt::MatchFixedString));
        m_kennwort->clear();
        m_speichern->setChecked(false);
    }
    if (!Kennwortspeicher::verfuegbar()) {
        m_speichern->setChecked(false);
        m_speichern->setEnabled(false);
        m_speichern->setToolTip(
            QStringLiteral("Ohne Schlüsselbund des Systems kann kein Kennwort gespeichert werden."));
    }
    // Steht der Name schon da, bleibt nur das Kennwort zu tippen.
    if (m_anwender->currentText().trimmed().isEmpty())
        m_anwender->setFocus();
    else
        m_kennwort->setFocus();
}

void frmLogin::ok()
{
    // The name is trimmed, the password further down is taken exactly as typed.
    const QString anwender = m_anwender->currentText().trimmed();
    if (anwender.isEmpty()) {
        meldung(QStringLiteral("Bitte die Felder vollständig ausfüllen!"), Symbol::Information, this);
        return;
    }
    if (m_mandant->gewaehlteZeile() < 0) {
        meldung(QStringLiteral("Es ist kein Mandant vorhanden, für den Sie arbeiten können.\n"
                               "Bitte wenden Sie sich an Ihren Systemadministrator."),
            Symbol::Information, this);
        return;
    }
    const QString kennwort = m_kennwort->text();
    // On failure the dialog stays open and neither session nor settings have been touched.
    // Returning the focus to the password also selects it through eventFilter(), so the next
    // attempt overwrites it.
    if (!AnwenderPruefen(anwender, kennwort, m_computer->text())) {
        meldung(QStringLiteral("Anwender unbekannt oder ungültiges Kennwort. Bitte versuchen Sie es noch einmal!"),
            Symbol::Fehler, this);
        m_kennwort->setFocus();
        return;
    }
    Sitzung& s = sitzung();
    s.Angemeldet = true;
    s.FirmenID = m_mandant->wert().toLongLong();
    // Without a main window there is no title to set, and the login goes on.
    if (Hauptfenster* h = hauptfenster())
        h->setWindowTitle(hauptfenstertitel(anwender));

    const bool merken = m_speichern->isChecked();
    Einstellungen::schreiben(QStringLiteral("User"), anwender);
    Einstellungen::schreiben(QStringLiteral("PWDSave"), merken ? QStringLiteral("1") : QStringLiteral("0"));
    // Writes an empty value over whatever the settings held; the password itself goes to the
    // keyring below.
    Einstellungen::schreiben(QStringLiteral("PWD"), QString());
    Einstellungen::schreiben(QStringLiteral("Mandant"), QString::number(s.FirmenID));
    // Logging in with the box unticked also deletes a password stored earlier for this user.
    if (merken)
        Kennwortspeicher::speichern(anwender, kennwort);
    else
        Kennwortspeicher::entfernen(anwender);
    m_kennwort->clear();

    LoginProtokollieren();
    // accept() hides the dialog and ends its event loop, but the lines below still run before
    // exec() returns to Aufruf().
    accept();
    s.Anmeldezeit = QTime::currentTime();
    BriefkopfLaden(s.FirmenID);
}

void frmLogin::reject()
{
    // Cancel, Escape and the window's close button end up here. Cancelling a repeated login
    // therefore clears the flag of the earlier one too.
    sitzung().Angemeldet = false;
    QDialog::reject();
}

bool frmLogin::eventFilter(QObject* objekt, QEvent* event)
{
    // Erst nach dem Fokuswechsel markieren, sonst hebt ein Mausklick die Markierung wieder auf.
    if (objekt == m_kennwort && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_kennwort, &QLineEdit::selectAll);
    // The event is passed on, so the field still handles the focus change itself; the selection
    // follows from the event loop.
    return QDialog::eventFilter(objekt, event);
}
