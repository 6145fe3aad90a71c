/*
 * Shows the rows of a chosen table in a checkable list, exports the checked rows to a file and
 * imports a file into that table. Opening the window, changing the table, applying or hiding the
 * filter and importing all lead to datenAnzeigen, which refills m_inhalt (the values as read) and
 * m_modell (their display text) together. The first cell of each row carries its index into
 * m_inhalt, and the export uses it to find the values, so neither store may be replaced without
 * the other. Reading, writing and importing are done by Tabellenaustausch.
 */
#include "frmSchnittstelle.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Kindfenster.h"
#include "KindfensterOeffnen.h"
#include "Listenbefehle.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Statustext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// One function shared by all windows, created on first use. It is returned by reference so that
// dateiauswahlAbfangen can replace it; while it is empty, the file dialogs are used.
std::function<QString(bool)>& schnittstelleDateiabfang()
{
    static std::function<QString(bool)> abfang;
    return abfang;
}

// Ties the wait cursor to a scope. Qt stacks override cursors, so each set needs exactly one
// restore, and the destructor provides it on early returns too.
struct SchnittstelleSanduhr {
    SchnittstelleSanduhr() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SchnittstelleSanduhr() { QGuiApplication::restoreOverrideCursor(); }
};

const QString LikeHinweis = QStringLiteral("Bei der Verwendung vom Like-Operanten, * + Wert + * Anweisung verwenden");

} // namespace

// Fills the selection boxes before connecting their signals: adding the first entry moves the
// current index from -1 to 0 and would otherwise start a load or show the like hint during
// construction. The single datenAnzeigen call at the end does the first load.
frmSchnittstelle::frmSchnittstelle(QWidget* eltern)
    : QWidget(eltern)
    , m_auswahl(new QComboBox(this))
    , m_filterZeigen(new QCheckBox(QStringLiteral("Filter anzeigen"), this))
    , m_bedingungen(new QGroupBox(QStringLiteral("Bedingungen erstellen"), this))
    , m_spalten(new QComboBox(m_bedingungen))
    , m_operanten(new QComboBox(m_bedingungen))
    , m_wert(new QLineEdit(m_bedingungen))
    , m_filterAnwenden(new QPushButton(QStringLiteral("Filter anwenden"), m_bedingungen))
    , m_alle(new QCheckBox(QStringLiteral("Alle auswählen"), this))
    , m_windows1252(new QCheckBox(QStringLiteral("Export in Windows-1252 (für ältere Programme)"), this))
    , m_liste(new QTreeView(this))
    , m_modell(new QStandardItemModel(this))
    , m_export(new QPushButton(QStringLiteral("&Export"), this))
    , m_import(new QPushButton(QStringLiteral("&Import"), this))
{
    setWindowTitle(QStringLiteral("Schnittstelle"));
    // Closing destroys the window, so a pointer obtained from Aufruf must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_auswahl->setObjectName(QStringLiteral("cmbDatenauswahl"));
    m_filterZeigen->setObjectName(QStringLiteral("chkFilter"));
    m_bedingungen->setObjectName(QStringLiteral("fraBedingungen"));
    m_spalten->setObjectName(QStringLiteral("cmbSpalten"));
    m_operanten->setObjectName(QStringLiteral("cmbOperanten"));
    m_wert->setObjectName(QStringLiteral("txtWert"));
    m_filterAnwenden->setObjectName(QStringLiteral("cmdFilter"));
    m_alle->setObjectName(QStringLiteral("chkAlle"));
    m_windows1252->setObjectName(QStringLiteral("chkWindows1252"));
    m_liste->setObjectName(QStringLiteral("lvDaten"));
    m_export->setObjectName(QStringLiteral("cmdExport"));
    m_import->setObjectName(QStringLiteral("cmdImport"));

    m_operanten->addItems(Tabellenaustausch::operanten());
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    listeEinrichten(m_liste, m_modell);

    auto* bedingungen = new QHBoxLayout(m_bedingungen);
    bedingungen->addWidget(new QLabel(QStringLiteral("Spalte"), m_bedingungen));
    bedingungen->addWidget(m_spalten, 2);
    bedingungen->addWidget(m_operanten);
    bedingungen->addWidget(new QLabel(QStringLiteral("Wert"), m_bedingungen));
    bedingungen->addWidget(m_wert, 2);
    bedingungen->addWidget(m_filterAnwenden);
    // Matches the unchecked m_filterZeigen; toggled is not emitted for the initial state, so
    // filterUmschalten does not do this.
    m_bedingungen->hide();

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Datenauswahl"), this));
    kopf->addWidget(m_auswahl, 1);
    kopf->addWidget(m_filterZeigen);
    auto* fuss = new QHBoxLayout;
    fuss->addWidget(m_alle);
    fuss->addWidget(m_windows1252);
    fuss->addStretch();
    fuss->addWidget(m_export);
    fuss->addWidget(m_import);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(m_bedingungen);
    layout->addWidget(m_liste, 1);
    layout->addLayout(fuss);
    resize(900, 560);

    // The label becomes the visible text and the table name the item data, which tabelle() reads
    // back. A failure is only logged: the window still opens, with whatever entries were returned.
    DbFehler fehler;
    for (const Tabellenaustausch::Eintrag& e : Tabellenaustausch::eintraege(hauptverbindung(), &fehler))
        m_auswahl->addItem(e.bezeichnung, e.tabelle);
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"), QStringLiteral("DatenAnzeigen"));
    // Without a table there is nothing to filter, check, export or import; the slots for loading,
    // export and import also return early when tabelle() is empty.
    const bool eintraegeDa = m_auswahl->count() > 0;
    for (QWidget* w : std::initializer_list<QWidget*> { m_filterZeigen, m_alle, m_export, m_import })
        w->setEnabled(eintraegeDa);

    // The columns in the filter belong to the previous table. Clearing them sets the index to -1,
    // so datenAnzeigen reads the new table unfiltered and then fills in its columns. A value
    // already typed stays, but takes effect only when the filter is applied again.
    connect(m_auswahl, &QComboBox::currentIndexChanged, this, [this] {
        m_spalten->clear();
        datenAnzeigen();
    });
    connect(m_filterZeigen, &QCheckBox::toggled, this, &frmSchnittstelle::filterUmschalten);
    connect(m_operanten, &QComboBox::currentIndexChanged, this, &frmSchnittstelle::operantGewaehlt);
    connect(m_filterAnwenden, &QPushButton::clicked, this, &frmSchnittstelle::datenAnzeigen);
    connect(m_wert, &QLineEdit::returnPressed, this, &frmSchnittstelle::datenAnzeigen);
    connect(m_alle, &QCheckBox::toggled, this, &frmSchnittstelle::alleAuswaehlen);
    connect(m_export, &QPushButton::clicked, this, &frmSchnittstelle::exportieren);
    connect(m_import, &QPushButton::clicked, this, &frmSchnittstelle::importieren);
    datenAnzeigen();
    Statustext(QStringLiteral("Schnittstelle geladen..."));
}

