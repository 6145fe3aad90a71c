/*
 * Checks the payment lines and correspondence notes of a member, first through their free
 * functions and then through the note list of KorrespondenzRahmen. The free helpers at the top
 * build a valid payment line, turn stored rows into "Pos:Text" strings and read a column from a
 * view, so one comparison covers number, order and content. The test functions that touch the
 * database create their own Testumgebung and then write, change and read back rows. State outside
 * a single test is the session's FirmenID, the answer given by m_meldungen and the hook for the
 * export file; init() and cleanup() set the last two around every data row.
 */
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Korrespondenz.h"
#include "KorrespondenzRahmen.h"
#include "Listenbefehle.h"
#include "Meldungsfaenger.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "Zahlungszeilen.h"

#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Builds a line that zahlungszeileHinzufuegen() accepts. Tests for refused input change one field
// of it, so a refusal can only come from that field. Kontoinhaber stays unset, which the test
// without a holder depends on.
Zahlungszeile zeile(qint64 firma, qint64 mitglied, const QString& zweck)
{
    Zahlungszeile z;
    z.FirmenID = firma;
    z.MitgliederID = mitglied;
    // The result is dereferenced unchecked, so the literal must be a readable amount in German
    // notation with a decimal comma.
    z.Beitrag = *Geld::ausText(QStringLiteral("12,50"));
    z.NaechsteFaelligkeit = QDate(2024, 3, 1);
    z.SepaType = QStringLiteral("FRST");
    z.Verwendungszweck = zweck;
    z.EinzugsID = 1;
    z.Intervall = QStringLiteral("1");
    return z;
}

// Joins position and text, for example "2:c". A gap in the numbering, a wrong order or a wrong row
// therefore all show up in the same QCOMPARE.
QStringList zwecke(qint64 firma, qint64 mitglied)
{
    QStringList ergebnis;
    for (const Zahlungszeile& z : zahlungszeilenLesen(firma, mitglied))
        ergebnis.append(QStringLiteral("%1:%2").arg(z.Pos).arg(z.Verwendungszweck));
    return ergebnis;
}

// The counterpart of zwecke() for notes, with Beschreibung after the position.
QStringList notizen(qint64 firma, qint64 mitglied)
{
    QStringList ergebnis;
    for (const Notiz& n : notizenLesen(firma, mitglied))
        ergebnis.append(QStringLiteral("%1:%2").arg(n.Pos).arg(n.Beschreibung));
    return ergebnis;
}

/// Eine Notiz, die an einem früheren Tag angelegt wurde.
void notizEintragen(const Testumgebung& u, qint64 mitglied, int pos, const QDateTime& angelegt)
{
    // Writes the row directly because notizHinzufuegen() has no parameter for the creation date.
    // FirmenID is fixed at 1 and Anwender at 'Alt', and the expected export lines rely on both.
    QSqlQuery q(u.db());
    q.prepare(QStringLiteral("INSERT INTO MitgliederKorrespondenz (FirmenID, MitgliederID, Pos, Wichtigkeit, "
                             "Beschreibung, ErledigtJN, Anwender, DatumAnlage) VALUES (1, ?, ?, 'Normal', ?, FALSE, "
                             "'Alt', ?)"));
    q.addBindValue(mitglied);
    q.addBindValue(pos);
    q.addBindValue(QStringLiteral("Notiz %1").arg(pos));
    q.addBindValue(angelegt);
    // QVERIFY2 returns only from this helper. On a failed insert the test is marked as failed, but
    // the calling loop goes on.
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

/// Die angezeigten Texte einer Spalte in der Reihenfolge der Ansicht.
QStringList spalte(const QTreeView* liste, int s)
{
    // Reads through the view's own model, so the texts come in sorted order. Row z here need not
    // be row z of the stored notes.
    QStringList texte;
    for (int z = 0; z < liste->model()->rowCount(); ++z)
        texte << liste->model()->index(z, s).data().toString();
    return texte;
}

QString angelegtAlsText(int pos)
{
    // The first arg() fills both places of %1 with two digits, the second fills %2. Position 3
    // gives "03.03.2027 09:30" and position 10 gives "10.10.2020 09:30".
    return QStringLiteral("%1.%1.%2 09:30").arg(pos, 2, 10, QLatin1Char('0')).arg(2030 - pos);
}

} // namespace

