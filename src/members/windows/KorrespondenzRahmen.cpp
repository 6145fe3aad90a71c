/*
 * Shows one member's notes in a sortable list and lets the user add, tick off or delete them. The
 * pair m_firma and m_mitglied says whose notes are shown; the add, tick-off and delete handlers
 * write through the database functions and then call anzeigen() again, so the list is reread
 * rather than patched. Which buttons are enabled is worked out in two places: textGeaendert() for
 * everything that depends on the typed text, auswahlGeaendert() for everything that depends on the
 * selected row. Both also obey the lock in m_gesperrt.
 */
#include "KorrespondenzRahmen.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Fehlerprotokoll.h"
#include "Korrespondenz.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Meldungsbox.h"
#include "Speicherfehler.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

// Members are initialised in the order of their declaration, so m_notizen has to stay declared
// before m_liste, which is built on it.
KorrespondenzRahmen::KorrespondenzRahmen(QWidget* eltern)
    : QGroupBox(QStringLiteral("Korrespondenz"), eltern)
    , m_text(new QPlainTextEdit(this))
    , m_wichtigkeit(new Auswahlliste(this))
    , m_erledigt(new QCheckBox(QStringLiteral("Erledigt"), this))
    , m_notizen(new Listenmodell({ QStringLiteral("Pos"), QStringLiteral("Beschreibung"), QStringLiteral("Wichtig"),
                                     QStringLiteral("Erledigt"), QStringLiteral("Datum"), QStringLiteral("Anwender") },
          this))
    , m_liste(modellansicht(QStringLiteral("lvKorrespondenz"), m_notizen, this))
    , m_hinzufuegen(new QPushButton(QStringLiteral("&Hinzufügen"), this))
    , m_loeschen(new QPushButton(QStringLiteral("&Löschen"), this))
    , m_erledigen(new QPushButton(QStringLiteral("Erledigen"), this))
{
    m_text->setObjectName(QStringLiteral("txtKorrespondenz"));
    m_wichtigkeit->setObjectName(QStringLiteral("cmbWichtigkeit"));
    m_erledigt->setObjectName(QStringLiteral("chkErledigt"));
    m_erledigt->setToolTip(QStringLiteral("Ist die Korrespondenz abgeschlossen?"));
    m_hinzufuegen->setObjectName(QStringLiteral("cmdKorrespondenzHinzufuegen"));
    m_loeschen->setObjectName(QStringLiteral("cmdKorrespondenzLoeschen"));
    m_erledigen->setObjectName(QStringLiteral("cmdErledigen"));
    PrioritaetAnzeigen(*m_wichtigkeit, QStringLiteral("DE"));
    m_wichtigkeit->setGewaehlteZeile(1);

    auto* raster = new QGridLayout(this);
    raster->addWidget(m_text, 0, 0, 1, 3);
    raster->addWidget(m_wichtigkeit, 1, 0);
    raster->addWidget(m_erledigt, 1, 1);
    raster->addWidget(m_liste, 2, 0, 1, 3);
    raster->addWidget(m_hinzufuegen, 3, 0);
    raster->addWidget(m_loeschen, 3, 1);
    raster->addWidget(m_erledigen, 3, 2);

    connect(m_text, &QPlainTextEdit::textChanged, this, &KorrespondenzRahmen::textGeaendert);
    connect(m_hinzufuegen, &QPushButton::clicked, this, &KorrespondenzRahmen::hinzufuegen);
    connect(m_loeschen, &QPushButton::clicked, this, &KorrespondenzRahmen::loeschen);
    connect(m_erledigen, &QPushButton::clicked, this, &KorrespondenzRahmen::erledigen);
    // The connection belongs to the selection model the view has now; giving the view another
    // model later would replace it and silence auswahlGeaendert().
    connect(
        m_liste->selectionModel(), &QItemSelectionModel::currentChanged, this, &KorrespondenzRahmen::auswahlGeaendert);
    // Has to come last: it runs both enabling methods, which touch nearly all the widgets created
    // above.
    setGesperrt(true);
}

// The flag is set first because both methods called below read it. If a row is selected,
// auswahlGeaendert() also puts that note's text back into the editor.
void KorrespondenzRahmen::setGesperrt(bool gesperrt)
{
    m_gesperrt = gesperrt;
    m_text->setEnabled(!gesperrt);
    textGeaendert();
    auswahlGeaendert();
}

void KorrespondenzRahmen::neuesMitglied()
{
    anzeigen(0, 0);
    m_erledigt->setChecked(false);
    // anzeigen() resets this flag, so it can only be set afterwards. The enabling is then worked
    // out again, since anzeigen() did it while the flag was still false.
    m_neuesMitglied = true;
    textGeaendert();
}

