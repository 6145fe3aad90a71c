/*
 * Turns the rows of an item model into a file, either as separated text or as a workbook, and
 * reports the outcome as a string. Both text exports share one writer and differ in separator and
 * row filter, while the workbook export asks listenwert for typed values. Each route fills a
 * temporary file first and puts it in the target's place as its last step, so an early return
 * leaves an existing file as it was. Access rights are set on the temporary file before any
 * content goes in.
 */
#include "Listenexport.h"

#include "Csv.h"
#include "Dateirechte.h"
#include "Einstellungen.h"
#include "Listenwerte.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using Zeilenfilter = std::function<bool(const QAbstractItemModel&, int zeile)>;

bool alle(const QAbstractItemModel&, int) { return true; }

// The tick is read from column 0 through the model interface, so it also works through a sorting
// proxy. A list without checkboxes returns an invalid QVariant, which toInt() turns into 0
// (Qt::Unchecked); its rows are then all left out.
bool angehakt(const QAbstractItemModel& liste, int zeile)
{
    return liste.index(zeile, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

QString feld(QString wert, QChar trenner)
{
    // The pair CR LF has to go first: "a\r\nb" becomes "a b" with one space, whereas replacing the
    // single characters first would leave two.
    wert.replace(QLatin1String("\r\n"), QLatin1String(" "));
    wert.replace(QLatin1Char('\r'), QLatin1Char(' '));
    wert.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Dieselbe Regel für Anführungszeichen wie jede andere Datei des Programms.
    return csvFeld(wert, trenner);
}

QString textdateiSchreiben(
    const QAbstractItemModel& liste, const QString& datei, QChar trenner, const Zeilenfilter& nimmt)
{
    const int spalten = liste.columnCount();
    QString text;
    // Takes a function from column to text so that the header and the data rows go through the
    // same separator, quoting and line end rules. The separator is written before every column but
    // the first, so no line ends in one.
    const auto zeileAnhaengen = [&](const std::function<QString(int)>& wert) {
        for (int s = 0; s < spalten; ++s) {
            if (s > 0)
                text += trenner;
            text += feld(wert(s), trenner);
        }
        text += QLatin1String("\r\n");
    };
    // The header bypasses the filter, so an export without matching rows still contains the column
    // titles.
    zeileAnhaengen([&](int s) { return liste.headerData(s, Qt::Horizontal).toString(); });
    for (int z = 0; z < liste.rowCount(); ++z) {
        if (nimmt(liste, z))
            zeileAnhaengen([&](int s) { return liste.index(z, s).data(Qt::DisplayRole).toString(); });
    }

    // Opened once the text is complete. Until commit() the bytes sit in a temporary file, and
    // leaving the function without it discards them.
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    // QSaveFile gibt der neuen Datei die Rechte einer ersetzten oder die der umask.
    if (const QString fehler = Dateirechte::dateiSchuetzen(f, dateiGruppe()); !fehler.isEmpty()) {
        f.cancelWriting();
        return fehler;
    }
    f.write("\xEF\xBB\xBF");
    f.write(text.toUtf8());
    // The two writes above are not checked one by one: QSaveFile remembers a write error, and
    // commit() then fails and keeps the old file.
    if (!f.commit())
        return f.errorString();
    return {};
}

// --- Excel ---

using Mappe = std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)>;

void mappeVerwerfen(lxw_workbook* mappe)
{
    // Ohne workbook_close bliebe der Speicher der Mappe belegt; geschrieben wird dabei in
    // eine Datei, die anschließend entfernt wird.
    if (mappe)
        workbook_close(mappe);
}

// The formats belong to the workbook and are freed with it, so these pointers must not be used
// after workbook_close.
struct Formate {
    lxw_format* kopf;
    lxw_format* datum;
    lxw_format* zeitpunkt;
    lxw_format* geld;
};

// Milliseconds travel as a fraction of the seconds: 30 s and 250 ms give 30.25. A plain date gets
// midnight.
lxw_datetime excelDatum(const QDate& d, const QTime& t = QTime(0, 0))
{
    return { d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0 };
}

// Chooses the cell type from the type of the value. Invalid dates and empty texts leave the cell
// unwritten and count as success, so a gap in the list does not abort the export.
lxw_error zelleSchreiben(lxw_worksheet* blatt, lxw_row_t z, lxw_col_t s, const QVariant& wert, const Formate& f)
{
    switch (wert.typeId()) {
    case QMetaType::QDate:
        if (wert.toDate().isValid()) {
            lxw_datetime d = excelDatum(wert.toDate());
            return worksheet_write_datetime(blatt, z, s, &d, f.datum);
        }
        return LXW_NO_ERROR;
    case QMetaType::QDateTime:
        if (wert.toDateTime().isValid()) {
            const QDateTime zp = wert.toDateTime();
            lxw_datetime d = excelDatum(zp.date(), zp.time());
            return worksheet_write_datetime(blatt, z, s, &d, f.zeitpunkt);
        }
        return LXW_NO_ERROR;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return worksheet_write_number(blatt, z, s, wert.toDouble(), nullptr);
    default:
        break;
    }
    // Geld is a user-defined type whose id is assigned at run time, so it cannot be a case label
    // above and is compared here, before the text fallback would catch it.
    if (wert.metaType() == QMetaType::fromType<Geld>()) {
        // Excel rechnet in double; für die Zelle genügt das, die Summen des Programms bleiben exakt.
        const Geld betrag = wert.value<Geld>();
        // The cast makes this a floating-point division, so the fraction of the amount is kept.
        return worksheet_write_number(blatt, z, s, double(betrag.zehntausendstel()) / Geld::Faktor, f.geld);
    }
    const QString text = wert.toString();
    if (text.isEmpty())
        return LXW_NO_ERROR;
    return worksheet_write_string(blatt, z, s, text.toUtf8().constData(), nullptr);
}

QString excelFehler(lxw_error fehler) { return QString::fromUtf8(lxw_strerror(fehler)); }

} // namespace