class tst_ZahlungenKorrespondenz : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so a test that switched the answer to
    // Nein does not affect the next one.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        // The export test installs a lambda that holds a reference to a local variable. The hook
        // must be cleared here, where it also happens after a failed check, or a later export
        // would call it with a dead reference.
        exportdateiAbfangen({});
    }
    void zahlungszeilenNummerierung_data();
    void zahlungszeilenNummerierung();
    void zahlungszeileOhneInhaberUndOhneDatum();
    void zahlungszeileUnzulaessig_data();
    void zahlungszeileUnzulaessig();
    void verwendungszweckFuerSepa();
    void lastschriften();
    void notizenNummerierungUndMandant();
    void notizErledigenZweimal();

    // Die Notizliste des Korrespondenzrahmens
    void notizlisteHinzufuegenWaehlenLoeschen();
    void notizlisteSortiertUndExportiertNachWert_data();
    void notizlisteSortiertUndExportiertNachWert();
    void notizlisteEinesAnderenMandanten();

private:
    // Answers message boxes in place of a user. Tests set its antwort just before the click or
    // export whose question they want answered.
    Meldungsfaenger m_meldungen;
};

void tst_ZahlungenKorrespondenz::zahlungszeilenNummerierung_data()
{
    QTest::addColumn<qint64>("mitglied");
    QTest::newRow("klein") << qint64(12);
    // 70000 does not fit into a signed 16-bit number. Cut down to 16 bits it would become 4464,
    // and the rows would be filed under another member.
    QTest::newRow("über 32767") << qint64(70000);
}

void tst_ZahlungenKorrespondenz::zahlungszeilenNummerierung()
{
    QFETCH(qint64, mitglied);
    Testumgebung u;
    int pos = 0;
    // The optional second argument receives the assigned position. Numbering starts at 1 for each
    // pair of firm and member.
    QVERIFY(!zahlungszeileHinzufuegen(zeile(2, mitglied, QStringLiteral("a")), &pos).istFehler());
    QCOMPARE(pos, 1);
    QVERIFY(!zahlungszeileHinzufuegen(zeile(2, mitglied, QStringLiteral("b"))).istFehler());
    QVERIFY(!zahlungszeileHinzufuegen(zeile(2, mitglied, QStringLiteral("c"))).istFehler());
    // Ein anderer Mandant mit derselben Nummer bleibt unberührt, auch wenn die Sitzung auf ihm steht.
    QVERIFY(!zahlungszeileHinzufuegen(zeile(1, mitglied, QStringLiteral("x"))).istFehler());
    QVERIFY(!zahlungszeileHinzufuegen(zeile(1, mitglied, QStringLiteral("y"))).istFehler());
    sitzung().FirmenID = 1;

    // Removing position 2 must close the gap, so "c" moves from 3 to 2. The firm comes from the
    // argument, although the session now stands at firm 1.
    QVERIFY(!zahlungszeileLoeschen(2, mitglied, 2).istFehler());
    QCOMPARE(zwecke(2, mitglied), (QStringList { QStringLiteral("1:a"), QStringLiteral("2:c") }));
    QCOMPARE(zwecke(1, mitglied), (QStringList { QStringLiteral("1:x"), QStringLiteral("2:y") }));
    // Deleting the first line moves "c" a second time, from 2 to 1, so renumbering also works from
    // the front.
    QVERIFY(!zahlungszeileLoeschen(2, mitglied, 1).istFehler());
    QCOMPARE(zwecke(2, mitglied), (QStringList { QStringLiteral("1:c") }));
}

