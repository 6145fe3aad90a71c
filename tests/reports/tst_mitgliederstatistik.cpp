/*
 * Checks the calculations behind the statistics without any window: member counts and amounts,
 * their shares and CSV text, growth per month, age groups, revenue per month and returned debits.
 * Each database test fills a fresh environment through two insert helpers and calls the free
 * functions with a client number and a period or a key date. Amounts with four decimals and rows
 * that must not count are mixed in, so early rounding or a missing filter changes the expected
 * figure. Shares and durations are tested from tables without a database.
 */
#include "Geld.h"
#include "Mitgliederstatistik.h"
#include "Testumgebung.h"
#include "Umsatzstatistik.h"

#include <QSqlQuery>
#include <QTest>

/// Zahlen der Mitglieder- und Umsatzstatistik, vom Datenbankserver über kleine Bestände gerechnet.
class tst_mitgliederstatistik : public QObject {
    Q_OBJECT

    struct M {
        qint64 id;
        int status;
        const char* seit;
        qint64 einzugsID; ///< 1 monatlich, 2 vierteljährlich, 3 halbjährlich, 4 jährlich
        const char* betrag;
        // The fields from here on have defaults, so short rows are enough. Rows are filled by
        // position: to set firma, a row must spell out nullptr for the three fields before it, as
        // member 12 does.
        const char* austritt = nullptr;
        const char* geburt = nullptr;
        const char* geschlecht = nullptr;
        qint64 firma = 1;
        qint64 personal = 7;
        bool besitzer = false;
    };

    // Writes one member with the next due date fixed at 1 December 2026. A failed QVERIFY2 leaves
    // only this helper; the test is marked as failed but goes on.
    static void mitglied(const Testumgebung& u, const M& m)
    {
        QSqlQuery q(u.db());
        // Values are bound by position, so the list in the loop below must keep the order of these
        // columns. TeamPersonalID and Anwender are written into the statement and must not be
        // bound.
        q.prepare(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, PersonalID, TeamPersonalID, "
                                 "Verarbeitungsstatus, Name, MitgliedSeit, NaechsteFaelligkeit, EinzugsID, Mitgliedsbetrag, "
                                 "Austrittsdatum, Geburtsdatum, Geschlecht, BesitzerJN, DatumAnlage, Anwender) "
                                 "VALUES (?, ?, ?, 3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Tester')"));
        // A missing date becomes a null value that still carries the type QDate, so the column is
        // stored as NULL.
        const auto datum = [](const char* t) {
            return t ? QVariant(QDate::fromString(QString::fromLatin1(t), Qt::ISODate)) : QVariant(QMetaType::fromType<QDate>());
        };
        for (const QVariant& w : { QVariant(m.firma), QVariant(m.id), QVariant(m.personal), QVariant(m.status),
                 QVariant(QStringLiteral("M%1").arg(m.id)), datum(m.seit), QVariant(QDate(2026, 12, 1)), QVariant(m.einzugsID),
                 QVariant(QString::fromLatin1(m.betrag)), datum(m.austritt), datum(m.geburt),
                 m.geschlecht ? QVariant(QString::fromLatin1(m.geschlecht)) : QVariant(QMetaType::fromType<QString>()),
                 QVariant(m.besitzer), QVariant(QDateTime(QDate(2026, 1, 1), QTime(8, 0))) })
            q.addBindValue(w);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Writes one collected or credited amount of a run. A returned debit comes back in full: with
    // zurueck set, the returned amount equals betrag, otherwise it is 0.
    static void position(const Testumgebung& u, qint64 lauf, qint64 pos, qint64 mitglied, const QDate& ausfuehrung,
        const QString& betrag, bool zurueck = false, const QString& art = QStringLiteral("L"), qint64 firma = 1)
    {
        QSqlQuery q(u.db());
        q.prepare(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, "
                                 "AusfuehrungDatum, RueckbuchungJN, RueckbuchungsBetrag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant& w : { QVariant(lauf), QVariant(pos), QVariant(art), QVariant(firma), QVariant(mitglied),
                 QVariant(betrag), QVariant(ausfuehrung), QVariant(zurueck), QVariant(zurueck ? betrag : QStringLiteral("0")) })
            q.addBindValue(w);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Turns an expected figure in German notation into an exact amount. The result is dereferenced
    // without a check, so the text must be a readable number.
    static Geld g(const char* text) { return *Geld::ausText(QString::fromLatin1(text)); }