frmSchnittstelle* frmSchnittstelle::Aufruf()
{
    if (auto* offen = offenesKindfenster<frmSchnittstelle>())
        return offen;
    auto* fenster = new frmSchnittstelle;
    kindfensterZeigen(fenster);
    return fenster;
}

void frmSchnittstelle::dateiauswahlAbfangen(std::function<QString(bool speichern)> abfang)
{
    schnittstelleDateiabfang() = std::move(abfang);
}

// With no entry selected, currentData() is an invalid QVariant and the result is an empty string,
// which the callers take as "no table".
QString frmSchnittstelle::tabelle() const { return m_auswahl->currentData().toString(); }

// Empties the model and m_inhalt first, so that after an early return or a read error no rows of
// the previous table remain to be exported.
void frmSchnittstelle::datenAnzeigen()
{
    m_modell->clear();
    m_inhalt = {};
    if (tabelle().isEmpty())
        return;
    SchnittstelleSanduhr sanduhr;
    // A filter needs the visible filter box, a chosen column and a value. With an empty value it
    // stays unset and the whole table is read.
    std::optional<Tabellenaustausch::Filter> filter;
    if (m_filterZeigen->isChecked() && m_spalten->currentIndex() >= 0 && !m_wert->text().isEmpty())
        filter = Tabellenaustausch::Filter { m_spalten->currentText(), m_operanten->currentText(), m_wert->text() };
    m_inhalt = Tabellenaustausch::lesen(hauptverbindung(), tabelle(), filter);
    if (!m_inhalt.fehler.isEmpty()) {
        // Ein Filterwert, der nicht zur Spalte passt, ist eine Eingabe des Anwenders, kein Programmfehler.
        if (filter)
            meldung(m_inhalt.fehler, Symbol::Warnung, this);
        else
            fehlerProtokollieren({ Jet::AllgemeinerFehler, m_inhalt.fehler },
                QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"), QStringLiteral("DatenAnzeigen"));
        return;
    }
    QStringList koepfe;
    for (const Tabellenaustausch::Spalte& s : m_inhalt.spalten)
        koepfe.append(s.name);
    m_modell->setHorizontalHeaderLabels(koepfe);
    m_modell->setRowCount(int(m_inhalt.zeilen.size()));
    for (int z = 0; z < m_inhalt.zeilen.size(); ++z) {
        const QVariantList& zeile = m_inhalt.zeilen.at(z);
        for (int s = 0; s < m_inhalt.spalten.size(); ++s) {
            QString text = Tabellenaustausch::feldText(zeile.at(s), m_inhalt.spalten.at(s).art);
            // Removed only from the display text: "a\r\nb" is shown as "a\nb", while m_inhalt
            // keeps the value as read.
            text.remove(QLatin1Char('\r'));
            auto* zelle = new QStandardItem(text);
            zelle->setEditable(false);
            if (s == 0) {
                zelle->setCheckable(true);
                // New rows take their state from m_alle, so each reload discards checks set on
                // single rows.
                zelle->setCheckState(m_alle->isChecked() ? Qt::Checked : Qt::Unchecked);
                zelle->setData(z, Qt::UserRole + 1); // die Zeile in m_inhalt, auch nach dem Sortieren
            }
            m_modell->setItem(z, s, zelle);
        }
    }
    // Fills the columns only if the box is empty, so the user's chosen column survives applying
    // the filter repeatedly.
    if (m_filterZeigen->isChecked() && m_spalten->count() == 0) {
        m_spalten->addItems(koepfe);
    }
}

// Showing the conditions only offers the columns and leaves the list as it is; hiding them resets
// the conditions and reloads. By the time toggled arrives, the check box already has its new
// state, so the reload on hiding runs without a filter.
void frmSchnittstelle::filterUmschalten(bool sichtbar)
{
    m_bedingungen->setVisible(sichtbar);
    if (sichtbar) {
        m_spalten->clear();
        for (const Tabellenaustausch::Spalte& s : m_inhalt.spalten)
            m_spalten->addItem(s.name);
        return;
    }
    m_spalten->setCurrentIndex(-1);
    // If another operator was chosen, this also runs operantGewaehlt, which brings tooltip and
    // placeholder into line with the first operator.
    m_operanten->setCurrentIndex(0);
    m_wert->clear();
    datenAnzeigen();
}

// The message appears each time like is chosen; tooltip and placeholder keep the hint in view
// after it is closed.
void frmSchnittstelle::operantGewaehlt()
{
    const bool like = m_operanten->currentText() == QLatin1String("like");
    m_wert->setToolTip(like ? LikeHinweis : QString());
    m_wert->setPlaceholderText(like ? QStringLiteral("*Wert*") : QString());
    if (like)
        meldungMitTitel(QStringLiteral("Wichtiger Hinweis"), LikeHinweis, Symbol::Information, this);
}

// Overwrites checks set on single rows. It does not work the other way: unchecking one row leaves
// m_alle checked.
void frmSchnittstelle::alleAuswaehlen(bool angehakt)
{
    for (int z = 0; z < m_modell->rowCount(); ++z)
        m_modell->item(z, 0)->setCheckState(angehakt ? Qt::Checked : Qt::Unchecked);
}

void frmSchnittstelle::exportieren()
{
    if (tabelle().isEmpty()
        || !frage(m_auswahl->currentText() + QStringLiteral(" exportieren?"), false, Symbol::Frage, this))
        return;
    // The argument true asks the replacement function for a file to save. An empty name, from it
    // or from the dialog, means cancelled.
    const QString datei = schnittstelleDateiabfang()
        ? schnittstelleDateiabfang()(true)
        : QFileDialog::getSaveFileName(this, QStringLiteral("Export"), sitzung().Programmordner,
            QStringLiteral("Excel Dateien (*.csv);;Alle Dateien (*)"));
    if (datei.isEmpty())
        return;
    // Die angehakten Zeilen in der Reihenfolge, in der die Liste sie zeigt.
    QList<qsizetype> auswahl;
    // Walks the model the view uses, not m_inhalt, because only the view's order reflects sorting.
    // The user data leads back to the row as read: if row 4 is shown first and row 0 second, both
    // checked, auswahl becomes {4, 0}.
    const QAbstractItemModel* ansicht = m_liste->model();
    for (int z = 0; z < ansicht->rowCount(); ++z) {
        const QModelIndex zelle = ansicht->index(z, 0);
        if (zelle.data(Qt::CheckStateRole).toInt() == Qt::Checked)
            auswahl.append(zelle.data(Qt::UserRole + 1).toLongLong());
    }
    SchnittstelleSanduhr sanduhr;
    // Passes the values from m_inhalt, not the cell texts, so changes made for display do not
    // reach the file.
    const Tabellenaustausch::Exportergebnis ergebnis = Tabellenaustausch::schreiben(m_inhalt, auswahl, datei,
        m_windows1252->isChecked() ? Tabellenaustausch::Kodierung::Windows1252 : Tabellenaustausch::Kodierung::Utf8);
    if (!ergebnis.erfolgreich()) {
        meldung(QStringLiteral("Datei %1 konnte nicht erstellt werden!\n%2").arg(datei, ergebnis.fehler),
            Symbol::Fehler, this);
        return;
    }
    // The file has been written at this point; the warning takes the place of the success message.
    // At most 20 values are listed: with 23, the text ends with "… und 3 weitere".
    if (!ergebnis.nichtDarstellbar.isEmpty()) {
        meldung(
            QStringLiteral("Diese Werte lassen sich in Windows-1252 nicht schreiben und stehen als „?“ in der Datei:\n")
                + ergebnis.nichtDarstellbar.mid(0, 20).join(QLatin1Char('\n'))
                + (ergebnis.nichtDarstellbar.size() > 20
                        ? QStringLiteral("\n… und %1 weitere").arg(ergebnis.nichtDarstellbar.size() - 20)
                        : QString()),
            Symbol::Warnung, this);
        return;
    }
    katalogmeldung(81, Symbol::Information, QString(), this);
}

void frmSchnittstelle::importieren()
{
    if (tabelle().isEmpty()
        || !frage(m_auswahl->currentText() + QStringLiteral(" importieren?"), false, Symbol::Frage, this))
        return;
    const QString datei = schnittstelleDateiabfang()
        ? schnittstelleDateiabfang()(false)
        : QFileDialog::getOpenFileName(this, QStringLiteral("Import"),
            QDir(sitzung().Programmordner).filePath(QStringLiteral("Datenaustausch")),
            QStringLiteral("Excel Dateien (*.csv);;Alle Dateien (*)"));
    if (datei.isEmpty())
        return;
    Tabellenaustausch::Importergebnis ergebnis;
    {
        // The inner scope ends the wait cursor before one of the messages below waits for the
        // user.
        SchnittstelleSanduhr sanduhr;
        ergebnis = Tabellenaustausch::importieren(hauptverbindung(), tabelle(), datei);
    }
    // A failure is both logged and shown. Rows already present are not a failure: they are counted
    // in doppelt and reported as information.
    if (!ergebnis.erfolgreich()) {
        fehlerProtokollieren({ Jet::AllgemeinerFehler, ergebnis.fehler }, QStringLiteral("Import in %1").arg(tabelle()),
            QStringLiteral("CsvEinlesen"));
        meldung(QStringLiteral("Ein Fehler beim Import ist aufgetreten!\n%1\nEs wurde nichts gespeichert.")
                    .arg(ergebnis.fehler),
            Symbol::Fehler, this);
    } else if (ergebnis.doppelt > 0) {
        meldung(QStringLiteral(
                    "Einige Daten waren bereits im System vorhanden\nund konnten daher nicht importiert werden!\n"
                    "Anzahl der nicht importieren Daten: %1")
                    .arg(ergebnis.doppelt),
            Symbol::Information, this);
    } else {
        katalogmeldung(81, Symbol::Information, QString(), this);
    }
    // Reloads after a failure as well. An active filter still applies, so imported rows that do
    // not match it stay out of the list.
    datenAnzeigen();
}