void tst_ZahlungenKorrespondenz::zahlungszeileOhneInhaberUndOhneDatum()
{
    Testumgebung u;
    QVERIFY(!zahlungszeileHinzufuegen(zeile(1, 40000, QStringLiteral("a"))).istFehler());
    const auto zeilen = zahlungszeilenLesen(1, 40000);
    QCOMPARE(zeilen.size(), 1);
    // The line names no holder and this test stores no member 40000, so reading falls back to the
    // member number as text.
    QCOMPARE(zeilen.first().Kontoinhaber, QStringLiteral("40000"));
    QCOMPARE(zeilen.first().Einzugsbezeichnung, QStringLiteral("monatlich"));
    QCOMPARE(zeilen.first().Beitrag, *Geld::ausText(QStringLiteral("12,50")));
    // The query has no WHERE clause and is only unambiguous while the table holds this single row.
    // It must stay ahead of any further successful insert.
    QCOMPARE(u.wert(QStringLiteral("SELECT Anwender FROM MitgliederZahlungslauf")).toString(),
        QStringLiteral("Administrator"));

    Zahlungszeile ohneDatum = zeile(1, 40000, QStringLiteral("b"));
    // An invalid QDate is refused with an error number instead of being stored as an empty date,
    // and the count below shows that nothing was added.
    ohneDatum.NaechsteFaelligkeit = QDate();
    QCOMPARE(zahlungszeileHinzufuegen(ohneDatum).nummer, Jet::Datentypkonflikt);
    QCOMPARE(zahlungszeilenLesen(1, 40000).size(), 1);
    QCOMPARE(sepaTypText(QStringLiteral("OOFF")), QStringLiteral("Einmal-Lastschrift"));
    // An unknown type code yields an empty text, not the code itself.
    QCOMPARE(sepaTypText(QStringLiteral("XXXX")), QString());
}

void tst_ZahlungenKorrespondenz::zahlungszeileUnzulaessig_data()
{
    // Each row breaks exactly one rule: the amount must not be negative, and the interval must be
    // neither 0 nor empty.
    QTest::addColumn<QString>("beitrag");
    QTest::addColumn<QString>("intervall");
    QTest::newRow("negativer Beitrag") << QStringLiteral("-12,50") << QStringLiteral("1");
    QTest::newRow("Intervall 0") << QStringLiteral("12,50") << QStringLiteral("0");
    QTest::newRow("ohne Intervall") << QStringLiteral("12,50") << QString();
}

void tst_ZahlungenKorrespondenz::zahlungszeileUnzulaessig()
{
    QFETCH(QString, beitrag);
    QFETCH(QString, intervall);
    Testumgebung u;
    Zahlungszeile z = zeile(1, 40000, QStringLiteral("a"));
    // "-12,50" is still a readable amount, so the conversion succeeds and the refusal has to come
    // from zahlungszeileHinzufuegen().
    z.Beitrag = *Geld::ausText(beitrag);
    z.Intervall = intervall;
    QCOMPARE(zahlungszeileHinzufuegen(z).nummer, Jet::Datentypkonflikt);
    QVERIFY(zahlungszeilenLesen(1, 40000).isEmpty());
}

void tst_ZahlungenKorrespondenz::verwendungszweckFuerSepa()
{
    Testumgebung u;
    // The line break counts as two characters here and must become one space. "Beitrag 2024 " has
    // 13 characters, so with 150 x the text is 163 long and is cut to 140, the SEPA limit for
    // remittance text, which leaves 127 x.
    const QString zweck = QStringLiteral("Beitrag\r\n2024 ") + QString(150, QLatin1Char('x'));
    QVERIFY(!zahlungszeileHinzufuegen(zeile(1, 40000, zweck)).istFehler());
    const QString gespeichert = zahlungszeilenLesen(1, 40000).first().Verwendungszweck;
    QCOMPARE(gespeichert.size(), 140);
    QVERIFY(gespeichert.startsWith(QStringLiteral("Beitrag 2024 x")));
}