    /// Jede Statusklasse einmal oder öfter, dazu 40 und 65, eines außerhalb des Zeitraums und eines eines anderen Mandanten.
    static void bestand(const Testumgebung& u)
    {
        mitglied(u, { 1, 10, "2026-03-01", 1, "10.00" });
        mitglied(u, { 2, 20, "2026-03-02", 2, "10.00" }); // vierteljährlich: 30,00 je Einzug
        // The fourth decimal matters: two members at 0.3333 for six months give 3.9996, while
        // rounding each to cents first would give 3.96.
        mitglied(u, { 3, 30, "2026-03-03", 3, "0.3333" });
        mitglied(u, { 4, 30, "2026-03-04", 3, "0.3333" });
        mitglied(u, { 5, 30, "2026-03-05", 4, "5.00" });
        // From here on every contribution is 99.00 and none of them may enter the amounts, so a
        // wrong inclusion shows at once in the sums.
        mitglied(u, { 6, 150, "2026-03-06", 1, "99.00" });
        mitglied(u, { 7, 190, "2026-03-07", 1, "99.00" });
        mitglied(u, { 8, 200, "2026-03-08", 1, "99.00", "2026-03-20" });
        mitglied(u, { 9, 40, "2026-03-09", 1, "99.00" });
        mitglied(u, { 10, 65, "2026-03-10", 1, "99.00" });
        // Joined one day after the end of March and tests the upper bound of the period.
        mitglied(u, { 11, 20, "2026-04-01", 1, "99.00" });
        // Would fit by date and status, and only the other client number keeps this member out.
        mitglied(u, { 12, 20, "2026-03-11", 1, "99.00", nullptr, nullptr, nullptr, 2 });
    }

private slots:
    void anteile_data()
    {
        QTest::addColumn<qint64>("teil");
        QTest::addColumn<qint64>("ganzes");
        QTest::addColumn<QString>("anteil");
        QTest::newRow("leer") << qint64(0) << qint64(0) << QStringLiteral("0,00");
        // A whole of zero gives a share of zero, even when the part is not zero, so nothing is
        // divided by it.
        QTest::newRow("Teil ohne Ganzes") << qint64(3) << qint64(0) << QStringLiteral("0,00");
        QTest::newRow("ganz") << qint64(7) << qint64(7) << QStringLiteral("100,00");
        QTest::newRow("ein Drittel") << qint64(1) << qint64(3) << QStringLiteral("33,33");
        // 66.666... must become 66,67; cutting off after two places would give 66,66.
        QTest::newRow("zwei Drittel aufgerundet") << qint64(2) << qint64(3) << QStringLiteral("66,67");
        QTest::newRow("halbes Hundertstel rundet auf") << qint64(1) << qint64(8) << QStringLiteral("12,50");
    }

    void anteile()
    {
        QFETCH(qint64, teil);
        QFETCH(qint64, ganzes);
        QFETCH(QString, anteil);
        QCOMPARE(anteilVon(teil, ganzes).deutsch(), anteil);
    }