void KorrespondenzRahmen::anzeigen(qint64 FirmenID, qint64 MitgliederID)
{
    // Der Text einer gewählten Notiz gehört zu ihrem Mitglied; beim nächsten würde "Hinzufügen" ihn dort anlegen.
    if (FirmenID != m_firma || MitgliederID != m_mitglied)
        m_text->clear();
    m_firma = FirmenID;
    m_mitglied = MitgliederID;
    m_neuesMitglied = false;
    m_notizen->leeren();
    // With number 0 nothing is read and the list stays empty. If reading fails, the error is
    // logged and whatever rows were returned are still shown.
    if (MitgliederID > 0) {
        DbFehler f;
        const QList<Notiz> notizen = notizenLesen(FirmenID, MitgliederID, &f);
        if (f.istFehler())
            fehlerProtokollieren(f, QStringLiteral("Fehler beim Anzeigen der MitgliederBuchungAnzeigen."),
                QStringLiteral("MitgliederBuchungAnzeigen"));
        // Wichtige Notizen stehen fett und rot; sortiert wird nach Position und Zeitpunkt, nicht nach dem Text.
        for (const Notiz& n : notizen) {
            // A cell with two values has its display text first and its sort value second; with
            // the number as sort value, position 10 comes after 9 and not after 1.
            m_notizen->zeileAnhaengen(
                { { QString::number(n.Pos), n.Pos }, { n.Beschreibung }, { n.Wichtigkeit },
                    { n.ErledigtJN ? QStringLiteral("X") : QString() },
                    { n.DatumAnlage.toString(QStringLiteral("dd.MM.yyyy hh:mm")), n.DatumAnlage }, { n.Anwender } },
                n.Wichtigkeit == QLatin1String("Hoch"));
        }
    }
    // Called directly, so that the row buttons are switched off even if emptying the model reports
    // no change of selection.
    auswahlGeaendert();
    textGeaendert();
}

int KorrespondenzRahmen::gewaehlteZeile() const
{
    const auto* sortierung = qobject_cast<const QSortFilterProxyModel*>(m_liste->model());
    // The view can be sorted, so its first row may be, say, row 5 of the model. Reading m_notizen
    // with an unmapped row would act on the wrong note.
    const QModelIndex zeile = sortierung->mapToSource(m_liste->currentIndex());
    return zeile.isValid() ? zeile.row() : -1;
}

// Returns 0 when nothing is selected; the callers treat 0 as "no note", so real positions have to
// start at 1.
int KorrespondenzRahmen::gewaehltePosition() const
{
    const int zeile = gewaehlteZeile();
    return zeile >= 0 ? m_notizen->text(zeile, 0).toInt() : 0;
}

void KorrespondenzRahmen::textGeaendert()
{
    // Text made up of blanks alone does not count. A new, unsaved member passes as well, so that
    // the click can reach the explanation in hinzufuegen().
    const bool text = !m_gesperrt && (m_mitglied > 0 || m_neuesMitglied) && !m_text->toPlainText().trimmed().isEmpty();
    m_hinzufuegen->setEnabled(text);
    m_wichtigkeit->setEnabled(text);
    m_erledigt->setEnabled(text);
}

void KorrespondenzRahmen::auswahlGeaendert()
{
    const int zeile = gewaehlteZeile();
    const bool aktiv = !m_gesperrt && zeile >= 0;
    m_loeschen->setEnabled(aktiv);
    m_erledigen->setEnabled(aktiv);
    // Without a selection the editor is left alone, which keeps a note the user is just typing.
    if (zeile < 0)
        return;
    m_erledigen->setText(m_notizen->text(zeile, 3) == QLatin1String("X") ? QStringLiteral("Nicht erledigt")
                                                                         : QStringLiteral("Erledigt"));
    // Filling the editor fires textChanged, so selecting a note also enables "Hinzufügen" and its
    // text can serve as the start of a new one.
    m_text->setPlainText(m_notizen->text(zeile, 1));
}

void KorrespondenzRahmen::hinzufuegen()
{
    if (m_neuesMitglied) {
        meldung(ErstSpeichernMeldung, Symbol::Information, this);
        return;
    }
    if (m_mitglied <= 0)
        return;
    const DbFehler f
        = notizHinzufuegen(m_mitglied, m_wichtigkeit->wert(), m_text->toPlainText(), m_erledigt->isChecked());
    if (f.istFehler()) {
        // Der getippte Text bleibt stehen, damit er nach dem Beheben nicht neu geschrieben werden muss.
        speicherfehlerZeigen(f, QStringLiteral("Fehler beim Hinzufügen der Korrespondenz."),
            QStringLiteral("Hinzufuegen"), this, QStringLiteral("Die Notiz wurde nicht gespeichert.\n") + f.text);
        return;
    }
    // Needed here because anzeigen() clears the text only when the member changes, and this call
    // names the same one.
    m_text->clear();
    anzeigen(m_firma, m_mitglied);
}

void KorrespondenzRahmen::erledigen()
{
    const int pos = gewaehltePosition();
    if (pos <= 0)
        return;
    if (const DbFehler f = notizErledigen(m_firma, m_mitglied, pos); f.istFehler()) {
        speicherfehlerZeigen(f, QStringLiteral("Fehler beim Erledigen der Korrespondenz."), QStringLiteral("Erledigen"),
            this, QStringLiteral("Die Notiz wurde nicht geändert.\n") + f.text);
    }
    // Runs after a failure too, so the list shows what the database really holds.
    anzeigen(m_firma, m_mitglied);
}

void KorrespondenzRahmen::loeschen()
{
    const int pos = gewaehltePosition();
    // The position is tested first, so the question never appears without a selected note.
    if (pos <= 0 || !katalogfrage(74, false, QString(), this))
        return;
    if (const DbFehler f = notizLoeschen(m_firma, m_mitglied, pos); f.istFehler()) {
        speicherfehlerZeigen(
            f, QStringLiteral("Fehler beim Löschen der Korrespondenz."), QStringLiteral("Loeschen"), this, f.text);
    }
    anzeigen(m_firma, m_mitglied);
}