void tst_ZahlungenKorrespondenz::lastschriften()
{
    Testumgebung u;
    // Of the four positions in this test only runs 5 and 6 may be returned. Run 7 belongs to firm
    // 2, and run 8 has Art 'G'. Rows that leave Art out count as direct debits.
    u.sql(
        QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Betrag, AusfuehrungDatum, "
                       "RueckbuchungJN, RueckbuchungsBetrag, ProvAktuell, TeamProvAktuell) "
                       "VALUES (5, 0, 1, 40000, '12.5', '2024-03-01', TRUE, '15.5', 0, 2)"));
    u.sql(
        QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                       "VALUES (6, 0, 1, 40000, '12.5', '2024-04-01')"));
    u.sql(
        QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                       "VALUES (7, 0, 2, 40000, '99', '2024-04-01')"));
    // Eine Auszahlung an das Mitglied (Überweisung aus der Buchungsliste) ist keine Lastschrift.
    u.sql(QStringLiteral(
        "INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Art, Betrag, AusfuehrungDatum) "
        "VALUES (8, 1, 1, 40000, 'G', '50', '2024-05-01')"));
    DbFehler f;
    const auto liste = lastschriftenLesen(1, 1, 40000, &f);
    // Checked before the size, so that a failing query shows its own message instead of a puzzling
    // wrong count.
    QVERIFY2(!f.istFehler(), qPrintable(f.text));
    QCOMPARE(liste.size(), 2);
    // The newer debit comes first: run 6 of April stands before run 5 of March, although it was
    // inserted later.
    QCOMPARE(liste.at(0).SepaIndex, 6);
    QVERIFY(!liste.at(0).RueckbuchungJN);
    QVERIFY(liste.at(1).RueckbuchungJN);
    // Amounts are stored with a decimal point. '15.5' must read back as the same value as "15,50".
    QCOMPARE(liste.at(1).RueckbuchungsBetrag, *Geld::ausText(QStringLiteral("15,50")));
    QCOMPARE(liste.at(1).TeamProvAktuell, *Geld::ausText(QStringLiteral("2")));
}

void tst_ZahlungenKorrespondenz::notizenNummerierungUndMandant()
{
    Testumgebung u;
    // Das Fenster zeigt Mandant 2, die Sitzung steht auf Mandant 1.
    sitzung().FirmenID = 1;
    int pos = 0;
    // There is no firm argument here: a new note goes to the firm of the session. That is why firm
    // 2 stays empty below and firm 1 has three notes.
    QVERIFY(!notizHinzufuegen(70000, QStringLiteral("Hoch"), QStringLiteral("eins"), false, &pos).istFehler());
    QCOMPARE(pos, 1);
    QVERIFY(!notizHinzufuegen(70000, QStringLiteral("Normal"), QStringLiteral("zwei"), false).istFehler());
    QVERIFY(!notizHinzufuegen(70000, QStringLiteral("Niedrig"), QStringLiteral("drei"), true).istFehler());
    QVERIFY(notizenLesen(2, 70000).isEmpty());
    QCOMPARE(notizen(1, 70000).size(), 3);

    QVERIFY(!notizLoeschen(1, 70000, 2).istFehler());
    QCOMPARE(notizen(1, 70000), (QStringList { QStringLiteral("1:eins"), QStringLiteral("2:drei") }));
    // Renumbering moves the whole row. "drei" was added as done and keeps that mark when it moves
    // from position 3 to 2.
    QVERIFY(notizenLesen(1, 70000).at(1).ErledigtJN);
}

