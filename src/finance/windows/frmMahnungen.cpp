/*
 * Lists the dunning entries of the current client and offers three actions: printing letters,
 * editing the direct debit record behind an entry and previewing the whole list as a report.
 * MahnungenAnzeigen fills m_mahnungen and the model in the same order, and the sorting model maps
 * view rows back to it. Printing works on the ticked rows, editing on the current row, and the
 * report on neither. While letters are printed, m_druckt and the disabled window keep the user
 * from closing it or starting again.
 */
#include "frmMahnungen.h"

#include "BerichtVorschauDrucken.h"
#include "Datumseingabe.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Listensortierung.h"
#include "Mahnbrief.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "frmSepaEinzeldatensatz.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

frmMahnungen::frmMahnungen(QWidget* eltern)
    : QWidget(eltern)
    , m_modell(new Listenmodell({ QStringLiteral("Mitglieder-ID"), QStringLiteral("FirmenID"), QStringLiteral("Anrede"),
                                    QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Telefon"),
                                    QStringLiteral("Mobil"), QStringLiteral("Betrag"), QStringLiteral("Stufe"),
                                    QStringLiteral("DTA"), QStringLiteral("Auftragsdatum") },
          this))
    , m_lvMahnungen(modellansicht(QStringLiteral("lvMahnungen"), m_modell, this))
    , m_cmbFunktion(new QComboBox(this))
    , m_cmdAusfuehren(knopf(QStringLiteral("cmdAusfuehren"), QStringLiteral("&Ausführen"), this))
{
    setObjectName(QStringLiteral("frmMahnungen"));
    setWindowTitle(QStringLiteral("Mahnungsübersicht"));
    // Closing destroys the object, so it must not happen while mahnbriefeDrucken is still running;
    // closeEvent sees to that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_modell->setAnkreuzbar(true);
    m_sortierung = qobject_cast<Listensortierung*>(m_lvMahnungen->model());
    m_cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_cmbFunktion->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));
    // The order is binding: ausfuehren converts the index straight into Funktion, so each text
    // must stand at the position of its enum value. Index 0 is the prompt and keeps the button
    // disabled.
    m_cmbFunktion->addItems({ QStringLiteral("Bitte wählen ..."), QStringLiteral("Drucken ..."),
        QStringLiteral("Bearbeiten ..."), QStringLiteral("Gesamtliste drucken") });
    m_cmdAusfuehren->setEnabled(false);
    m_lvMahnungen->setMinimumWidth(760);

    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(m_cmbFunktion);
    unten->addWidget(m_cmdAusfuehren);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lvMahnungen, 1);
    layout->addLayout(unten);

    connect(m_cmbFunktion, &QComboBox::currentIndexChanged, this,
        [this](int zeile) { m_cmdAusfuehren->setEnabled(zeile > 0); });
    connect(m_cmdAusfuehren, &QPushButton::clicked, this, &frmMahnungen::ausfuehren);
    MahnungenAnzeigen();
    Statustext(QStringLiteral("Mahnungsübersicht geladen..."));
}

frmMahnungen* frmMahnungen::Aufruf() { return kindfensterOeffnen<frmMahnungen>(); }