    void zaehltJedeStatusklasseUndSummiertIntervalle()
    {
        Testumgebung u;
        bestand(u);
        Statistikauswahl a;
        a.FirmenID = 1;
        a.von = QDate(2026, 3, 1);
        a.bis = QDate(2026, 3, 31);
        const Mitgliederzahlen z = mitgliederzahlen(a, Statistikansicht::Gesamtuebersicht);
        // Twelve members were inserted; number 11 joins in April and number 12 belongs to another
        // client, which leaves ten.
        QCOMPARE(z.gesamt, 10);
        // Statuses 10, 20 and 30 count as valid, the last one three times.
        QCOMPARE(z.gueltig, 5);
        QCOMPARE(z.storniert, 2);
        QCOMPARE(z.gekuendigt, 1);
        // 40 und 65 zählen nur im Ganzen: die Klassen ergeben zusammen keine 100 %.
        QCOMPARE(anteilVon(z.gueltig, z.gesamt).deutsch(), QStringLiteral("50,00"));
        QCOMPARE(anteilVon(z.storniert, z.gesamt).deutsch(), QStringLiteral("20,00"));
        QCOMPARE(anteilVon(z.gekuendigt, z.gesamt).deutsch(), QStringLiteral("10,00"));
        QCOMPARE(z.monatlich, g("10,00"));
        QCOMPARE(z.vierteljaehrlich, g("30,00"));
        QCOMPARE(z.halbjaehrlich, g("3,9996")); // 2 × 6 × 0,3333, exakt
        // One yearly member at 5.00 a month is collected with 12 × 5.00.
        QCOMPARE(z.jaehrlich, g("60,00"));
        // 10 + 30 + 3.9996 + 60, added without rounding.
        QCOMPARE(z.intervallsumme(), g("103,9996"));

        const QString csv = mitgliederzahlenCsv(z);
        QVERIFY2(csv.contains(QStringLiteral("Gesamtanzahl;10;100,00\r\n")), qPrintable(csv));
        // The share refers to the sum of all intervals: 30 out of 103.9996 is 28.846 percent, so
        // 28,85. The lines end in CR LF.
        QVERIFY2(csv.contains(QStringLiteral("Vierteljährlich;30,00;28,85\r\n")), qPrintable(csv));
    }

    void auswahlNachPersonalVertragUndZahlungen()
    {
        Testumgebung u;
        bestand(u);
        // The one member with PersonalID 8 and with besitzer set, so both filters can be tested
        // through this one row.
        mitglied(u, { 20, 20, "2026-03-15", 1, "4.00", nullptr, nullptr, nullptr, 1, 8, true });
        Statistikauswahl a;
        a.FirmenID = 1;
        a.von = QDate(2026, 3, 1);
        a.bis = QDate(2026, 3, 31);
        a.PersonalID = 8;
        QCOMPARE(mitgliederzahlen(a, Statistikansicht::Gesamtuebersicht).gesamt, 1);
        // Reset first, since the filters apply together and the owner filter is to be tested
        // alone.
        a.PersonalID.reset();
        a.vertraege = Statistikauswahl::Vertraege::Ja;
        // The sum of 4,00 shows that only member 20 is left. With the filter turned round, the ten
        // from bestand remain.
        QCOMPARE(mitgliederzahlen(a, Statistikansicht::Gesamtuebersicht).monatlich, g("4,00"));
        a.vertraege = Statistikauswahl::Vertraege::Nein;
        QCOMPARE(mitgliederzahlen(a, Statistikansicht::Gesamtuebersicht).gesamt, 10);

        // Zahlungslauf: gezählt werden die Einzüge im Zeitraum, summiert ihr Betrag.
        position(u, 1, 0, 1, QDate(2026, 5, 3), QStringLiteral("10.00"));
        position(u, 1, 1, 2, QDate(2026, 5, 3), QStringLiteral("30.00"));
        position(u, 1, 2, 6, QDate(2026, 5, 3), QStringLiteral("99.00"));
        position(u, 2, 0, 2, QDate(2026, 6, 3), QStringLiteral("30.00"));
        a.vertraege = Statistikauswahl::Vertraege::Beides;
        // For the payment view the period applies to the execution date. The members joined in
        // March and are still counted in May, while the debit of June stays out.
        a.von = QDate(2026, 5, 1);
        a.bis = QDate(2026, 5, 31);
        const Mitgliederzahlen z = mitgliederzahlen(a, Statistikansicht::Zahlungslauf);
        // Member 6 with status 150 counts in the total and as cancelled, but his 99.00 appears in
        // none of the sums.
        QCOMPARE(z.gesamt, 3);
        QCOMPARE(z.gueltig, 2);
        QCOMPARE(z.storniert, 1);
        QCOMPARE(z.monatlich, g("10,00"));
        QCOMPARE(z.vierteljaehrlich, g("30,00"));
        // Die Liste dazu: eine Zeile je Einzug, mit dem eingezogenen Betrag.
        const QList<Statistikmitglied> zeilen = zahlungsmitglieder(a);
        QCOMPARE(zeilen.size(), 3);
        QCOMPARE(zeilen[1].MitgliederID, 2);
        // The amount collected, not the contribution of 10.00 in the member's row.
        QCOMPARE(zeilen[1].Beitrag, g("30,00"));
        QCOMPARE(zeilen[1].AusfuehrungDatum, QDate(2026, 5, 3));
        QCOMPARE(zeilen[2].Verarbeitungsstatus, 150);
    }