void tst_ZahlungenKorrespondenz::notizErledigenZweimal()
{
    Testumgebung u;
    // The session is not set in this test, so the note lands at firm 1 only because the session of
    // a new Testumgebung starts there.
    QVERIFY(!notizHinzufuegen(5, QStringLiteral("Normal"), QStringLiteral("eins"), false).istFehler());
    QVERIFY(!notizErledigen(1, 5, 1).istFehler());
    QVERIFY(notizenLesen(1, 5).first().ErledigtJN);
    // Pushes the change date far back. Otherwise the first call would already have left today's
    // date, and the check below could not tell whether the second call writes it too.
    u.sql(QStringLiteral("UPDATE MitgliederKorrespondenz SET DatumAenderung = '2000-01-01T00:00:00'"));
    // The same call toggles the mark: the first sets it, the second takes it back.
    QVERIFY(!notizErledigen(1, 5, 1).istFehler());
    QVERIFY(!notizenLesen(1, 5).first().ErledigtJN);
    QVERIFY(u.wert(QStringLiteral("SELECT DatumAenderung FROM MitgliederKorrespondenz")).toDateTime().date()
        == QDate::currentDate());
    // No note has position 9. That is reported as an error instead of passing silently as an
    // update of zero rows.
    QCOMPARE(notizErledigen(1, 5, 9).nummer, Jet::KeinAktuellerDatensatz);
}

