/*
 * Backs up the database into a folder and restores a backup picked from the list of those found
 * there. The work itself runs in Datensicherung; the window gathers the input, checks it and
 * reports the result. Backup and restore share one course: check, set m_arbeitet and lock the
 * buttons, run the job under a wait cursor with the progress bar, unlock, refill the list, then
 * show a message. Folder and count are not put into the backup job but stored as settings
 * beforehand, so storing them has to succeed first.
 */
#include "frmDatensicherung.h"

#include "Datensicherung.h"
#include "Einstellungen.h"
#include "Fortschrittsbalken.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Sicherungsarchiv.h"
#include "Sitzung.h"
#include "Statustext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString StartHinweis = QStringLiteral("Klicken Sie auf Durchführen, um die Datenbank zu sichern.");

/// Sanduhr für die Dauer eines Blocks.
struct Sanduhr {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope keeps this true on an early exit as well.
    Sanduhr() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// The widgets get the window as parent and are deleted with it. Signals are connected only after
// the fields hold their starting values, so filling them calls no slot; the closing listeFuellen
// then sets up the list and the restore button.
frmDatensicherung::frmDatensicherung(QWidget* eltern)
    : QWidget(eltern)
    , m_ordner(new QLineEdit(this))
    , m_ordnerWahl(new QPushButton(QStringLiteral("..."), this))
    , m_behalten(new QSpinBox(this))
    , m_verschluesseln(new QCheckBox(QStringLiteral("Verschlüsselt sichern (für Wechseldatenträger und Versand)"), this))
    , m_kennwort(new QLineEdit(this))
    , m_kennwortWiederholung(new QLineEdit(this))
    , m_hinweis(new QLabel(StartHinweis, this))
    , m_fortschritt(new QProgressBar(this))
    , m_durchfuehren(new QPushButton(QStringLiteral("&Durchführen"), this))
    , m_sicherungen(new QListWidget(this))
    , m_serverZiel(new QLineEdit(this))
    , m_wiederherstellen(new QPushButton(QStringLiteral("&Wiederherstellen"), this))
{
    setWindowTitle(QStringLiteral("Datensicherung"));
    // An accepted close deletes the object, so no pointer to the window may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ordner->setObjectName(QStringLiteral("txtPfad"));
    m_ordnerWahl->setObjectName(QStringLiteral("cmdPfad"));
    m_behalten->setObjectName(QStringLiteral("txtAnzahl"));
    m_verschluesseln->setObjectName(QStringLiteral("chkVerschluesseln"));
    m_kennwort->setObjectName(QStringLiteral("txtKennwort"));
    m_kennwortWiederholung->setObjectName(QStringLiteral("txtKennwortWiederholung"));
    m_kennwort->setEchoMode(QLineEdit::Password);
    m_kennwortWiederholung->setEchoMode(QLineEdit::Password);
    // Has to match the unticked box by hand, because toggled fires only on a change.
    m_kennwortWiederholung->setEnabled(false);
    m_hinweis->setObjectName(QStringLiteral("lblHinweis"));
    m_fortschritt->setObjectName(QStringLiteral("ProgressBar"));
    m_durchfuehren->setObjectName(QStringLiteral("cmdOK"));
    m_sicherungen->setObjectName(QStringLiteral("lstSicherungen"));
    m_serverZiel->setObjectName(QStringLiteral("txtZieldatenbank"));
    m_wiederherstellen->setObjectName(QStringLiteral("cmdWiederherstellen"));

    m_ordner->setText(QDir::toNativeSeparators(Datensicherung::sicherungsordner()));
    // The range must come before the value: a spin box clamps to its range, by default 0 to 99, so
    // a stored 250 would otherwise turn into 99.
    m_behalten->setRange(1, 999);
    m_behalten->setValue(Datensicherung::sicherungenBehalten());
    // Starting point for einstellungenSpeichern. Both values are read back from the widgets, so
    // that converted separators or a clamped count do not pass for a change by the user.
    m_ordnerGezeigt = m_ordner->text();
    m_behaltenGezeigt = m_behalten->value();
    m_fortschritt->hide();
    m_hinweis->setWordWrap(true);
    m_serverZiel->setPlaceholderText(QStringLiteral("DSN=Verein;DATABASE=TAV_neu"));

    auto* ordnerZeile = new QHBoxLayout;
    ordnerZeile->addWidget(m_ordner, 1);
    ordnerZeile->addWidget(m_ordnerWahl);
    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Sicherungsordner:"), ordnerZeile);
    formular->addRow(QStringLiteral("Sicherungen aufbewahren:"), m_behalten);
    formular->addRow(m_verschluesseln);
    formular->addRow(QStringLiteral("Kennwort der Sicherung:"), m_kennwort);
    formular->addRow(QStringLiteral("Kennwort wiederholen:"), m_kennwortWiederholung);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addWidget(m_hinweis);
    layout->addWidget(m_fortschritt);
    layout->addWidget(m_durchfuehren, 0, Qt::AlignRight);
    layout->addWidget(new QLabel(QStringLiteral("Vorhandene Sicherungen (die neueste oben):"), this));
    layout->addWidget(m_sicherungen, 1);
    // Eine Serversicherung geht in eine neue, leere Datenbank, nie über die laufende.
    if (sitzung().ServerBetrieb) {
        auto* ziel = new QFormLayout;
        ziel->addRow(QStringLiteral("Leere Zieldatenbank:"), m_serverZiel);
        layout->addLayout(ziel);
    } else {
        // The field is a child of the window but in no layout, so it would otherwise appear over
        // the other widgets. It stays empty, and auswahlGeaendert ignores it without server
        // operation.
        m_serverZiel->hide();
    }
    layout->addWidget(m_wiederherstellen, 0, Qt::AlignRight);
    setMinimumWidth(520);

    // Die Wiederholung braucht nur, wer verschlüsselt sichert; zum Wiederherstellen genügt das Kennwort.
    connect(m_verschluesseln, &QCheckBox::toggled, m_kennwortWiederholung, &QWidget::setEnabled);
    connect(m_durchfuehren, &QPushButton::clicked, this, &frmDatensicherung::durchfuehren);
    connect(m_wiederherstellen, &QPushButton::clicked, this, &frmDatensicherung::wiederherstellen);
    connect(m_ordnerWahl, &QPushButton::clicked, this, &frmDatensicherung::ordnerWaehlen);
    connect(m_ordner, &QLineEdit::editingFinished, this, &frmDatensicherung::listeFuellen);
    connect(m_sicherungen, &QListWidget::itemSelectionChanged, this, &frmDatensicherung::auswahlGeaendert);
    connect(m_serverZiel, &QLineEdit::textChanged, this, &frmDatensicherung::auswahlGeaendert);
    listeFuellen();
    Statustext(QStringLiteral("Datensicherung durchführen..."));
}

// Keeps to one window of this kind: an open one is returned, otherwise a new one is created and
// shown. It has no delete here because closing it deletes it.
frmDatensicherung* frmDatensicherung::Aufruf()
{
    if (auto* offen = offenesKindfenster<frmDatensicherung>())
        return offen;
    auto* fenster = new frmDatensicherung;
    kindfensterZeigen(fenster);
    return fenster;
}

void frmDatensicherung::ordnerWaehlen()
{
    const QString ordner = QFileDialog::getExistingDirectory(this, QStringLiteral("Sicherungsordner"), m_ordner->text());
    if (ordner.isEmpty())
        return;
    // setText does not emit editingFinished, so the list has to be refilled explicitly. A
    // cancelled dialog gives an empty string and never gets here.
    m_ordner->setText(QDir::toNativeSeparators(ordner));
    listeFuellen();
}

void frmDatensicherung::listeFuellen()
{
    m_sicherungen->clear();
    // Derselbe Ordner, in den Durchführen sichert, auch wenn er relativ getippt ist.
    const QDir ordner(Datensicherung::ordnerAufloesen(m_ordner->text()));
    // Sorts by file name in descending order, not by file time: Daten2.mdb stands above
    // Daten1.mdb. A pattern has to match the whole name, so a checksum file such as
    // Daten1.mdb.sha256 does not show up as a backup.
    QFileInfoList dateien = ordner.entryInfoList(
        { QStringLiteral("Daten*.mdb"), QStringLiteral("DatenSQL*.dump"), QStringLiteral("Daten*") + Sicherungsarchiv::Endung },
        QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo& info : dateien) {
        auto* eintrag = new QListWidgetItem(info.fileName(), m_sicherungen);
        // The entry shows just the name but carries the full path, so a restore does not depend on
        // what the folder field says by then.
        eintrag->setData(Qt::UserRole, info.absoluteFilePath());
    }
    auswahlGeaendert();
}

// Sole place that switches the restore button, so whoever changes m_arbeitet, the selection or the
// target must see that it runs. With server operation a target of blanks counts as none.
void frmDatensicherung::auswahlGeaendert()
{
    const bool gewaehlt = !m_sicherungen->selectedItems().isEmpty();
    m_wiederherstellen->setEnabled(
        !m_arbeitet && gewaehlt && (!sitzung().ServerBetrieb || !m_serverZiel->text().trimmed().isEmpty()));
}

// Stores just what differs from the values last shown and returns true if nothing does. With 10
// shown and 12 entered, "12" is written and the folder setting stays as it is.
bool frmDatensicherung::einstellungenSpeichern()
{
    // Das Fenster zeigt den Ordner aufgelöst (ein relativer gilt vom Programmordner aus, ein leerer
    // ist Backup/): unverändert zurückgeschrieben, hinge die Sicherung sonst an einem festen Pfad.
    const bool ordnerGeaendert = m_ordner->text() != m_ordnerGezeigt;
    const bool behaltenGeaendert = m_behalten->value() != m_behaltenGezeigt;
    const QString ordner = QDir::fromNativeSeparators(m_ordner->text().trimmed());
    if ((!ordnerGeaendert || Einstellungen::schreiben(QStringLiteral("BackupPath"), ordner))
        && (!behaltenGeaendert
            || Einstellungen::schreiben(QStringLiteral("BackupAnzahl"), QString::number(m_behalten->value())))) {
        // The comparison values move on only when all writes went through; after a failure the
        // next call tries again.
        m_ordnerGezeigt = m_ordner->text();
        m_behaltenGezeigt = m_behalten->value();
        return true;
    }
    meldung(QStringLiteral("Die Einstellungen der Datensicherung lassen sich nicht speichern."), Symbol::Fehler, this);
    return false;
}

void frmDatensicherung::durchfuehren()
{
    if (m_ordner->text().trimmed().isEmpty()) {
        meldung(QStringLiteral("Bitte geben Sie den Sicherungsordner an."), Symbol::Warnung, this);
        return;
    }
    // The test for empty is needed in addition to the comparison, since two empty fields are
    // equal.
    if (m_verschluesseln->isChecked()
        && (m_kennwort->text().isEmpty() || m_kennwort->text() != m_kennwortWiederholung->text())) {
        meldung(QStringLiteral("Bitte geben Sie das Kennwort der verschlüsselten Sicherung zweimal gleich ein. Es wurde "
                               "nichts gesichert."),
            Symbol::Warnung, this);
        return;
    }
    // A failure has already been reported by einstellungenSpeichern, so leaving is enough.
    if (!einstellungenSpeichern())
        return;
    // Must be set before auswahlGeaendert, which reads it; it also makes closeEvent refuse to
    // close.
    m_arbeitet = true;
    m_durchfuehren->setEnabled(false);
    auswahlGeaendert();
    m_hinweis->setText(QStringLiteral("Daten in das Backup-Verzeichnis kopieren"));
    m_fortschritt->show();
    Datensicherung::Ergebnis ergebnis;
    {
        // The block ends before any message box opens, so the wait cursor is gone by then.
        Sanduhr sanduhr;
        Datensicherung::Auftrag auftrag;
        // A password typed without the box ticked, for instance for a restore, does not reach the
        // backup job.
        if (m_verschluesseln->isChecked())
            auftrag.kennwort = m_kennwort->text();
        auftrag.fortschritt = fortschrittsbalken(m_fortschritt);
        ergebnis = Datensicherung::sichern(auftrag);
    }
    // Cleared before listeFuellen evaluates the button. Refilling drops the selection, so
    // restoring stays off until an entry is picked again.
    m_arbeitet = false;
    m_fortschritt->hide();
    m_hinweis->setText(StartHinweis);
    m_durchfuehren->setEnabled(true);
    listeFuellen();
    if (!ergebnis.erfolgreich()) {
        meldung(QStringLiteral("Es trat ein Fehler bei der Datensicherung auf!\n") + ergebnis.fehler, Symbol::Fehler, this);
        return;
    }
    QString text = QStringLiteral("Datensicherung erfolgreich durchgeführt!\nDie Sicherung liegt in %1.")
                       .arg(QDir::toNativeSeparators(ergebnis.pfad));
    if (!ergebnis.entfernt.isEmpty())
        text += QStringLiteral("\n%1 ältere Sicherung(en) entfernt, es bleiben die letzten %2.")
                    .arg(ergebnis.entfernt.size())
                    .arg(m_behalten->value());
    for (const QString& hinweis : ergebnis.hinweise)
        text += QLatin1Char('\n') + hinweis;
    // Hints do not make the backup a failure, but they raise the message from information to
    // warning.
    meldung(text, ergebnis.hinweise.isEmpty() ? Symbol::Information : Symbol::Warnung, this);
}

void frmDatensicherung::wiederherstellen()
{
    const QList<QListWidgetItem*> auswahl = m_sicherungen->selectedItems();
    if (auswahl.isEmpty())
        return;
    // Copied out now, because the listeFuellen call after the job deletes the list entries.
    const QString datei = auswahl.constFirst()->data(Qt::UserRole).toString();
    // Die Wiederherstellung schließt die Datenbank kurz: kein anderes Fenster darf sie dabei nutzen.
    if (kindfensterListe().size() > 1) {
        // The limit is one, not zero, since this window is itself shown as a child window.
        meldung(QStringLiteral("Bitte schließen Sie vor der Wiederherstellung alle anderen Fenster."), Symbol::Warnung, this);
        return;
    }
    const QString name = QDir::toNativeSeparators(datei);
    const bool archiv = Sicherungsarchiv::istArchiv(datei);
    if (archiv && m_kennwort->text().isEmpty()) {
        meldung(QStringLiteral("Die Sicherung %1 ist verschlüsselt: bitte geben Sie ihr Kennwort ein.").arg(name),
            Symbol::Warnung, this);
        return;
    }
    // The two-argument form of arg replaces both places in one pass, so a "%2" inside a file name
    // is not filled in by mistake.
    const QString frageText = sitzung().ServerBetrieb
        ? QStringLiteral("Die Sicherung %1 in die leere Datenbank %2 einspielen? Danach arbeitet das Programm mit "
                         "dieser Datenbank.")
              .arg(name, m_serverZiel->text().trimmed())
        : QStringLiteral("Die Datenbank auf den Stand der Sicherung %1 zurücksetzen? Alles, was seitdem erfasst wurde, "
                         "liegt danach nur noch in der Sicherheitskopie, die vorher angelegt wird.")
              .arg(name);
    if (!frage(frageText, true, Symbol::Warnung, this))
        return;
    Datensicherung::Wiederherstellung auftrag;
    auftrag.serverZiel = m_serverZiel->text().trimmed();
    // Only an archive gets the password; for a plain backup, text left in the field is not passed
    // on.
    if (archiv)
        auftrag.kennwort = m_kennwort->text();
    // Ein verschlüsseltes Archiv prüft AES beim Entpacken selbst, die Prüfsumme liegt darin.
    if (!archiv && !QFileInfo::exists(datei + QStringLiteral(".sha256"))) {
        if (!frage(QStringLiteral("Zur Sicherung %1 fehlt ihre Prüfsumme; ob die Datei unverändert ist, lässt sich "
                                  "nicht feststellen. Trotzdem wiederherstellen?")
                    .arg(name),
                true, Symbol::Warnung, this))
            return;
        // Set only after this second question is answered with yes; if the checksum file exists,
        // the job keeps its default.
        auftrag.ohnePruefsumme = true;
    }
    // Same lock as in durchfuehren, taken only after both questions, so that declining leaves
    // nothing to undo.
    m_arbeitet = true;
    m_durchfuehren->setEnabled(false);
    auswahlGeaendert();
    m_fortschritt->show();
    Datensicherung::Wiederherstellungsergebnis ergebnis;
    {
        Sanduhr sanduhr;
        auftrag.fortschritt = fortschrittsbalken(m_fortschritt);
        ergebnis = Datensicherung::wiederherstellen(datei, auftrag);
    }
    m_arbeitet = false;
    m_fortschritt->hide();
    m_durchfuehren->setEnabled(true);
    listeFuellen();
    if (!ergebnis.erfolgreich()) {
        meldung(ergebnis.fehler, Symbol::Fehler, this);
        return;
    }
    QString text = QStringLiteral("Die Sicherung %1 ist wiederhergestellt.").arg(name);
    // Names the safety copy only if the job reports one.
    if (!ergebnis.sicherheitskopie.isEmpty())
        text += QStringLiteral("\nDer vorige Stand liegt in %1.").arg(QDir::toNativeSeparators(ergebnis.sicherheitskopie));
    meldung(text, Symbol::Information, this);
}

// Refuses to close during a job, because closing would delete the window while its own method is
// still running. Otherwise changed settings are stored; a failure there is reported but does not
// keep the window open.
void frmDatensicherung::closeEvent(QCloseEvent* ereignis)
{
    if (m_arbeitet) {
        ereignis->ignore();
        return;
    }
    einstellungenSpeichern();
    Statustext(QString());
    QWidget::closeEvent(ereignis);
}
