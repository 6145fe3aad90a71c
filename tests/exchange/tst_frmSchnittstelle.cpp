/*
 * Drives the frmSchnittstelle window through its own widgets and checks three results: the names
 * in the list, the messages shown, and the bytes of the file or the rows of the table. Each of the
 * two tests builds its own Testumgebung and temporary folder, switches on the message catcher and
 * installs a replacement for the file dialog, and only then opens the window and clicks. Both
 * interceptors are set through static calls and outlast a test, so cleanup() resets them.
 */
#include "Bedienung.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmSchnittstelle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

/**
 * Das Fenster "Schnittstelle", bedient wie vom Anwender: filtern (der Wert gebunden, "like" mit
 * Stern), nur die angehakten Zeilen exportieren, eine kaputte Datei ablehnen, ohne etwas zu
 * speichern, und nach einem Import die neuen Zeilen zeigen.
 */
class tst_frmSchnittstelle : public QObject {
    Q_OBJECT

    static QTreeView* liste(const frmSchnittstelle& f) { return kind<QTreeView>(f, QStringLiteral("lvDaten")); }
    static QPushButton* knopf(const frmSchnittstelle& f, const char* name)
    {
        return kind<QPushButton>(f, QString::fromLatin1(name));
    }
    // The column is found by its header text, so its position in the model may change without
    // breaking the tests.
    static QStringList namen(const frmSchnittstelle& f)
    {
        // Die Spalte Name der Mitglieder, wie die Liste sie zeigt.
        const QAbstractItemModel* m = liste(f)->model();
        int spalte = -1;
        for (int s = 0; s < m->columnCount(); ++s)
            if (m->headerData(s, Qt::Horizontal).toString() == QLatin1String("Name"))
                spalte = s;
        QStringList ergebnis;
        for (int z = 0; z < m->rowCount(); ++z)
            ergebnis.append(m->index(z, spalte).data().toString());
        // Sorting makes the result independent of the row order in the list. Expected lists must
        // therefore be written in QString order, as in "Müller", "O'Brien", "Schmitz; Söhne".
        ergebnis.sort();
        return ergebnis;
    }
    // Only number and name vary. Both are bound, so "O'Brien" needs no escaping. A failing check
    // returns from this helper alone, and the calling test runs on.
    static void mitglied(const Testumgebung& u, int nummer, const QString& name)
    {
        QSqlQuery q(u.db());
        q.prepare(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Name, NaechsteFaelligkeit, "
                                 "DatumAnlage, Anwender) VALUES (1, ?, ?, '2026-02-01', '2025-12-24 10:11:12', 'A')"));
        q.addBindValue(nummer);
        q.addBindValue(name);
        QVERIFY2(q.exec(), qPrintable(abfrageFehler(q).text));
    }
    static QByteArray lesen(const QString& datei)
    {
        QFile f(datei);
        // A file that cannot be opened gives an empty array, so a missing export shows up as 0
        // line ends instead of 1 or 4.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // QtTest runs this after each test function, also after a failed one. The file dialog lambda
    // holds references to locals of the finished test, so it must be replaced before the next
    // window asks for a file.
    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        frmSchnittstelle::dateiauswahlAbfangen({});
    }

    void filternUndAngehakteExportieren()
    {
        Testumgebung u;
        QTemporaryDir ordner;
        mitglied(u, 1, QStringLiteral("Müller"));
        mitglied(u, 2, QStringLiteral("O'Brien"));
        mitglied(u, 3, QStringLiteral("Schmitz; Söhne"));
        Meldungsfaenger meldungen;
        meldungen.einschalten(Antwort::Ja);
        const QString datei = ordner.filePath(QStringLiteral("export.csv"));
        // A path is returned only for saving. A request to open a file would get an empty name.
        frmSchnittstelle::dateiauswahlAbfangen([&](bool speichern) { return speichern ? datei : QString(); });
        frmSchnittstelle fenster;
        fenster.show();
        QCOMPARE(
            kind<QComboBox>(fenster, QStringLiteral("cmbDatenauswahl"))->currentText(), QStringLiteral("Mitglieder"));
        QCOMPARE(namen(fenster),
            (QStringList { QStringLiteral("Müller"), QStringLiteral("O'Brien"), QStringLiteral("Schmitz; Söhne") }));

        kind<QCheckBox>(fenster, QStringLiteral("chkFilter"))->setChecked(true);
        kind<QComboBox>(fenster, QStringLiteral("cmbSpalten"))->setCurrentText(QStringLiteral("Name"));
        kind<QComboBox>(fenster, QStringLiteral("cmbOperanten"))->setCurrentText(QStringLiteral("like"));
        // This check must come first, because constLast() needs at least one entry.
        QVERIFY(!meldungen.gezeigt.isEmpty());
        QCOMPARE(meldungen.gezeigt.constLast().titel, QStringLiteral("Wichtiger Hinweis"));
        // The star stands for any text and case is ignored, so "*üLL*" finds "Müller" and neither
        // of the other two names.
        kind(fenster, QStringLiteral("txtWert"))->setText(QStringLiteral("*üLL*"));
        knopf(fenster, "cmdFilter")->click();
        QCOMPARE(namen(fenster), QStringList { QStringLiteral("Müller") });
        // Ein Wert, der die Anweisung aufbräche, ist nur ein Wert.
        kind<QComboBox>(fenster, QStringLiteral("cmbOperanten"))->setCurrentText(QStringLiteral("="));
        // Pasted into the statement, this would read Name = 'x' OR '1'='1' and show all three
        // members. As a bound value it equals no name.
        kind(fenster, QStringLiteral("txtWert"))->setText(QStringLiteral("x' OR '1'='1"));
        knopf(fenster, "cmdFilter")->click();
        QCOMPARE(namen(fenster), QStringList());
        kind(fenster, QStringLiteral("txtWert"))->setText(QStringLiteral("O'Brien"));
        knopf(fenster, "cmdFilter")->click();
        QCOMPARE(namen(fenster), QStringList { QStringLiteral("O'Brien") });
        // Removing the tick is enough to show all rows again; cmdFilter is not clicked here.
        kind<QCheckBox>(fenster, QStringLiteral("chkFilter"))->setChecked(false);
        QCOMPARE(namen(fenster).size(), 3);

        // Ohne Haken nur die Kopfzeile, mit "Alle auswählen" alle Zeilen.
        meldungen.gezeigt.clear();
        knopf(fenster, "cmdExport")->click();
        QCOMPARE(lesen(datei).count("\r\n"), 1);
        QCOMPARE(meldungen.gezeigt.constFirst().text, QStringLiteral("Mitglieder exportieren?"));
        QVERIFY(meldungen.gezeigt.constLast().text.contains(QStringLiteral("erfolgreich")));
        kind<QCheckBox>(fenster, QStringLiteral("chkAlle"))->setChecked(true);
        knopf(fenster, "cmdExport")->click();
        const QByteArray inhalt = lesen(datei);
        // Header plus three members make four line ends. The second export replaces the file;
        // appending to it would give five.
        QCOMPARE(inhalt.count("\r\n"), 4);
        QVERIFY(inhalt.contains("\"Schmitz; Söhne\""));
    }

    void importLehntKaputteDateiAbUndZeigtNeue()
    {
        Testumgebung u;
        QTemporaryDir ordner;
        Meldungsfaenger meldungen;
        meldungen.einschalten(Antwort::Ja);
        const QString datei = ordner.filePath(QStringLiteral("import.csv"));
        frmSchnittstelle::dateiauswahlAbfangen([&](bool speichern) { return speichern ? QString() : datei; });
        frmSchnittstelle fenster;
        fenster.show();
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("FirmenID;MitgliederID;Name;NaechsteFaelligkeit;DatumAnlage;Anwender\r\n"
                "1;1;Erster;01.02.2026;01.01.2026;A\r\n"
                "1;2;Zweiter;30.02.2026;01.01.2026;A\r\n");
        // Closing flushes the buffered text, so the import reads the complete file.
        f.close();
        knopf(fenster, "cmdImport")->click();
        QCOMPARE(meldungen.gezeigt.constFirst().text, QStringLiteral("Mitglieder importieren?"));
        QCOMPARE(meldungen.gezeigt.constLast().symbol, Symbol::Fehler);
        QVERIFY2(meldungen.gezeigt.constLast().text.contains(QStringLiteral("Zeile 3: Spalte NaechsteFaelligkeit")),
            qPrintable(meldungen.gezeigt.constLast().text));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).toInt(), 0);
        QCOMPARE(namen(fenster), QStringList());

        // WriteOnly truncates, so the corrected text replaces the rejected one under the same
        // path.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("FirmenID;MitgliederID;Name;NaechsteFaelligkeit;DatumAnlage;Anwender\r\n"
                "1;1;Erster;01.02.2026;01.01.2026;A\r\n"
                "1;2;Zweiter;28.02.2026;01.01.2026;A\r\n");
        f.close();
        meldungen.gezeigt.clear();
        knopf(fenster, "cmdImport")->click();
        QVERIFY(meldungen.gezeigt.constLast().text.contains(QStringLiteral("erfolgreich")));
        QCOMPARE(namen(fenster), (QStringList { QStringLiteral("Erster"), QStringLiteral("Zweiter") }));
        // Noch einmal: beide Schlüssel gibt es schon.
        meldungen.gezeigt.clear();
        knopf(fenster, "cmdImport")->click();
        QVERIFY(meldungen.gezeigt.constLast().text.contains(QStringLiteral("Anzahl der nicht importieren Daten: 2")));
    }
};

// The test needs widgets, hence QTEST_MAIN with its application object. The class is declared in a
// .cpp file, so the moc output has to be included below it.
QTEST_MAIN(tst_frmSchnittstelle)
#include "tst_frmSchnittstelle.moc"