void tst_ZahlungenKorrespondenz::notizlisteHinzufuegenWaehlenLoeschen()
{
    Testumgebung u;
    KorrespondenzRahmen r;
    // The commands that change notes need an unlocked frame; the tests that click them unlock it
    // before showing a member.
    r.setGesperrt(false);
    r.anzeigen(1, 70100);
    auto* text = kind<QPlainTextEdit>(r, QStringLiteral("txtKorrespondenz"));
    auto* liste = kind<QTreeView>(r, QStringLiteral("lvKorrespondenz"));
    auto* loeschen = kind<QPushButton>(r, QStringLiteral("cmdKorrespondenzLoeschen"));
    auto* erledigen = kind<QPushButton>(r, QStringLiteral("cmdErledigen"));
    // An empty list offers no export menu. The same call must find one after the three notes are
    // added.
    QCOMPARE(exportmenue(liste, liste), nullptr);

    for (const auto& [beschreibung, wichtigkeit] : { std::pair { QStringLiteral("Anruf"), QStringLiteral("Normal") },
             std::pair { QStringLiteral("Brief"), QStringLiteral("Hoch") },
             std::pair { QStringLiteral("Mail"), QStringLiteral("Niedrig") } }) {
        text->setPlainText(beschreibung);
        QVERIFY(kind<Auswahlliste>(r, QStringLiteral("cmbWichtigkeit"))->setWert(wichtigkeit));
        kind<QPushButton>(r, QStringLiteral("cmdKorrespondenzHinzufuegen"))->click();
        // The input is emptied after a successful add, so the next note does not start with the
        // old text.
        QVERIFY(text->toPlainText().isEmpty());
    }
    QCOMPARE(spalte(liste, 0), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
    QCOMPARE(
        spalte(liste, 1), (QStringList { QStringLiteral("Anruf"), QStringLiteral("Brief"), QStringLiteral("Mail") }));
    QCOMPARE(spalte(liste, 2),
        (QStringList { QStringLiteral("Normal"), QStringLiteral("Hoch"), QStringLiteral("Niedrig") }));
    QCOMPARE(spalte(liste, 5), QStringList(3, sitzung().Anwender));
    // Only the note with "Hoch" is bold, seen here in the date column of row 1. Row 0 has "Normal"
    // and is not.
    QVERIFY(liste->model()->index(1, 4).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!liste->model()->index(0, 4).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!loeschen->isEnabled());
    QVERIFY(exportmenue(liste, liste));

    // Absteigend nach Beschreibung: die Zeilen der Ansicht sind nicht mehr die des Modells.
    liste->header()->sectionClicked(1);
    // The first click on a header sorts ascending, the second click on the same header descending.
    liste->header()->sectionClicked(1);
    QCOMPARE(
        spalte(liste, 1), (QStringList { QStringLiteral("Mail"), QStringLiteral("Brief"), QStringLiteral("Anruf") }));

    // The current cell may be in any column; its row decides which note is loaded into the text
    // field.
    liste->setCurrentIndex(liste->model()->index(1, 2));
    QCOMPARE(text->toPlainText(), QStringLiteral("Brief"));
    QVERIFY(loeschen->isEnabled());
    QCOMPARE(erledigen->text(), QStringLiteral("Erledigt"));
    erledigen->click();
    QCOMPARE(spalte(liste, 3), (QStringList { QString(), QStringLiteral("X"), QString() }));
    QVERIFY(notizenLesen(1, 70100).at(1).ErledigtJN);
    // The button names the action for the selected note. After marking it done, the same note must
    // offer the way back.
    liste->setCurrentIndex(liste->model()->index(1, 0));
    QCOMPARE(erledigen->text(), QStringLiteral("Nicht erledigt"));

    // Gelöscht wird die gewählte Notiz ("Anruf", Position 1), danach rücken die übrigen auf.
    liste->setCurrentIndex(liste->model()->index(2, 0));
    QCOMPARE(text->toPlainText(), QStringLiteral("Anruf"));
    // With the answer Nein the click must leave all three notes in place. The selection stays, so
    // the second click below hits the same note.
    m_meldungen.antwort = Antwort::Nein;
    loeschen->click();
    QCOMPARE(notizen(1, 70100).size(), 3);
    m_meldungen.antwort = Antwort::Ja;
    loeschen->click();
    QCOMPARE(notizen(1, 70100), (QStringList { QStringLiteral("1:Brief"), QStringLiteral("2:Mail") }));
    // The list keeps its descending order after the reload, so the renumbered notes appear as 2
    // and 1. Nothing is selected any more, which disables the delete button.
    QCOMPARE(spalte(liste, 1), (QStringList { QStringLiteral("Mail"), QStringLiteral("Brief") }));
    QCOMPARE(spalte(liste, 0), (QStringList { QStringLiteral("2"), QStringLiteral("1") }));
    QVERIFY(!loeschen->isEnabled());
}

void tst_ZahlungenKorrespondenz::notizlisteSortiertUndExportiertNachWert_data()
{
    // Position p ist am p.p.(2030 - p) angelegt: als Text stünden "10" vor "2" und der
    // 01.01.2029 vor dem 02.02.2028.
    QTest::addColumn<int>("sortierspalte");
    // One click means ascending, two mean descending.
    QTest::addColumn<int>("klicks");
    QTest::addColumn<QList<int>>("positionen");
    QTest::newRow("Pos aufsteigend") << 0 << 1 << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    QTest::newRow("Pos absteigend") << 0 << 2 << QList<int> { 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 };
    // The highest position has the oldest date: 10 was created on 10.10.2020 and 1 on 01.01.2029.
    // Ascending by date is therefore descending by position.
    QTest::newRow("Datum aufsteigend") << 4 << 1 << QList<int> { 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 };
    QTest::newRow("Datum absteigend") << 4 << 2 << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
}

void tst_ZahlungenKorrespondenz::notizlisteSortiertUndExportiertNachWert()
{
    QFETCH(int, sortierspalte);
    QFETCH(int, klicks);
    QFETCH(QList<int>, positionen);
    Testumgebung u;
    for (int pos = 1; pos <= 10; ++pos)
        notizEintragen(u, 70200, pos, QDateTime(QDate(2030 - pos, pos, pos), QTime(9, 30)));
    KorrespondenzRahmen r;
    // The frame is not unlocked here; sorting and export work all the same.
    r.anzeigen(1, 70200);
    auto* liste = kind<QTreeView>(r, QStringLiteral("lvKorrespondenz"));
    for (int k = 0; k < klicks; ++k)
        liste->header()->sectionClicked(sortierspalte);

    // Expected file content, tab-separated with a header line. Note 2 gives "2", "Notiz 2",
    // "Normal", an empty field for Erledigt, "02.02.2028 09:30" and "Alt".
    QStringList erwartet { QStringLiteral("Pos\tBeschreibung\tWichtig\tErledigt\tDatum\tAnwender") };
    for (const int pos : positionen)
        erwartet << QStringLiteral("%1\tNotiz %1\tNormal\t\t%2\tAlt").arg(pos).arg(angelegtAlsText(pos));
    QStringList nummern;
    for (const int pos : positionen)
        nummern << QString::number(pos);
    // Checks the view before the export, so a failure shows whether the sorting or the writing is
    // wrong.
    QCOMPARE(spalte(liste, 0), nummern);

    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("notizen.txt"));
    // Supplies the target path in place of a file dialog. The lambda refers to the local datei, so
    // it may only be called while this test runs.
    exportdateiAbfangen([&](const QString&) { return datei; });
    m_meldungen.antwort = Antwort::Nein; // die erstellte Datei nicht öffnen
    TextExport(liste);
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    // The file begins with the three bytes of the UTF-8 byte order mark, which mid(3) skips before
    // decoding.
    QVERIFY(inhalt.startsWith("\xEF\xBB\xBF"));
    QStringList zeilen = QString::fromUtf8(inhalt.mid(3)).split(QStringLiteral("\r\n"));
    // Every line ends with CR LF, including the last one, so splitting leaves one empty element at
    // the end. It is checked and removed before the comparison.
    QCOMPARE(zeilen.takeLast(), QString());
    QCOMPARE(zeilen, erwartet);
}

