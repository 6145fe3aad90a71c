/*
 * Helps input forms to check required fields, step through records, lock fields, sort lists,
 * format values and run small database and folder tasks. For required fields, textinhalt and
 * istGefuellt decide what is empty, markieren tints it and listens for input, and feldbezeichnung
 * finds the name shown in the message. Background colours all go through hintergrundSetzen, so
 * marking, unmarking and locking share one set of rules. What must survive between calls, the
 * pending mark and the sort direction, is kept as a dynamic property on the widget. The database
 * functions check table and column names against the schema before going on.
 */
#include "Fensterhilfen.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Gebietsschema.h"
#include "Meldungsbox.h"
#include "Positionen.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace {

/// Ein heller Ton, wie ihn Desktop-Programme für fehlende Pflichtangaben nehmen: Grau läse sich als gesperrt.
const QColor Markiert(255, 244, 194);
/// Merkt am Feld, dass es schon auf das Ausfüllen wartet (eine Verbindung je Feld genügt).
const char* const WartetAufEingabe = "tavPflichtfeldMarkiert";

// The looks a field can have: tinted as missing, the Base colour of an editable field, or the
// Button colour of a locked or read-only one.
enum class Hintergrund { Markiert, Normal, Schaltflaeche };

void hintergrundSetzen(QWidget* feld, Hintergrund art)
{
    QPalette p = feld->palette();
    // The application's palette for this kind of widget is untouched by earlier marking, so it
    // supplies the colours to return to. The widget's own palette is the starting point, which
    // keeps its other roles.
    const QPalette standard = QApplication::palette(feld);
    QColor farbe;
    switch (art) {
    case Hintergrund::Markiert:
        farbe = Markiert;
        break;
    case Hintergrund::Normal:
        farbe = standard.color(QPalette::Base);
        break;
    case Hintergrund::Schaltflaeche:
        farbe = standard.color(QPalette::Button);
        break;
    }
    // Labels and check boxes show their parent's background and do not paint Base. They are tinted
    // through Window, with auto-fill on only while marked; afterwards the parent shows through
    // again.
    if (qobject_cast<QLabel*>(feld) || qobject_cast<QCheckBox*>(feld)) {
        feld->setAutoFillBackground(art == Hintergrund::Markiert);
        p.setColor(QPalette::Window, art == Hintergrund::Markiert ? farbe : standard.color(QPalette::Window));
    } else {
        p.setColor(QPalette::Base, farbe);
        // Many styles draw a combo box that is not editable in the Button colour, so the tint has
        // to go there as well to be visible.
        p.setColor(QPalette::Button, art == Hintergrund::Markiert ? farbe : standard.color(QPalette::Button));
    }
    feld->setPalette(p);
}

bool istGefuellt(QWidget* feld);

/// Sobald der Anwender ein markiertes Feld füllt, verschwindet die Markierung wieder.
void markierungBisZumFuellen(QWidget* feld)
{
    // A field still waiting already has its connection, so marking it twice in a row adds no
    // second one.
    if (feld->property(WartetAufEingabe).toBool())
        return;
    feld->setProperty(WartetAufEingabe, true);
    const auto pruefen = [feld] {
        // The connection outlives the mark. The flag tells whether there is still a tint to take
        // off; without it each later keystroke would set the background again, even on a field
        // that has since been given another look.
        if (!feld->property(WartetAufEingabe).toBool() || !istGefuellt(feld))
            return;
        feld->setProperty(WartetAufEingabe, false);
        if (qobject_cast<QCheckBox*>(feld))
            hintergrundSetzen(feld, Hintergrund::Schaltflaeche);
        else
            hintergrundSetzen(feld, feld->isEnabled() ? Hintergrund::Normal : Hintergrund::Schaltflaeche);
    };
    // QPlainTextEdit does not derive from QTextEdit, so each needs its own branch. With feld as
    // context, the lambda cannot run after the field is destroyed.
    if (auto* e = qobject_cast<QLineEdit*>(feld))
        QObject::connect(e, &QLineEdit::textChanged, feld, pruefen);
    else if (auto* c = qobject_cast<QComboBox*>(feld))
        QObject::connect(c, &QComboBox::currentTextChanged, feld, pruefen);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(feld))
        QObject::connect(t, &QPlainTextEdit::textChanged, feld, pruefen);
    else if (auto* t = qobject_cast<QTextEdit*>(feld))
        QObject::connect(t, &QTextEdit::textChanged, feld, pruefen);
    else if (auto* k = qobject_cast<QCheckBox*>(feld))
        QObject::connect(k, &QCheckBox::toggled, feld, pruefen);
    else
        feld->setProperty(WartetAufEingabe, false); // eine Beschriftung füllt der Anwender nicht selbst
}