    void dauerInJahrenAufZweiStellen_data()
    {
        QTest::addColumn<QDate>("seit");
        QTest::addColumn<QDate>("faellig");
        QTest::addColumn<QString>("dauer");
        QTest::newRow("ein Jahr") << QDate(2025, 3, 1) << QDate(2026, 3, 1) << QStringLiteral("1,00");
        // 182 days out of 365 are 0.4986, rounded to 0,50.
        QTest::newRow("halbes Jahr rundet") << QDate(2025, 1, 1) << QDate(2025, 7, 2) << QStringLiteral("0,50");
        // Without a due date the result is an empty text and not 0,00, so an unknown duration is
        // not taken for a short one.
        QTest::newRow("ohne Fälligkeit") << QDate(2025, 1, 1) << QDate() << QString();
    }

    void dauerInJahrenAufZweiStellen()
    {
        QFETCH(QDate, seit);
        QFETCH(QDate, faellig);
        QFETCH(QString, dauer);
        QCOMPARE(dauerInJahren(seit, faellig), dauer);
    }

    void leereAuswahlOhneDivision()
    {
        Testumgebung u;
        // No dates are set and the database has no members. The CSV must still contain its lines,
        // with zeros as shares.
        Statistikauswahl a;
        a.FirmenID = 1;
        const Mitgliederzahlen z = mitgliederzahlen(a, Statistikansicht::Gesamtuebersicht);
        QCOMPARE(z.gesamt, 0);
        QCOMPARE(z.intervallsumme(), Geld());
        QVERIFY(mitgliederzahlenCsv(z).contains(QStringLiteral("Gültig;0;0,00")));
        QVERIFY(mitgliederzahlenCsv(z).contains(QStringLiteral("Jährlich;0,00;0,00")));
    }

