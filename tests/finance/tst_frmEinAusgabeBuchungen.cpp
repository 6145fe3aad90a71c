/*
 * Operates the booking window by object name, as a user would, and compares its state with the
 * table EinAusgabeBuchung. Tests that need existing bookings insert them before constructing the
 * window, because it shows a booking as soon as it opens. A function is chosen by its text in
 * cmbFunktion and run with cmdAusfuehren, and the caught message tells how it ended. One test
 * takes a booking from entry through posting to the archive; the others guard stored values
 * against saving without typing, wrong input and an unconfirmed deletion.
 */
#include "Bedienung.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmEinAusgabeBuchungen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

/// Das Fenster "Ein,-und Ausgabenbuchungen": erfassen, buchen, archivieren, und was es dann sperrt.
class tst_frmEinAusgabeBuchungen : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // Chooses a function by its visible text and runs it at once. A misspelt name makes findText
    // return -1, which clears the choice instead of failing here, so the fault shows up later in
    // the test. The tests look at messages and tables right after the call and do not wait for
    // anything.
    static void funktion(frmEinAusgabeBuchungen& f, const QString& name)
    {
        auto* liste = kind<QComboBox>(f, QStringLiteral("cmbFunktion"));
        liste->setCurrentIndex(liste->findText(name));
        kind<QPushButton>(f, QStringLiteral("cmdAusfuehren"))->click();
    }