QString ListeAlsTextSpeichern(const QAbstractItemModel& liste, const QString& datei)
{
    return textdateiSchreiben(liste, datei, QLatin1Char('\t'), alle);
}

QString ListeAlsCsvSpeichern(const QAbstractItemModel& liste, const QString& datei)
{
    return textdateiSchreiben(liste, datei, QLatin1Char(';'), angehakt);
}

QString ListeAlsExcelSpeichern(const QAbstractItemModel& liste, const QString& datei)
{
    const int spalten = liste.columnCount();
    // The extra 1 is the header row. A sheet holds 1,048,576 rows, so 1,048,575 list rows still
    // fit and one more is refused before any file is created.
    if (liste.rowCount() + 1 > int(LXW_ROW_MAX))
        return QStringLiteral("Die Liste hat mehr Zeilen, als ein Excel-Blatt fasst.");

    // Die Mappe entsteht unter einem Hilfsnamen im Zielordner und ersetzt die Datei erst, wenn
    // sie vollständig geschrieben ist.
    QTemporaryFile entwurf(QDir(QFileInfo(datei).absolutePath()).filePath(QStringLiteral("XXXXXX.xlsx.tmp")));
    if (!entwurf.open())
        return entwurf.errorString();
    if (const QString fehler = Dateirechte::dateiSchuetzen(entwurf, dateiGruppe()); !fehler.isEmpty())
        return fehler;
    // close() leaves the file and its name in place; from here on the workbook library writes to
    // it by path. On each early return the destructor of entwurf removes it.
    entwurf.close();
    const QByteArray entwurfspfad = QFile::encodeName(entwurf.fileName());

    // Must be declared after entwurf: locals are destroyed in reverse order, so on an error the
    // workbook is closed, which still writes the draft, before the draft is deleted.
    Mappe mappe(workbook_new(entwurfspfad.constData()), mappeVerwerfen);
    if (!mappe)
        return QStringLiteral("Die Arbeitsmappe konnte nicht angelegt werden.");
    lxw_worksheet* blatt = workbook_add_worksheet(mappe.get(), "Liste");
    Formate f {};
    f.kopf = workbook_add_format(mappe.get());
    format_set_bold(f.kopf);
    f.datum = workbook_add_format(mappe.get());
    format_set_num_format(f.datum, "dd.mm.yyyy");
    f.zeitpunkt = workbook_add_format(mappe.get());
    format_set_num_format(f.zeitpunkt, "dd.mm.yyyy hh:mm");
    f.geld = workbook_add_format(mappe.get());
    format_set_num_format(f.geld, "#,##0.00");

    QList<int> breiten(spalten, 8);
    // A width can grow but not shrink, and stops at 60. Starting from 8, a text of 4 characters
    // leaves 8, one of 20 gives 22 and one of 100 gives 60.
    const auto breiteMerken
        = [&](int s, const QString& text) { breiten[s] = qBound(breiten[s], int(text.size()) + 2, 60); };
    for (int s = 0; s < spalten; ++s) {
        const QString titel = liste.headerData(s, Qt::Horizontal).toString();
        breiteMerken(s, titel);
        if (const lxw_error e = worksheet_write_string(blatt, 0, lxw_col_t(s), titel.toUtf8().constData(), f.kopf))
            return excelFehler(e);
    }
    for (int z = 0; z < liste.rowCount(); ++z) {
        for (int s = 0; s < spalten; ++s) {
            const QModelIndex zelle = liste.index(z, s);
            // The width follows the displayed text, while the cell below receives the raw value.
            // Sheet row z + 1 makes room for the header in row 0.
            breiteMerken(s, zelle.data(Qt::DisplayRole).toString());
            if (const lxw_error e = zelleSchreiben(blatt, lxw_row_t(z + 1), lxw_col_t(s), listenwert(zelle), f))
                return excelFehler(e);
        }
    }
    for (int s = 0; s < spalten; ++s)
        worksheet_set_column(blatt, lxw_col_t(s), lxw_col_t(s), breiten.at(s), nullptr);
    // The cells reach the disk here, so write errors such as a full disk show up at this point.
    // release() is needed because workbook_close frees the workbook even when it fails; the smart
    // pointer would otherwise close it a second time.
    if (const lxw_error e = workbook_close(mappe.release()))
        return excelFehler(e);

    // rename() ersetzt eine vorhandene Datei in einem Schritt: misslingt es, bleibt die alte.
    if (std::rename(entwurfspfad.constData(), QFile::encodeName(datei).constData()) != 0)
        return QStringLiteral("Die Datei konnte nicht an ihren Platz geschrieben werden.");
    // The draft's old name is free again after the rename, so the destructor must no longer delete
    // whatever might bear it.
    entwurf.setAutoRemove(false);
    return {};
}