void markieren(QWidget* feld)
{
    hintergrundSetzen(feld, Hintergrund::Markiert);
    markierungBisZumFuellen(feld);
}

/// Der Text eines Textfeldes, oder nichts, wenn das Feld keinen Text hat.
std::optional<QString> textinhalt(QWidget* feld)
{
    // Nothing and an empty string mean different things here: nothing says the widget is not a
    // text field and the caller must look at other types, an empty string says the text field is
    // empty.
    if (auto* e = qobject_cast<QLineEdit*>(feld))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(feld))
        return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(feld))
        return t->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(feld))
        return t->toPlainText();
    return std::nullopt;
}

bool istGefuellt(QWidget* feld)
{
    // The condition tests whether there is a text at all, not whether it is empty. Blanks alone
    // count as empty.
    if (const auto text = textinhalt(feld))
        return !text->trimmed().isEmpty();
    if (auto* l = qobject_cast<QLabel*>(feld))
        return !l->text().isEmpty();
    if (auto* c = qobject_cast<QCheckBox*>(feld))
        return c->isChecked();
    // Widgets of other types count as filled, so they cannot hold up a check.
    return true;
}

// Combo boxes and other types have no read-only state here and give false.
bool istLeserlich(QWidget* feld)
{
    if (auto* e = qobject_cast<QLineEdit*>(feld))
        return e->isReadOnly();
    if (auto* t = qobject_cast<QPlainTextEdit*>(feld))
        return t->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(feld))
        return t->isReadOnly();
    return false;
}

bool layoutEnthaelt(QLayout* layout, const QWidget* feld)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* teil = layout->itemAt(i);
        // Descends into nested layouts, but not into the layout inside a child widget: a field
        // within a container widget is not found through the container.
        if (teil->widget() == feld || (teil->layout() && layoutEnthaelt(teil->layout(), feld)))
            return true;
    }
    return false;
}

/// Eine Beschriftung ohne Tastenkürzel-Zeichen und Doppelpunkt am Ende.
QString bezeichnungBereinigen(QString text)
{
    // A doubled ampersand stands for a visible one, so it is parked as a control character while
    // the shortcut marks are removed. "&Soll && Haben:" becomes "Soll & Haben".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    // Trims once more because a blank may have stood before the colon: "Name :" leaves "Name "
    // after the chop.
    return text.trimmed();
}

/**
 * Wie der Anwender das Feld kennt: sein zugänglicher Name, sonst die Beschriftung, deren Partner
 * es ist (so legt QFormLayout seine Zeilen an), sonst der Text eines Kontrollkästchens, sonst
 * sein Tooltip. Leer, wenn es nichts davon hat.
 */
QString feldbezeichnung(QWidget* feld)
{
    if (!feld->accessibleName().isEmpty())
        return bezeichnungBereinigen(feld->accessibleName());
    // Climbs to the window first and searches once from there, since the label may sit in a
    // different container from the field.
    for (QWidget* w = feld; w; w = w->parentWidget()) {
        if (w->isWindow() || !w->parentWidget()) {
            for (const QLabel* l : w->findChildren<QLabel*>()) {
                if (l->buddy() == feld && !l->text().isEmpty())
                    return bezeichnungBereinigen(l->text());
            }
            break;
        }
    }
    // Mehrere Felder einer Formularzeile ("Land/PLZ", IBAN mit Knöpfen): die Beschriftung der Zeile.
    if (QWidget* eltern = feld->parentWidget()) {
        // QFormLayout sets a buddy only when the row's field is a single widget. For a row holding
        // a layout the buddy search above finds nothing, so the rows are searched for the layout
        // that contains the field.
        for (const QFormLayout* formular : eltern->findChildren<QFormLayout*>()) {
            for (int zeile = 0; zeile < formular->rowCount(); ++zeile) {
                QLayoutItem* f = formular->itemAt(zeile, QFormLayout::FieldRole);
                QLayoutItem* b = formular->itemAt(zeile, QFormLayout::LabelRole);
                const auto* beschriftung = b ? qobject_cast<QLabel*>(b->widget()) : nullptr;
                if (f && f->layout() && beschriftung && layoutEnthaelt(f->layout(), feld))
                    return bezeichnungBereinigen(beschriftung->text());
            }
        }
    }
    if (auto* k = qobject_cast<QAbstractButton*>(feld); k && !k->text().isEmpty())
        return bezeichnungBereinigen(k->text());
    return bezeichnungBereinigen(feld->toolTip());
}