/// Das Fenster zeigt die Notizen eines anderen Mandanten als des angemeldeten: die Befehle treffen dessen Notiz.
void tst_ZahlungenKorrespondenz::notizlisteEinesAnderenMandanten()
{
    Testumgebung u;
    sitzung().FirmenID = 1;
    // Both firms get the same member number and position. Only the firm tells the two notes apart,
    // so a command that used the session's firm would change the wrong row.
    for (const int firma : { 1, 2 })
        u.sql(QStringLiteral("INSERT INTO MitgliederKorrespondenz (FirmenID, MitgliederID, Pos, Wichtigkeit, "
                             "Beschreibung, ErledigtJN, Anwender) VALUES (%1, 70300, 1, 'Normal', 'Mandant %1', FALSE, "
                             "'Alt')")
                  .arg(firma));
    KorrespondenzRahmen r;
    r.setGesperrt(false);
    r.anzeigen(2, 70300);
    auto* liste = kind<QTreeView>(r, QStringLiteral("lvKorrespondenz"));
    liste->setCurrentIndex(liste->model()->index(0, 1));
    kind<QPushButton>(r, QStringLiteral("cmdErledigen"))->click();
    QVERIFY(notizenLesen(2, 70300).first().ErledigtJN);
    QVERIFY(!notizenLesen(1, 70300).first().ErledigtJN);

    // The note is selected again after the change before it is deleted.
    liste->setCurrentIndex(liste->model()->index(0, 1));
    m_meldungen.antwort = Antwort::Ja;
    kind<QPushButton>(r, QStringLiteral("cmdKorrespondenzLoeschen"))->click();
    QCOMPARE(notizen(2, 70300), QStringList());
    QCOMPARE(notizen(1, 70300), QStringList { QStringLiteral("1:Mandant 1") });

    // Der Text der gewählten Notiz bleibt nicht stehen, wenn ein anderes Mitglied gezeigt wird.
    r.anzeigen(1, 70300);
    liste->setCurrentIndex(liste->model()->index(0, 1));
    QCOMPARE(kind<QPlainTextEdit>(r, QStringLiteral("txtKorrespondenz"))->toPlainText(), QStringLiteral("Mandant 1"));
    r.anzeigen(2, 70300);
    QCOMPARE(kind<QPlainTextEdit>(r, QStringLiteral("txtKorrespondenz"))->toPlainText(), QString());
    // New notes always go to the session's firm, here 1. While the frame shows firm 2, adding is
    // therefore disabled, whereas marking and deleting worked above.
    QVERIFY(!kind<QPushButton>(r, QStringLiteral("cmdKorrespondenzHinzufuegen"))->isEnabled());
}

// Creates the application object that the widgets need before the first test runs.
QTEST_MAIN(tst_ZahlungenKorrespondenz)
#include "tst_zahlungenkorrespondenz.moc"