    void mitgliederentwicklungJeMonat()
    {
        Testumgebung u;
        // The members cover the cases around a month's edge. The stock of each month is the
        // previous stock plus those who join minus those who leave.
        mitglied(u, { 1, 20, "2025-06-01", 1, "1" }); // Bestand vor dem Zeitraum
        mitglied(u, { 2, 200, "2025-07-01", 1, "1", "2025-12-31" }); // vorher ausgetreten
        mitglied(u, { 3, 200, "2025-08-01", 1, "1", "2026-02-10" }); // tritt im Februar aus
        mitglied(u, { 4, 20, "2026-01-31", 1, "1" });
        mitglied(u, { 5, 200, "2026-02-01", 1, "1", "2026-02-28" }); // kommt und geht im Februar
        mitglied(u, { 6, 20, "2026-03-15", 1, "1", nullptr, nullptr, nullptr, 2 }); // anderer Mandant
        // The dates lie in the middle of January and on the first of March, yet three months come
        // back: the range picks months, and each touched month gets a row.
        const QList<Mitgliedermonat> monate = mitgliederentwicklung(1, QDate(2026, 1, 15), QDate(2026, 3, 1));
        QCOMPARE(monate.size(), 3);
        QCOMPARE(monate[0].Monat, 1);
        QCOMPARE(monate[0].zugaenge, 1);
        QCOMPARE(monate[0].abgaenge, 0);
        // Members 1, 3 and 4. Member 2 left on the last day of December and is already gone.
        QCOMPARE(monate[0].bestand, 3);
        QCOMPARE(monate[1].zugaenge, 1);
        QCOMPARE(monate[1].abgaenge, 2);
        // 3 + 1 − 2 = 2. Member 5 joins and leaves in February and so counts on both sides.
        QCOMPARE(monate[1].bestand, 2);
        QCOMPARE(monate[2].zugaenge, 0);
        QCOMPARE(monate[2].bestand, 2);
        // A range whose end lies before its start gives an empty list.
        QVERIFY(mitgliederentwicklung(1, QDate(2026, 3, 1), QDate(2026, 1, 1)).isEmpty());
    }

    void altersgruppenAmStichtag()
    {
        Testumgebung u;
        const QDate stichtag(2026, 1, 1);
        // The birthdays lie on the key date or one day after it. This member turns 7 the next day
        // and is still 6, while member 2 turns 7 on the key date and is in the next group.
        mitglied(u, { 1, 20, "2020-01-01", 1, "1", nullptr, "2019-01-02", "m" }); // 6
        mitglied(u, { 2, 20, "2020-01-01", 1, "1", nullptr, "2019-01-01", "w" }); // 7 am Stichtag
        // A capital W counts as female just like the small one.
        mitglied(u, { 3, 20, "2020-01-01", 1, "1", nullptr, "2007-01-01", "W" }); // 19
        mitglied(u, { 4, 20, "2020-01-01", 1, "1", nullptr, "1965-01-01", "d" }); // 61
        mitglied(u, { 5, 20, "2020-01-01", 1, "1", nullptr, "1965-01-02" }); // 60, ohne Geschlecht
        mitglied(u, { 6, 20, "2020-01-01", 1, "1", nullptr, nullptr, "m" }); // ohne Geburtsdatum
        mitglied(u, { 7, 200, "2020-01-01", 1, "1", "2025-06-30", "1990-01-01", "m" }); // ausgetreten
        mitglied(u, { 8, 20, "2026-02-01", 1, "1", nullptr, "1990-01-01", "m" }); // tritt später ein
        const QList<Altersgruppe> gruppen = altersstruktur(1, stichtag);
        // Seven age groups and a last one for members without a date of birth.
        QCOMPARE(gruppen.size(), 8);
        QCOMPARE(gruppen[0].maennlich, 1);
        QCOMPARE(gruppen[1].weiblich, 1);
        QCOMPARE(gruppen[3].weiblich, 1);
        // Ages 60 and 61 fall into different groups, so members 4 and 5 test that border together
        // with the birthday rule.
        QCOMPARE(gruppen[5].ohneAngabe, 1);
        QCOMPARE(gruppen[6].divers, 1);
        QCOMPARE(gruppen[7].bezeichnung, QStringLiteral("unbekannt"));
        QCOMPARE(gruppen[7].maennlich, 1);
        qint64 summe = 0;
        for (const Altersgruppe& a : gruppen)
            summe += a.gesamt();
        // Member 7 left before the key date and member 8 joins after it, so six of the eight
        // remain. The sum also shows that nobody is counted twice or lost between groups.
        QCOMPARE(summe, 6);
    }