// Reads the list anew for the client of the session. A read error is passed to
// fehlerProtokollieren, and the method then continues with whatever rows were returned.
void frmMahnungen::MahnungenAnzeigen()
{
    m_modell->leeren();
    DbFehler fehler;
    m_mahnungen = MahnungenLesen(sitzung().FirmenID, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Anzeigen der Mahnungen"), QStringLiteral("MahnungenAnzeigen"));
    for (const Mahnung& m : m_mahnungen) {
        // Numbers, amount and date carry their raw value beside the displayed text. The amount
        // shows the currency sign but hands over the integer from zehntausendstel().
        m_modell->zeileAnhaengen(
            { { QString::number(m.MitgliederID), m.MitgliederID }, { QString::number(m.FirmenID), m.FirmenID },
                { m.Anrede }, { m.Name1 }, { m.Ort }, { m.Telefon }, { m.Mobil },
                { m.RueckbuchungsBetrag.deutsch() + u' ' + sitzung().Waehrungszeichen,
                    QVariant::fromValue(m.RueckbuchungsBetrag.zehntausendstel()) },
                { m.Stufe }, { QString::number(m.SepaIndex), m.SepaIndex },
                { datumAlsText(m.AusfuehrungDatum), m.AusfuehrungDatum } });
    }
    // The columns can be fitted only after filling, because the width depends on the contents.
    for (int spalte = 0; spalte < m_modell->columnCount(); ++spalte)
        m_lvMahnungen->resizeColumnToContents(spalte);
}

// Returns a copy, so the result stays usable even if the list is read again. An empty list or no
// current row gives nullopt.
std::optional<Mahnung> frmMahnungen::gewaehlteMahnung() const
{
    const QModelIndex index = m_lvMahnungen->currentIndex();
    if (!index.isValid())
        return std::nullopt;
    // Das Modell hält die Zeilen in der Reihenfolge der gelesenen Mahnungen.
    const int zeile = m_sortierung->mapToSource(index).row();
    if (zeile < 0 || zeile >= m_mahnungen.size())
        return std::nullopt;
    return m_mahnungen.at(zeile);
}

void frmMahnungen::mahnbriefeDrucken()
{
    // Mehrere Positionen eines Mitglieds im selben Lauf und derselben Stufe ergeben einen Brief über ihre Summe.
    QList<Mahnung> briefe;
    QSet<QString> schonDabei;
    // Runs through the rows as the view shows them, so the letters are printed in the sorted
    // order. The tick and the entry are looked up by source row.
    for (int z = 0; z < m_sortierung->rowCount(); ++z) {
        const int zeile = m_sortierung->mapToSource(m_sortierung->index(z, 0)).row();
        if (!m_modell->angekreuzt(zeile) || zeile >= m_mahnungen.size())
            continue;
        const Mahnung& m = m_mahnungen.at(zeile);
        // The key joins client, member, run and level, for example 3|120|45|1. A second ticked
        // position with the same four values is skipped; level 2 would give a letter of its own.
        // The separators keep 1|20 and 12|0 apart.
        const QString brief
            = QStringLiteral("%1|%2|%3|%4").arg(m.FirmenID).arg(m.MitgliederID).arg(m.SepaIndex).arg(m.Stufe);
        if (!schonDabei.contains(brief)) {
            schonDabei.insert(brief);
            briefe.append(m);
        }
    }
    // With nothing ticked the method ends before the window is locked, and without a message.
    if (briefe.isEmpty())
        return;
    // Solange die Textverarbeitung druckt, zeichnet das Programm weiter; dieses Fenster nimmt aber
    // nichts an, damit kein zweiter Druck beginnt und die Liste nicht verschwindet.
    m_druckt = true;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Handed to the printing call as its waiting step; each call handles pending events for at
    // most about 50 milliseconds.
    const auto warten = [] { QApplication::processEvents(QEventLoop::AllEvents, 50); };
    // The loop runs over copies in briefe, so it does not depend on m_mahnungen while events are
    // being processed.
    for (const Mahnung& m : std::as_const(briefe)) {
        const Mahnbriefergebnis e
            = MahnungInWordDrucken(m.FirmenID, m.MitgliederID, m.SepaIndex, m.Stufe, QDate::currentDate(), warten);
        // A failed letter is reported and the loop goes on with the next one. Override cursors are
        // stacked, so the wait cursor is removed for the message and set again afterwards;
        // otherwise the final restore would not match.
        if (!e.meldung.isEmpty()) {
            QApplication::restoreOverrideCursor();
            meldung(e.meldung, Symbol::Fehler, this);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_druckt = false;
}

// Disabling the window stops input but not a close request from elsewhere, so the request is
// refused here for as long as m_druckt is set.
void frmMahnungen::closeEvent(QCloseEvent* ereignis)
{
    if (m_druckt)
        ereignis->ignore();
    else
        QWidget::closeEvent(ereignis);
}

void frmMahnungen::ausfuehren()
{
    switch (Funktion(m_cmbFunktion->currentIndex())) {
    case Funktion::Drucken:
        mahnbriefeDrucken();
        break;
    case Funktion::Bearbeiten:
        // Run, member and position together determine the record to open. Ticks play no part here;
        // without a current row the user is asked to choose one.
        if (const std::optional<Mahnung> m = gewaehlteMahnung())
            frmSepaEinzeldatensatz::Aufruf(m->SepaIndex, m->MitgliederID, m->Pos);
        else
            meldung(QStringLiteral("Bitte wählen Sie zuerst die Mahnung in der Liste aus."), Symbol::Information, this);
        break;
    case Funktion::Gesamtliste: {
        // Die Liste zeigt immer die Mahnungen des aktuellen Mandanten; sein Briefkopf gehört darüber.
        Berichtsanfrage a;
        a.Bericht = QStringLiteral("rptMahnungUebersicht");
        a.Anzahl = 1;
        a.FirmenID = sitzung().FirmenID;
        BerichtVorschauDrucken(a);
        break;
    }
    // Also takes the prompt at index 0, which triggers nothing.
    default:
        break;
    }
}