bool tabelleVorhanden(const QSqlDatabase& db, const QString& tabelle)
{
    // AllTables includes views and system tables, so a view is accepted as well.
    return db.tables(QSql::AllTables).contains(tabelle, Qt::CaseInsensitive);
}

bool spalteVorhanden(const QSqlDatabase& db, const QString& tabelle, const QString& spalte)
{
    // An unknown table gives an empty record and therefore false.
    const QSqlRecord r = db.record(tabelle);
    for (int i = 0; i < r.count(); ++i) {
        if (r.fieldName(i).compare(spalte, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool PflichtfelderPruefen(const QList<QWidget*>& felder)
{
    int anzahl = 0;
    QWidget* erstesLeeres = nullptr;
    QStringList namen;
    for (QWidget* feld : felder) {
        if (!feld)
            continue;
        bool leer = false;
        if (const auto text = textinhalt(feld)) {
            leer = text->trimmed().isEmpty();
            // Only text fields and combo boxes compete for the focus; empty labels and unticked
            // check boxes are just marked and counted.
            if (leer && !erstesLeeres)
                erstesLeeres = feld;
            // Ein gesperrtes Feld behält den Hintergrund der Sperre: weiß sähe es eingebbar aus.
            if (leer)
                markieren(feld);
            else
                hintergrundSetzen(feld, feld->isEnabled() ? Hintergrund::Normal : Hintergrund::Schaltflaeche);
        } else if (auto* l = qobject_cast<QLabel*>(feld)) {
            leer = l->text().isEmpty();
            if (leer)
                markieren(feld);
            else
                hintergrundSetzen(feld, Hintergrund::Normal);
        } else if (auto* c = qobject_cast<QCheckBox*>(feld)) {
            leer = !c->isChecked();
            if (leer)
                markieren(feld);
            else
                hintergrundSetzen(feld, Hintergrund::Schaltflaeche);
        }
        // Counts fields, not names. Two empty fields in the row "Land/PLZ" count as 2 but appear
        // once in the list of names, and a field without a name is counted only.
        anzahl += leer ? 1 : 0;
        if (!leer)
            continue;
        QString name = feldbezeichnung(feld);
        if (name.isEmpty())
            continue;
        // Eine Auswahlliste ohne Einträge kann der Anwender hier nicht füllen: das sagt die Meldung.
        if (auto* liste = qobject_cast<QComboBox*>(feld); liste && liste->count() == 0 && !liste->isEditable())
            name = QStringLiteral("„%1“ (die Liste ist leer)").arg(name);
        else
            name = QStringLiteral("„%1“").arg(name);
        if (!namen.contains(name))
            namen.append(name);
    }
    if (erstesLeeres)
        erstesLeeres->setFocus();
    if (anzahl == 0)
        return false;
    QString text = QStringLiteral("Sie haben %1 Feld(er) nicht mit Daten gefüllt.\n"
                                  "Bitte tragen Sie dort Wert(e) ein, damit die Verarbeitung fortgeführt werden kann.")
                       .arg(anzahl);
    if (!namen.isEmpty())
        text += QStringLiteral("\n\nNicht gefüllt: %1").arg(namen.join(QStringLiteral(", ")));
    meldung(text, Symbol::Fehler);
    // Sets the focus again in case the message took it.
    if (erstesLeeres)
        erstesLeeres->setFocus();
    return true;
}

void PflichtfelderZeigen(const QList<QWidget*>& felder)
{
    for (QWidget* feld : felder) {
        // Filled fields are tinted too. Their tint goes with the next change that leaves them
        // filled, not right away.
        if (feld)
            markieren(feld);
    }
}

int DatensatzNavigieren(const Navigationsknoepfe& cmdNav, int schritt, int position, int anzahl)
{
    // Entries of cmdNav may be null and are skipped, so a form need not have all four buttons.
    auto setzen = [&](int a, int b, bool an) {
        for (int i : { a, b }) {
            if (cmdNav[i])
                cmdNav[i]->setEnabled(an);
        }
    };
    auto vorne = [&](bool an) { setzen(0, 1, an); };
    auto hinten = [&](bool an) { setzen(2, 3, an); };
    auto schalten = [&](bool v, bool h) {
        vorne(v);
        hinten(h);
    };
    if (anzahl <= 0) {
        schalten(false, false);
        return -1;
    }
    const int letzter = anzahl - 1;
    switch (schritt) {
    case 0:
        schalten(false, true);
        return 0;
    case 3:
        schalten(true, false);
        return letzter;
    case 1:
        // The back buttons go off only when a step would pass the start. With position 1 the
        // result is 0 and they stay as they were; the next step back stays at 0 and disables them.
        // Step 2 mirrors this at the end.
        if (position - 1 < 0) {
            schalten(false, true);
            return 0;
        }
        hinten(true);
        return position - 1;
    case 2:
        if (position + 1 > letzter) {
            schalten(true, false);
            return letzter;
        }
        vorne(true);
        return position + 1;
    default:
        // An unknown step leaves the buttons alone and only clamps the position: 9 of 5 records
        // becomes 4.
        return qBound(0, position, letzter);
    }
}

void SpalteSortieren(QAbstractItemView* liste, int spalte)
{
    QHeaderView* kopf = nullptr;
    if (auto* t = qobject_cast<QTreeView*>(liste))
        kopf = t->header();
    else if (auto* t = qobject_cast<QTableView*>(liste))
        kopf = t->horizontalHeader();
    if (!kopf || !liste->model())
        return;
    // The property is missing before the first call and reads as false, so sorting starts
    // ascending. It belongs to the list, not the column: after column 2 ascending, a call for
    // column 0 sorts descending.
    const bool aufsteigend = liste->property("tavSortierungAufsteigend").toBool();
    const Qt::SortOrder richtung = aufsteigend ? Qt::DescendingOrder : Qt::AscendingOrder;
    liste->setProperty("tavSortierungAufsteigend", !aufsteigend);
    kopf->setSortIndicator(spalte, richtung);
    kopf->setSortIndicatorShown(true);
    // The indicator alone only draws the arrow unless the view has sorting enabled, so the model
    // is sorted explicitly.
    liste->model()->sort(spalte, richtung);
}

void EingabenSperren(bool sperren, const QList<QWidget*>& felder)
{
    for (QWidget* feld : felder) {
        if (!feld)
            continue;
        feld->setEnabled(!sperren);
        // A read-only field keeps the locked look even when unlocked, as it still takes no input.
        hintergrundSetzen(feld, sperren || istLeserlich(feld) ? Hintergrund::Schaltflaeche : Hintergrund::Normal);
    }
}

QString WertOderVorgabe(const QVariant& wert, const QVariant& vorgabe, const QString& format)
{
    const bool leer = !wert.isValid() || wert.isNull() || wert.toString().isEmpty();
    // The default passes through the same formatting as the value, so a default of 0 with "0.00"
    // also gets two decimals.
    const QVariant& v = leer ? vorgabe : wert;
    if (format.isEmpty() || !v.isValid() || v.isNull())
        return v.toString();
    const QLocale locale = anzeigeLocale();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(format);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(format);
    default:
        break;
    }
    bool zahl = false;
    // Numeric text converts as well, so "12.5" from a text column is formatted like a number.
    const double d = v.toDouble(&zahl);
    if (zahl && (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#')))) {
        const qsizetype punkt = format.lastIndexOf(QLatin1Char('.'));
        // Counts what follows the last point: "0.00" has length 4 and its point at 1, which gives
        // 4 - 1 - 1 = 2 places; "0" has no point and gives 0. The format must therefore end with
        // its decimals. Separators come from the locale, not from the format.
        const int stellen = punkt < 0 ? 0 : int(format.size() - punkt - 1);
        return locale.toString(d, 'f', stellen);
    }
    return v.toString();
}

bool DatensatzVorhanden(
    const QString& tabelle, const QString& spalte, const QString& schluesselspalte, const QString& schluesselwert)
{
    if (tabelle.isEmpty() || spalte.isEmpty() || schluesselspalte.isEmpty() || schluesselwert.isEmpty()) {
        meldungMitTitel(QApplication::applicationName(),
            QStringLiteral("Die Abfrage wird u.U eine falsche Rückgabe liefern, da mindestens ein "
                           "Parameter ungültig war!"),
            Symbol::Fehler);
        return false;
    }
    const QSqlDatabase db = hauptverbindung();
    // Names cannot be bound as parameters and are put into the SQL text below, so they must first
    // match the schema.
    if (!tabelleVorhanden(db, tabelle) || !spalteVorhanden(db, tabelle, spalte)
        || !spalteVorhanden(db, tabelle, schluesselspalte))
        return false;
    QSqlQuery q(db);
    // The three-argument arg replaces all placeholders in one pass, so a percent sign inside a
    // name is not expanded again.
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(spalte, tabelle, schluesselspalte));
    q.addBindValue(schluesselwert);
    // A failed query gives false just like a missing record; callers cannot tell the two apart.
    return q.exec() && q.next();
}

bool PositionenNeuNummerieren(qint64 schluessel, const QString& schluesselspalte, const QString& tabelle)
{
    QSqlDatabase db = hauptverbindung();
    // Logs and returns false, so an error path can end with a single return.
    const auto melden = [](const DbFehler& f) {
        fehlerProtokollieren(f, QStringLiteral("Fehler beim nummerieren der PositionenNeuNummerieren"),
            QStringLiteral("PositionenNeuNummerieren"));
        return false;
    };
    if (!tabelleVorhanden(db, tabelle) || !spalteVorhanden(db, tabelle, schluesselspalte)
        || !spalteVorhanden(db, tabelle, QStringLiteral("Pos")))
        return melden({ Jet::AllgemeinerFehler,
            QStringLiteral("Unbekannte Tabelle oder Spalte: %1.%2").arg(tabelle, schluesselspalte) });

    // Das Logbuch wird erst nach dem Zurückrollen geschrieben: in der Transaktion ginge der
    // Eintrag mit ihr verloren.
    Transaktion t(db);
    if (!t.begonnen())
        return melden(t.fehler());
    int anzahl = 0;
    if (const DbFehler f
        = positionenNummerieren(db, { tabelle, schluesselspalte }, sitzung().FirmenID, schluessel, &anzahl);
        f.istFehler()) {
        // The rollback comes before melden so that the log entry is not written inside the
        // transaction and undone with it.
        t.rollback();
        return melden(f);
    }
    // No matching rows is not an error: nothing is committed or logged, yet the result is false.
    if (anzahl == 0)
        return false;
    if (!t.commit()) {
        // Fetched before the rollback, so that the error logged is the one from the commit.
        const DbFehler f = t.fehler();
        t.rollback();
        return melden(f);
    }
    return true;
}

QString Speicherordner()
{
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !dokumente.isEmpty() && QFileInfo(dokumente).isDir() ? dokumente : QDir::homePath();
}

QString Ordnerauswahl(QWidget* eltern, const QString& titel)
{
    const QString start = Speicherordner();
    const QString ordner = QFileDialog::getExistingDirectory(
        eltern, sitzung().Meldungstitel + QLatin1Char(' ') + titel, start, QFileDialog::ShowDirsOnly);
    // A cancelled dialog must be caught before QDir, because QDir with an empty path means the
    // current directory and would return that as if it had been chosen.
    return ordner.isEmpty() ? QString() : QDir(ordner).absolutePath() + QLatin1Char('/');
}

void Warten(double sekunden)
{
    QElapsedTimer uhr;
    uhr.start();
    // Rounds to whole milliseconds: 0.25 seconds gives 250. Zero or a negative time ends without a
    // pass through the loop.
    const qint64 ende = qint64(sekunden * 1000.0 + 0.5);
    // Event handlers run during the wait, so the user can trigger other actions or close windows;
    // the caller must not assume that everything is unchanged afterwards. Each pass handles events
    // for about 50 ms at most, which keeps the end time in view.
    while (uhr.elapsed() < ende)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}