    void umsatzZweierJahreMonatFuerMonat()
    {
        Testumgebung u;
        // 2025: jeden Monat ein Lauf mit 100,00 + 0,3333; im Juli eine Rücklastschrift. 2026: nur März.
        for (int monat = 1; monat <= 12; ++monat) {
            // The run number equals the month. In July the larger of the two amounts is returned.
            position(u, monat, 0, 1, QDate(2025, monat, 5), QStringLiteral("100.00"), monat == 7);
            position(u, monat, 1, 2, QDate(2025, monat, 5), QStringLiteral("0.3333"));
        }
        position(u, 20, 0, 1, QDate(2026, 3, 31), QStringLiteral("250.00"));
        position(u, 21, 0, 1, QDate(2026, 3, 2), QStringLiteral("70.00"), false, QStringLiteral("G")); // Gutschrift
        position(u, 22, 0, 1, QDate(2026, 4, 2), QStringLiteral("70.00"), false, QStringLiteral("L"), 2); // anderer Mandant
        // The years come from the client's own debits; a client without any gets an empty list.
        QCOMPARE(umsatzjahre(1), (QList<int> { 2025, 2026 }));
        QCOMPARE(umsatzjahre(3), QList<int>());

        const Umsatzjahr vorjahr = umsatzjahr(1, 2025);
        for (int i = 0; i < 12; ++i) {
            // The collected amount stays whole in July as well; only the revenue takes off the
            // return, 100.3333 − 100 = 0.3333.
            QCOMPARE(vorjahr.eingezogen[i], g("100,3333"));
            QCOMPARE(vorjahr.umsatz(i), i == 6 ? g("0,3333") : g("100,3333"));
        }
        // 11 × 100.3333 + 0.3333 = 1103.9996.
        QCOMPARE(vorjahr.summe(), g("1103,9996"));
        QCOMPARE(vorjahr.groessterMonat(), g("100,3333"));
        // Twice the largest month, 200.6666, rounded to cents.
        QCOMPARE(achsenmaximum(vorjahr.groessterMonat()), g("200,67"));

        const Umsatzjahr jahr = umsatzjahr(1, 2026);
        // Neither the credit with Art "G" in March nor the debit of the other client in April adds
        // to the revenue, so March stays at 250,00 and all other months at zero.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(jahr.umsatz(i), i == 2 ? g("250,00") : Geld());
        QCOMPARE(achsenmaximum(jahr.groessterMonat()), g("500,00"));
        // Large amounts get a tenth on top instead of being doubled. With no revenue at all the
        // axis still reaches 100,00, so its height is not zero.
        QCOMPARE(achsenmaximum(g("20000")), g("22000,00"));
        QCOMPARE(achsenmaximum(Geld()), g("100,00"));
        QCOMPARE(monatsnamen()[2], QStringLiteral("März"));

        const QList<Laufqualitaet> laeufe = einzugsqualitaet(1, QDate(2025, 6, 1), QDate(2025, 7, 31));
        QCOMPARE(laeufe.size(), 2);
        // June and July lie in the range and come in this order, so index 1 is the run with the
        // return.
        QCOMPARE(laeufe[1].SepaIndex, 7);
        QCOMPARE(laeufe[1].Ausfuehrung, QDate(2025, 7, 5));
        QCOMPARE(laeufe[1].positionen, 2);
        QCOMPARE(laeufe[1].zurueckgebucht, 1);
        QCOMPARE(laeufe[1].zurueckBetrag, g("100,00"));
        // The rate is measured by amount and not by number of debits: one of two would be 5000. It
        // is given in hundredths of a percent, so 9967 means 99.67 percent.
        QCOMPARE(laeufe[1].quoteHundertstelProzent(), 9967); // 100 / 100,3333
        QCOMPARE(laeufe[0].quoteHundertstelProzent(), 0);
    }
};

QTEST_MAIN(tst_mitgliederstatistik)
#include "tst_mitgliederstatistik.moc"