private slots:
    // Yes is the default answer; loeschenNurNachJa replaces it for its first attempt.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void erfassenBuchenArchivieren()
    {
        Testumgebung u;
        const QDate heute = QDate::currentDate();
        frmEinAusgabeBuchungen f;
        auto* liste = kind<QComboBox>(f, QStringLiteral("cmbFunktion"));
        // The helper funktion() chooses and executes in one go, so it does not fit here: the
        // fields have to be filled between the two steps.
        liste->setCurrentIndex(liste->findText(QStringLiteral("Hinzufügen")));
        kind(f, QStringLiteral("txtAbweichend"))->setText(QStringLiteral("A1"));
        kind(f, QStringLiteral("txtDatum"))->setText(heute.toString(QStringLiteral("dd.MM.yyyy")));
        kind(f, QStringLiteral("txtName"))->setText(QStringLiteral("Kasse"));
        kind(f, QStringLiteral("txtBetrag"))->setText(QStringLiteral("12,50"));
        kind<QPlainTextEdit>(f, QStringLiteral("txtBuchungstext"))->setPlainText(QStringLiteral("Spende"));
        kind<QPushButton>(f, QStringLiteral("cmdAusfuehren"))->click();
        // Guards the next line, since last() must not be called on an empty list.
        QVERIFY(!m_meldungen.gezeigt.isEmpty());
        QCOMPARE(m_meldungen.gezeigt.last().text, QStringLiteral("Der Datensatz wurde erfolgreich gespeichert."));
        // The number is read from the counter instead of being assumed. After saving, the counter
        // has to hold exactly the number that the window shows for the new booking.
        const qint64 id = u.wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'Kontobewegung'")).toLongLong();
        QCOMPARE(f.gezeigteBuchung(), id);
        QCOMPARE(kind(f, QStringLiteral("txtBuchungID"))->text(), QString::number(id));
        auto* gebucht = kind<QCheckBox>(f, QStringLiteral("chkGebucht"));
        auto* archiv = kind<QCheckBox>(f, QStringLiteral("chkArchiv"));
        // The order is enforced by the boxes: a saved booking can be posted, but archiving stays
        // blocked until the posting has been saved.
        QVERIFY(gebucht->isEnabled());
        QVERIFY(!archiv->isEnabled());

        // Ticking the box stores nothing yet; the edit below does. Afterwards the box is locked,
        // so the posting cannot be undone here, and the archive box opens.
        gebucht->setChecked(true);
        funktion(f, QStringLiteral("Bearbeiten"));
        QCOMPARE(m_meldungen.gezeigt.last().text, QStringLiteral("Die Änderungen wurden erfolgreich gespeichert."));
        QVERIFY(!gebucht->isEnabled());
        QVERIFY(archiv->isEnabled());

        auto* reiter = kind<QTabWidget>(f, QStringLiteral("tabReiter"));
        reiter->setCurrentIndex(frmEinAusgabeBuchungen::Uebersicht);
        // Posting alone does not remove a booking from the overview. It stays as the one row and
        // carries an X in column 11.
        QCOMPARE(kind<QTreeView>(f, QStringLiteral("lvUebersicht"))->model()->rowCount(), 1);
        QCOMPARE(kind<QTreeView>(f, QStringLiteral("lvUebersicht"))->model()->index(0, 11).data().toString(), QStringLiteral("X"));

        reiter->setCurrentIndex(frmEinAusgabeBuchungen::Erfassen);
        // The second transition follows the same pattern of ticking and then saving. The window
        // then shows booking 0, meaning none.
        archiv->setChecked(true);
        funktion(f, QStringLiteral("Bearbeiten"));
        QCOMPARE(f.gezeigteBuchung(), 0); // nicht mehr in der Bearbeitung
        reiter->setCurrentIndex(frmEinAusgabeBuchungen::Uebersicht);
        // Archiving moves the booking between the lists: the overview drops from 1 row to 0, and
        // the archive holds 1.
        QCOMPARE(kind<QTreeView>(f, QStringLiteral("lvUebersicht"))->model()->rowCount(), 0);
        reiter->setCurrentIndex(frmEinAusgabeBuchungen::Archiv);
        auto* archivListe = kind<QTreeView>(f, QStringLiteral("lvArchiv"));
        QCOMPARE(archivListe->model()->rowCount(), 1);
        // Ein Doppelklick im Archiv öffnet nichts zum Ändern, sondern sagt, warum.
        m_meldungen.gezeigt.clear();
        // The signal is emitted directly, which spares the test from computing a mouse position.
        // The record was emptied just before, so the single message counted next stems from this
        // double click.
        emit archivListe->doubleClicked(archivListe->model()->index(0, 0));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY2(m_meldungen.gezeigt[0].text.contains(QStringLiteral("archiviert")), qPrintable(m_meldungen.gezeigt[0].text));
        // The cast gives both sides the type int, which QCOMPARE needs. An unchanged tab shows
        // that the double click did not jump to the entry page.
        QCOMPARE(reiter->currentIndex(), int(frmEinAusgabeBuchungen::Archiv));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM EinAusgabeBuchung WHERE ArchivJN = TRUE AND GebuchtJN = TRUE")).toInt(), 1);
    }

    /// Öffnen und ohne Tippen speichern lässt jeden gespeicherten Wert, wie er ist.
    void speichernOhneTippenAendertNichts_data()
    {
        // The column holds a word instead of a key, because the account IDs exist only after the
        // inserts in the test itself.
        QTest::addColumn<QString>("konto"); // offen, gesperrt oder keins
        QTest::addColumn<QString>("iban");
        QTest::addColumn<QString>("betrag");
        // If the window wrote back an amount rounded to two places, 12.3456 would become 12.35.
        // The row catches such a loss.
        QTest::newRow("Betrag mit vier Stellen") << QStringLiteral("offen") << QStringLiteral("DE02120300000000202051")
                                                << QStringLiteral("12.3456");
        QTest::newRow("ohne Konto") << QStringLiteral("keins") << QString() << QStringLiteral("7");
        // The blocked account must stay on the booking and must not be replaced by the open one.
        QTest::newRow("gesperrtes Konto") << QStringLiteral("gesperrt") << QStringLiteral("DE89370400440532013000")
                                          << QStringLiteral("7");
        // This IBAN differs from the one now stored for the open account. Saving must keep the
        // booking's own IBAN and not copy the account's.
        QTest::newRow("IBAN vom Tag der Erfassung") << QStringLiteral("offen") << QStringLiteral("DE12500105170648489890")
                                                    << QStringLiteral("7");
    }

    void speichernOhneTippenAendertNichts()
    {
        QFETCH(QString, konto);
        QFETCH(QString, iban);
        QFETCH(QString, betrag);
        Testumgebung u;
        u.sql(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenID, Bankname, IBAN, BIC, Kontoinhaber, SperreJN) "
                             "VALUES (1, 'Hausbank', 'DE02120300000000202051', 'BYLADEM1001', 'Verein', FALSE)"));
        // Has to be read before the second bank is inserted, as MAX(ID) would then give the
        // blocked account.
        const qint64 offen = u.wert(QStringLiteral("SELECT MAX(ID) FROM FirmenstammBanken")).toLongLong();
        u.sql(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenID, Bankname, IBAN, BIC, Kontoinhaber, SperreJN) "
                             "VALUES (1, 'Altbank', 'DE89370400440532013000', 'COBADEFFXXX', 'Verein', TRUE)"));
        const qint64 gesperrt = u.wert(QStringLiteral("SELECT MAX(ID) FROM FirmenstammBanken")).toLongLong();
        // The result goes into the SQL without quotes, so that both a number and the keyword NULL
        // work in the same place.
        const QString kontoWert = konto == QLatin1String("offen") ? QString::number(offen)
            : konto == QLatin1String("gesperrt")                   ? QString::number(gesperrt)
                                                                   : QStringLiteral("NULL");
        // Der geprüfte Eintrag ist der erste; der zweite steht auf dem offenen Konto, und von ihm
        // kommt man zurück: die Auswahl des Fensters stammt dann von ihm.
        u.sql(QStringLiteral("INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, FirmenkontoID, IBAN, DatumBuchung, Name1, "
                             "Betrag, Buchungstext, GebuchtJN, ArchivJN, Anwender) VALUES (1, 1, %1, %2, '2026-03-02', 'Kasse', "
                             "%3, 'geprüft', FALSE, FALSE, 'Tester')")
                  .arg(kontoWert, iban.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + iban + QLatin1Char('\''), betrag));
        // This booking has the higher number but the earlier date. The test relies on the window
        // opening on booking 1 and reaching this one through cmdNav2.
        u.sql(QStringLiteral("INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, FirmenkontoID, IBAN, DatumBuchung, Name1, "
                             "Betrag, Buchungstext, GebuchtJN, ArchivJN, Anwender) VALUES (2, 1, %1, 'DE02120300000000202051', "
                             "'2026-03-01', 'Kasse', 5, 'anderer', FALSE, FALSE, 'Tester')")
                  .arg(offen));
        // Condenses the three values at risk into one string. COALESCE is needed because joining
        // with NULL would make the whole string NULL. The amount is scaled to a whole number, so
        // 12.3456 becomes 123456 and a change in the fourth place is seen. The booking without an
        // account reads "-|-|70000".
        const QString stand = QStringLiteral(
            "SELECT COALESCE(CAST(FirmenkontoID AS VARCHAR(20)), '-') || '|' || COALESCE(IBAN, '-') || '|' || "
            "CAST(CAST(ROUND(Betrag * 10000) AS BIGINT) AS VARCHAR(20)) FROM EinAusgabeBuchung WHERE BuchungID = 1");
        const QString vorher = u.wert(stand).toString();

        frmEinAusgabeBuchungen f;
        QCOMPARE(f.gezeigteBuchung(), 1);
        // Ohne gewähltes Konto zeigt der Rahmen keine Bank, auch nicht gleich beim Öffnen.
        if (konto != QLatin1String("offen"))
            QCOMPARE(kind(f, QStringLiteral("txtBIC"))->text(), QString());
        kind<QPushButton>(f, QStringLiteral("cmdNav2"))->click();
        QCOMPARE(f.gezeigteBuchung(), 2);
        kind<QPushButton>(f, QStringLiteral("cmdNav1"))->click();
        QCOMPARE(f.gezeigteBuchung(), 1);
        // Repeated after the way back: a BIC left over from booking 2 would mean that its account
        // is still selected and could be saved to booking 1.
        if (konto != QLatin1String("offen"))
            QCOMPARE(kind(f, QStringLiteral("txtBIC"))->text(), QString());
        funktion(f, QStringLiteral("Bearbeiten"));
        // Proves that the save really ran. Without it, the equal values below could simply mean
        // that nothing was written.
        QCOMPARE(m_meldungen.gezeigt.last().text, QStringLiteral("Die Änderungen wurden erfolgreich gespeichert."));
        QCOMPARE(u.wert(stand).toString(), vorher);
    }

    /// Was getippt, aber keine Nummer, kein Datum oder kein Betrag ist, wird gemeldet und nicht still leer gespeichert.
    void falscheEingabeSpeichertNichts_data()
    {
        // Holds the object name of the input widget, not a column of the table.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("eingabe");
        // Starts with digits on purpose: it must not be accepted as member 12.
        QTest::newRow("Mitglieds-ID") << QStringLiteral("txtMitglied") << QStringLiteral("12a");
        // Has the right form but names no real day, as April ends on the 30th.
        QTest::newRow("Datum") << QStringLiteral("txtDatum") << QStringLiteral("31.04.2026");
        QTest::newRow("Betrag") << QStringLiteral("txtBetrag") << QStringLiteral("zwölf");
    }

    void falscheEingabeSpeichertNichts()
    {
        QFETCH(QString, feld);
        QFETCH(QString, eingabe);
        Testumgebung u;
        u.sql(QStringLiteral("INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, MitgliederID, DatumBuchung, Betrag, Buchungstext, "
                             "GebuchtJN, ArchivJN) VALUES (5, 1, 7, '2026-03-01', 10, 'alt', FALSE, FALSE)"));
        frmEinAusgabeBuchungen f;
        QCOMPARE(f.gezeigteBuchung(), 5);
        kind(f, feld)->setText(eingabe);
        funktion(f, QStringLiteral("Bearbeiten"));
        // The message has to quote the typed text, so the user can see which input was refused.
        QVERIFY2(m_meldungen.gezeigt.last().text.contains(eingabe), qPrintable(m_meldungen.gezeigt.last().text));
        // The three old values must still be there, and the empty change date shows that no update
        // took place, not even one that rewrote the same values.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM EinAusgabeBuchung WHERE MitgliederID = 7 AND Betrag = 10 AND "
                                       "DatumBuchung = '2026-03-01' AND DatumAenderung IS NULL")).toInt(), 1);
    }

    void loeschenNurNachJa()
    {
        Testumgebung u;
        u.sql(QStringLiteral("INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, DatumBuchung, Betrag, Buchungstext) "
                             "VALUES (5, 1, '2026-03-01', 10, 'alt')"));
        // Replaces the yes from init() before the deletion is tried.
        m_meldungen.einschalten(Antwort::Nein);
        frmEinAusgabeBuchungen f;
        QCOMPARE(f.gezeigteBuchung(), 5);
        funktion(f, QStringLiteral("Löschen"));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM EinAusgabeBuchung")).toInt(), 1);
        // The refused deletion left booking 5 on display, so the second attempt in the same window
        // needs no new selection.
        m_meldungen.einschalten(Antwort::Ja);
        funktion(f, QStringLiteral("Löschen"));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM EinAusgabeBuchung")).toInt(), 0);
        QCOMPARE(m_meldungen.gezeigt.last().text, QStringLiteral("Der Datensatz wurde erfolgreich gelöscht."));
        // With the last booking gone the window must fall back to 0 and not keep the deleted
        // number.
        QCOMPARE(f.gezeigteBuchung(), 0);
    }
};

QTEST_MAIN(tst_frmEinAusgabeBuchungen)
#include "tst_frmEinAusgabeBuchungen.moc"
