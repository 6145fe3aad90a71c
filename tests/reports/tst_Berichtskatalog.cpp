// Jeder Bericht des Katalogs als PDF aus einem kleinen Bestand: der zurückgelesene Text zeigt
// Kopftexte, Gruppenköpfe, die richtigen Zeilen und genaue Summen.
#include "Berichtsausgabe.h"
#include "Berichtsbestand.h"
#include "Berichtskatalog.h"
#include "Sitzung.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace berichtsbestand;

// Lets QTest keep a request in a data column and QFETCH take it out again, since both go through
// QVariant. It has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(Berichtsanfrage)

namespace {

// Sets the name and the firm and leaves every other filter at its default. Callers add only the
// filters that their report is meant to react to.
Berichtsanfrage anfrage(const QString& bericht, qint64 firma = 1)
{
    Berichtsanfrage a;
    a.Bericht = bericht;
    a.FirmenID = firma;
    return a;
}

// Takes the request by value and returns a changed copy, so calls can be nested around anfrage()
// or lauf(). PersonalID 0 means no restriction to one employee: the member list then prints no
// "Mitarbeiter:" line.
Berichtsanfrage jahr2024(Berichtsanfrage a, qint64 personal = 0)
{
    a.DatumVon = QDate(2024, 1, 1);
    a.DatumBis = QDate(2024, 12, 31);
    a.PersonalID = personal;
    return a;
}

// For reports on one SEPA run. The firm stays at the default 1 from anfrage().
Berichtsanfrage lauf(const QString& bericht, qint64 sepaIndex)
{
    Berichtsanfrage a = anfrage(bericht);
    a.SepaIndex = sepaIndex;
    return a;
}

} // namespace

// Tests build their own database and pass a request to berichtVorbereiten(), which answers Bereit,
// Leer or Unbekannt. Where the content matters, alsText() goes on to write the PDF and returns its
// lines, and zeileMit() looks for one line that contains all given parts. Expected amounts are
// therefore texts in German notation, already rounded as printed.
class tst_Berichtskatalog : public QObject {
    Q_OBJECT

private:
    /// Ein Logo der angegebenen Größe im Programmordner; sein Pfad, leer, wenn es nicht gespeichert wurde.
    static QString logoSpeichern(const Testumgebung& u, QSize groesse)
    {
        const QString logo = QDir(u.programmordner()).filePath(QStringLiteral("logo.png"));
        // A new QImage has undefined pixels, so it is filled before saving.
        QImage bild(groesse, QImage::Format_RGB32);
        bild.fill(Qt::darkBlue);
        // An empty path signals a failed save; callers check it before they store the path in the
        // database.
        return bild.save(logo) ? logo : QString();
    }

    /// Bereitet den Bericht vor und schreibt ihn als PDF; die Textzeilen der Datei.
    QStringList alsText(const Testumgebung& u, const Berichtsanfrage& a)
    {
        const Berichtsvorbereitung v = berichtVorbereiten(a, u.db());
        // Leer and Unbekannt count as failures here as well. The function has a return value, so
        // it cannot use QVERIFY; it logs the reason and returns an empty list, which callers have
        // to treat as an error.
        if (v.ergebnis != Berichtsvorbereitung::Ergebnis::Bereit) {
            qWarning() << "nicht bereit:" << int(v.ergebnis) << v.fehler;
            return {};
        }
        // The file is named after the report, so a second call for the same report replaces the
        // first PDF. The logo test relies on this name to find the file again.
        const QString datei = QDir(u.programmordner()).filePath(a.Bericht + QStringLiteral(".pdf"));
        const Ausgabeergebnis e = berichtAlsPdf(v.bericht, u.db(), datei);
        if (!e.erfolgreich()) {
            qWarning() << e.text;
            return {};
        }
        return pdfZeilen(datei);
    }

    /// Wie viele Bilder die PDF-Datei enthält (pdfimages aus demselben Paket wie pdftotext).
    static int bilderImPdf(const QString& datei)
    {
        QProcess p;
        // PDFTOTEXT is set by the build and holds the path of the program; pdfimages is expected
        // in the same directory.
        p.start(QFileInfo(QStringLiteral(PDFTOTEXT)).dir().filePath(QStringLiteral("pdfimages")),
            { QStringLiteral("-list"), datei });
        // A program that does not start, takes longer than 30 seconds or ends with an error gives
        // -1. That cannot be confused with 0, the result for a PDF without images.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return -1;
        // Zwei Kopfzeilen, dann eine Zeile je Bild.
        return int(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size())
            - 2;
    }

private slots:
    // Each row holds a request, the required lines and forbidden texts. The parts of an inner list
    // must all occur in the same printed line, while separate lists may match different lines.
    // Forbidden texts are searched in the whole output.
    void jederBerichtZeigtZeilenUndSummen_data()
    {
        QTest::addColumn<Berichtsanfrage>("a");
        QTest::addColumn<QList<QStringList>>("zeilen");
        QTest::addColumn<QStringList>("nicht");

        Berichtsanfrage statistik = jahr2024(anfrage(QStringLiteral("rptMitgliederStatistik")));
        // Seven finished texts in the order of the report: total, valid, cancelled, then the
        // intervals from yearly to monthly. The report prints them as they are, so "3 (100,0 %)"
        // appears unchanged after "Monatlich:".
        statistik.statistik = { QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3 (100,0 %)") };
        Berichtsanfrage besitzer = jahr2024(anfrage(QStringLiteral("rptMitgliederAuswahl")));
        // Restricts the member list to owners, which leaves only member 1001 of the two that the
        // same period otherwise shows.
        besitzer.BesitzerJN = QStringLiteral("J");
        Berichtsanfrage nachweis = anfrage(QStringLiteral("rptEinzelnachweis"));
        nachweis.PersonalID = 501;
        nachweis.Jahr = 2024;
        nachweis.Monat = 3;
        Berichtsanfrage nachweisAlle = anfrage(QStringLiteral("rptEinzelnachweis"));
        // These three values lift the restrictions on employee, year and month. The report then
        // has to print "Alle Mitarbeiter" and "Alle Monate" in its head.
        nachweisAlle.PersonalID = -1;
        nachweisAlle.Jahr = -1;
        nachweisAlle.Monat = 100;
        Berichtsanfrage chef = lauf(QStringLiteral("rptChefUebersicht"), 7);
        // The run selects the rows; the two dates supply the "Zeit:" line in the head. The later
        // request for run 8 manages without them.
        chef.DatumVon = QDate(2024, 5, 1);
        chef.DatumBis = QDate(2024, 5, 31);
        Berichtsanfrage provEinMitglied = lauf(QStringLiteral("rptProvUebersicht"), 7);
        // MitgliederID is a text in the request, unlike PersonalID and FirmenID.
        provEinMitglied.MitgliederID = QStringLiteral("1001");
        Berichtsanfrage archiv = jahr2024(anfrage(QStringLiteral("rptEinAusBuchung")));
        archiv.ArchivJN = true;
        Berichtsanfrage teamchef = anfrage(QStringLiteral("rptMitgliederAuswahl"));
        // Member 1004 joined on 11.11.2023 and belongs to employee 502, so this request needs the
        // year 2023 instead of 2024.
        teamchef.PersonalID = 502;
        teamchef.DatumVon = QDate(2023, 1, 1);
        teamchef.DatumBis = QDate(2023, 12, 31);

        // Run 7 has three debits: 12,50 + 7,20 + 100,00 = 119,70. "Beitrag Juni" would be a row of
        // another run, and "Seite: 2" would mean that these few rows no longer fit on one page.
        QTest::newRow("rptSepaListe")
            << lauf(QStringLiteral("rptSepaListe"), 7)
            << QList<QStringList> { { QStringLiteral("Lastschriftenliste") },
                   { QStringLiteral("Zahlungspfl."), QStringLiteral("IBAN:"), QStringLiteral("Bankname:"),
                       QStringLiteral("Betrag:"), QStringLiteral("Verwendungszweck:") },
                   { QStringLiteral("Albers, Bernd"), QStringLiteral("DE02120300000000202051"),
                       QStringLiteral("Testbank Eins"), QStringLiteral("12,50 €"), QStringLiteral("Beitrag Mai 1001") },
                   { QStringLiteral("Ernst, Fiona"), QStringLiteral("100,00 €") },
                   { QStringLiteral("Gesamtsumme: 119,70 €") }, { QStringLiteral("Seite: 1") } }
            << QStringList { QStringLiteral("Beitrag Juni"), QStringLiteral("Seite: 2") };
        // Covers the head of the run, the three transactions and the signature lines at the end.
        // The total in the head carries no euro sign, but the single amounts do. "E2E-8-0" would
        // come from run 8 and show that the run filter is not applied.
        QTest::newRow("rptBegleitzettelSEPA")
            << lauf(QStringLiteral("rptBegleitzettelSEPA"), 7)
            << QList<QStringList> { { QStringLiteral("Datenträger Begleitzettel Lastschriften (SEPA)") },
                   { QStringLiteral("Kreditor Informationen") }, { QStringLiteral("Kreditor: Mein Verein e.V.") },
                   { QStringLiteral("IBAN: DE89370400440532013000") }, { QStringLiteral("BIC: COBADEFFXXX") },
                   { QStringLiteral("Dokument Informationen") }, { QStringLiteral("Initiator: Mein Verein e.V.") },
                   { QStringLiteral("Datum: 02.05.2024") }, { QStringLiteral("Nachrichtenkennung: MSG-7") },
                   { QStringLiteral("Ausführungsdatum: 06.05.2024") }, { QStringLiteral("Transaktionsanzahl: 3") },
                   { QStringLiteral("Summe: 119,70") }, { QStringLiteral("Transaktionen") },
                   { QStringLiteral("Debitor: Albers, Bernd"), QStringLiteral("Betrag: 12,50 €") },
                   { QStringLiteral("Debitor IBAN: DE02120300000000202051"),
                       QStringLiteral("Debitor BIC: BYLADEM1001") },
                   { QStringLiteral("Mandats-ID: M-1001"), QStringLiteral("Austellungsdatum: 01.03.2024") },
                   { QStringLiteral("Transaktions-ID: E2E-7-0"), QStringLiteral("Begleittext: Beitrag Mai 1001") },
                   { QStringLiteral("Debitor: Ernst, Fiona") }, { QStringLiteral("Ort, Datum....") },
                   { QStringLiteral("Unterschrift, Stempel....") } }
            << QStringList { QStringLiteral("E2E-8-0") };
        // This list has no filter for period or status, so it also shows 1003, who has left, and
        // 1004 from the year before. Dates appear with two-digit years here, unlike in the other
        // member lists.
        QTest::newRow("rptMitglieder") << anfrage(QStringLiteral("rptMitglieder"))
                                       << QList<QStringList> { { QStringLiteral("Mitgliederübersicht") },
                                              { QStringLiteral("Nr.:"), QStringLiteral("Anrede:"),
                                                  QStringLiteral("Name:"), QStringLiteral("Strasse:"),
                                                  QStringLiteral("PLZ:"), QStringLiteral("Ort:"),
                                                  QStringLiteral("Mitglied seit:") },
                                              { QStringLiteral("1001"), QStringLiteral("Herr"),
                                                  QStringLiteral("Albers, Bernd"), QStringLiteral("Hauptstr. 1"),
                                                  QStringLiteral("50667"), QStringLiteral("Köln"),
                                                  QStringLiteral("05.03.24") },
                                              { QStringLiteral("1003"), QStringLiteral("Dorn, Emil") },
                                              { QStringLiteral("1004"), QStringLiteral("Frau"),
                                                  QStringLiteral("Ernst, Fiona"), QStringLiteral("11.11.23") } }
                                       << QStringList { QStringLiteral("Zander") };
        // Employee 501 has 12,50 + 7,20 = 19,70 and earns 10 %, which is 1,97. Member 1003 must be
        // missing because the list covers active members only, and 1004 because that member
        // belongs to another employee.
        QTest::newRow("rptMitgliederPersonalAktive")
            << jahr2024(anfrage(QStringLiteral("rptMitgliederPersonalAktive")), 501)
            << QList<QStringList> { { QStringLiteral("Mitgliederübersicht (Aktive)") },
                   { QStringLiteral("Zeitraum: 01.01.2024 - 31.12.2024") },
                   { QStringLiteral("Mitarbeiter: Berger, Anna") },
                   { QStringLiteral("Mitglieds Nr"), QStringLiteral("Betrag"), QStringLiteral("Nächste Fälligkeit:"),
                       QStringLiteral("Einzugszeitraum:") },
                   { QStringLiteral("1001"), QStringLiteral("Albers, Bernd"), QStringLiteral("05.03.2024"),
                       QStringLiteral("12,50 €"), QStringLiteral("01.06.2024"), QStringLiteral("monatlich") },
                   { QStringLiteral("1002"), QStringLiteral("Cramer, Doris"), QStringLiteral("7,20 €") },
                   { QStringLiteral("Gesamtbetrag: 19,70 €"), QStringLiteral("Provision: 1,97 €") } }
            << QStringList { QStringLiteral("Dorn"), QStringLiteral("Ernst"), QStringLiteral("Zander") };
        // Without an employee the head must not contain "Mitarbeiter:" at all, not even with an
        // empty name. The period applies to the joining date, which excludes 1004, and members who
        // have left have a list of their own.
        QTest::newRow("rptMitgliederAuswahl")
            << jahr2024(anfrage(QStringLiteral("rptMitgliederAuswahl")))
            << QList<QStringList> { { QStringLiteral("Mitgliederliste") },
                   { QStringLiteral("Zeitraum: 01.01.2024 - 31.12.2024") },
                   { QStringLiteral("Telefon:"), QStringLiteral("BLZ:"), QStringLiteral("Bank:"),
                       QStringLiteral("Konto:"), QStringLiteral("Geboren am:") },
                   { QStringLiteral("1001"), QStringLiteral("Albers, Bernd"), QStringLiteral("0221-1"),
                       QStringLiteral("12030000"), QStringLiteral("Testbank Eins"), QStringLiteral("202051"),
                       QStringLiteral("01.02.1980") },
                   { QStringLiteral("1002"), QStringLiteral("Cramer, Doris"), QStringLiteral("24.12.1975") } }
            << QStringList { QStringLiteral("Mitarbeiter:"), QStringLiteral("Dorn"), QStringLiteral("Ernst"),
                   QStringLiteral("Zander") };
        // Same period as the row before, so the missing member 1002 can only be the effect of
        // BesitzerJN.
        QTest::newRow("rptMitgliederAuswahl nur Besitzer")
            << besitzer << QList<QStringList> { { QStringLiteral("Albers, Bernd") } }
            << QStringList { QStringLiteral("Cramer") };
        // With an employee set, the name appears in the head, and only that employee's members are
        // listed.
        QTest::newRow("rptMitgliederAuswahl eines Mitarbeiters")
            << teamchef
            << QList<QStringList> { { QStringLiteral("Mitarbeiter: Teamchef, Tom") },
                   { QStringLiteral("Zeitraum: 01.01.2023 - 31.12.2023") },
                   { QStringLiteral("1004"), QStringLiteral("Ernst, Fiona") } }
            << QStringList { QStringLiteral("Albers") };
        // The upper part repeats the texts handed over in the request. The lower part is read from
        // the database and grouped by status, so 1001 and 1003 stand under different headings.
        QTest::newRow("rptMitgliederStatistik")
            << statistik
            << QList<QStringList> { { QStringLiteral("Mitglieder-Statistik") },
                   { QStringLiteral("Übersichtszeitraum: 01.01.2024 - 31.12.2024") }, { QStringLiteral("Mitglieder") },
                   { QStringLiteral("Gesamtanzahl: 3") }, { QStringLiteral("Gültig: 2") },
                   { QStringLiteral("Storniert: 1") }, { QStringLiteral("Intervall") },
                   { QStringLiteral("Jährlich: 0") }, { QStringLiteral("Monatlich: 3 (100,0 %)") },
                   { QStringLiteral("Status: 20") }, { QStringLiteral("1001"), QStringLiteral("Albers, Bernd") },
                   { QStringLiteral("Status: 200") }, { QStringLiteral("1003"), QStringLiteral("Dorn, Emil") } }
            << QStringList { QStringLiteral("Mitarbeiter:"), QStringLiteral("Ernst"), QStringLiteral("Zander") };
        // Ohne die Zahlen des Statistikfensters (tavctl) zählt der Bericht selbst: dieselben
        // Mitglieder, die er listet; eine leere Klasse zeigt 0.
        QTest::newRow("rptMitgliederStatistik ohne Statistikfenster")
            << jahr2024(anfrage(QStringLiteral("rptMitgliederStatistik")))
            << QList<QStringList> { { QStringLiteral("Gesamtanzahl: 3 = 100%") },
                   { QStringLiteral("Gültig: 2 ~ 66,67%") }, { QStringLiteral("Storniert: 0 ~ 0,00%") },
                   { QStringLiteral("Jährlich: 0,00 € ~ 0,00%") }, { QStringLiteral("Vierteljährlich: 0,00 € ~ 0,00%") },
                   { QStringLiteral("Halbjährlich: 0,00 € ~ 0,00%") }, { QStringLiteral("Monatlich: 19,70 € ~ 100,00%") } }
            << QStringList { QStringLiteral("Gesamtanzahl: \n"), QStringLiteral("Gültig: \n"),
                   QStringLiteral("Monatlich: \n") };
        // Über alle Mitarbeiter: kein leeres "Mitarbeiter: ,", und jedes Mitglied verdient zum Satz
        // seines Mitarbeiters (Albers und Cramer 10 %, Ernst 5 %), nicht zu dem des ersten Satzes.
        Berichtsanfrage aktiveAlle = anfrage(QStringLiteral("rptMitgliederPersonalAktive"));
        // Starts in November 2023 so that member 1004 is included. Without that member all rows
        // would share one rate, and the mistake this case looks for would not show.
        aktiveAlle.DatumVon = QDate(2023, 11, 1);
        aktiveAlle.DatumBis = QDate(2024, 12, 31);
        // 19,70 at 10 % is 1,97 and 100,00 at 5 % is 5,00, together 6,97. Applying 10 % to the
        // whole 119,70 would give 11,97, which is why that number is forbidden.
        QTest::newRow("rptMitgliederPersonalAktive alle Mitarbeiter")
            << aktiveAlle
            << QList<QStringList> { { QStringLiteral("Mitarbeiter: Alle Mitarbeiter") },
                   { QStringLiteral("1004"), QStringLiteral("Ernst, Fiona"), QStringLiteral("100,00 €") },
                   { QStringLiteral("Gesamtbetrag: 119,70 €"), QStringLiteral("Provision: 6,97 €") } }
            << QStringList { QStringLiteral("Mitarbeiter: ,"), QStringLiteral("11,97") };
        // The counterpart of the lists of active members: 1003 appears with the leaving date,
        // while 1001 and 1002 must not.
        QTest::newRow("rptMitgliederAuswahlStornos")
            << jahr2024(anfrage(QStringLiteral("rptMitgliederAuswahlStornos")))
            << QList<QStringList> { { QStringLiteral("Mitgliederliste (Storno's)") },
                   { QStringLiteral("Mitglieds Nr.:"), QStringLiteral("Austritt am:") },
                   { QStringLiteral("1003"), QStringLiteral("Dorn, Emil"), QStringLiteral("30.06.2024") } }
            << QStringList { QStringLiteral("Albers"), QStringLiteral("Cramer") };
        // March 2024 has two new members and no cancellation, so gross and net are both 19,70. The
        // forbidden "Storno" ends with a line break because the word also occurs inside the total
        // line, where a bracket follows it; only the group heading may be missing.
        QTest::newRow("rptEinzelnachweis")
            << nachweis
            << QList<QStringList> { { QStringLiteral("Einzelnachweis für:") },
                   { QStringLiteral("Mitarbeiter: Berger, Anna") }, { QStringLiteral("Abrechnungsmonat: 03.2024") },
                   { QStringLiteral("Neuzugang") },
                   { QStringLiteral("1001"), QStringLiteral("Albers, Bernd"), QStringLiteral("05.03.2024"),
                       QStringLiteral("12,50"), QStringLiteral("12,50") },
                   { QStringLiteral("1002"), QStringLiteral("Cramer, Doris") },
                   { QStringLiteral("zu verprovisionierter Umsatz (abzgl. Storno)"), QStringLiteral("Brutto: 19,70"),
                       QStringLiteral("Netto: 19,70") } }
            << QStringList { QStringLiteral("Dorn"), QStringLiteral("Ernst"), QStringLiteral("Storno\n") };
        // Gross adds all four members: 12,50 + 7,20 + 100,00 + 30,00 = 149,70. The cancelled 30,00
        // counts as 0,00 in the net column, which leaves 119,70.
        QTest::newRow("rptEinzelnachweis alle")
            << nachweisAlle
            << QList<QStringList> { { QStringLiteral("Mitarbeiter: Alle Mitarbeiter") },
                   { QStringLiteral("Abrechnungsmonat: Alle Monate") }, { QStringLiteral("Neuzugang") },
                   { QStringLiteral("1004"), QStringLiteral("Ernst, Fiona"), QStringLiteral("100,00") },
                   { QStringLiteral("Storno") },
                   { QStringLiteral("1003"), QStringLiteral("Dorn, Emil"), QStringLiteral("30,00"),
                       QStringLiteral("0,00") },
                   { QStringLiteral("Brutto: 149,70"), QStringLiteral("Netto: 119,70") } }
            << QStringList { QStringLiteral("Zander") };
        // Groups by the combined rate of employee and team leader: 10 + 2 = 12 % of 19,70 is
        // 2,364, printed as 2,36. Member 1004 is in the group with 5 % and gives 5,00, so the
        // grand total is 7,36.
        QTest::newRow("rptChefUebersicht")
            << chef
            << QList<QStringList> { { QStringLiteral("Provisions-Abrechnung") },
                   { QStringLiteral("Firma: Mein Verein e.V.") }, { QStringLiteral("Zeit: 01.05.2024 - 31.05.2024") },
                   { QStringLiteral("Nr."), QStringLiteral("Name"), QStringLiteral("Umsatz €") },
                   { QStringLiteral("Provisionssatz: 5,00") },
                   { QStringLiteral("1004"), QStringLiteral("Ernst, Fiona"), QStringLiteral("100,00 €") },
                   { QStringLiteral("Total: 100,00 €"), QStringLiteral("Provisionssatz: 5,00"),
                       QStringLiteral("5,00 €") },
                   { QStringLiteral("Provisionssatz: 12,00") },
                   { QStringLiteral("Total: 19,70 €"), QStringLiteral("Provisionssatz: 12,00"),
                       QStringLiteral("2,36 €") },
                   { QStringLiteral("Summe der Beiträge: 119,70 €"),
                       QStringLiteral("Gesamtverprovisioniert: 7,36 €") } }
            << QStringList { QStringLiteral("Zander") };
        // The request names firm 2 while the session stands at firm 1. The expected row is member
        // 1002, who belongs to firm 1, so the firm in the request does not select the rows of this
        // report.
        QTest::newRow("rptMahnungUebersicht fremder Mandant angefragt")
            << anfrage(QStringLiteral("rptMahnungUebersicht"), 2)
            << QList<QStringList> { { QStringLiteral("Mahnungs-Übersicht") },
                   { QStringLiteral("Mitglieds Nr.:"), QStringLiteral("Telefon:"), QStringLiteral("Mobil:"),
                       QStringLiteral("Ausführungsdatum:"), QStringLiteral("Betrag:") },
                   { QStringLiteral("1002"), QStringLiteral("Frau"), QStringLiteral("Cramer, Doris"),
                       QStringLiteral("Ringweg 7"), QStringLiteral("0221-2"), QStringLiteral("0170-2"),
                       QStringLiteral("05.06.2024"), QStringLiteral("7,20 €") } }
            << QStringList { QStringLiteral("Zander"), QStringLiteral("Albers") };
        // Each employee forms a group. The first gets 10 %: 1,25 + 0,72 = 1,97, and the team
        // leader gets 2 % of 19,70, rounded to 0,39. The second group has 5 % and no share for a
        // team leader, so the totals at the end are 6,97 and 0,39.
        QTest::newRow("rptProvUebersicht")
            << lauf(QStringLiteral("rptProvUebersicht"), 7)
            << QList<QStringList> { { QStringLiteral("Provisionsabrechnung für Mitarbeiter") },
                   { QStringLiteral("Mitarbeiter: Berger, Anna"), QStringLiteral("Provisionssätze: 10,00"),
                       QStringLiteral("2,00") },
                   { QStringLiteral("Teamleiter: Teamchef, Tom") },
                   { QStringLiteral("Provision €"), QStringLiteral("Gebucht €") },
                   { QStringLiteral("1,25 €"), QStringLiteral("1001"), QStringLiteral("Albers, Bernd"),
                       QStringLiteral("12,50 €") },
                   { QStringLiteral("0,72 €"), QStringLiteral("1002"), QStringLiteral("Cramer, Doris"),
                       QStringLiteral("7,20 €") },
                   { QStringLiteral("Total: 19,70 €") },
                   { QStringLiteral("Provisionssatz: 10,00"), QStringLiteral("Mitarbeiter: 1,97 €") },
                   { QStringLiteral("2,00"), QStringLiteral("Teamleiter: 0,39 €") },
                   { QStringLiteral("Mitarbeiter: Teamchef, Tom"), QStringLiteral("Provisionssätze: 5,00") },
                   { QStringLiteral("Total: 100,00 €") }, { QStringLiteral("Mitarbeiter: 5,00 €") },
                   { QStringLiteral("Total: 119,70 €") }, { QStringLiteral("Mitarbeiter: 6,97 €") },
                   { QStringLiteral("Teamleiter: 0,39 €") } }
            << QStringList { QStringLiteral("Zander") };
        // The filter must also reach the totals: 12,50 and 1,25 belong to this one member, not to
        // the run.
        QTest::newRow("rptProvUebersicht eines Mitglieds")
            << provEinMitglied
            << QList<QStringList> { { QStringLiteral("1001"), QStringLiteral("Albers, Bernd") },
                   { QStringLiteral("Total: 12,50 €") }, { QStringLiteral("Mitarbeiter: 1,25 €") } }
            << QStringList { QStringLiteral("Cramer"), QStringLiteral("Ernst") };
        // Ganze Beträge und ganze Sätze: die Provision hat trotzdem Cent.
        QTest::newRow("rptProvUebersicht ganzer Betrag")
            << lauf(QStringLiteral("rptProvUebersicht"), 21)
            << QList<QStringList> { { QStringLiteral("2,50 €"), QStringLiteral("1001"), QStringLiteral("25,00 €") },
                   { QStringLiteral("Mitarbeiter: 2,50 €") }, { QStringLiteral("Teamleiter: 0,75 €") } }
            << QStringList { QStringLiteral("2,00 €") };
        // The combined rate is 10 + 3 = 13 %, and 13 % of 25,00 is 3,25. Arithmetic in whole
        // numbers would lose the cents.
        QTest::newRow("rptChefUebersicht ganzer Betrag")
            << lauf(QStringLiteral("rptChefUebersicht"), 21)
            << QList<QStringList> { { QStringLiteral("Total: 25,00 €"), QStringLiteral("Provisionssatz: 13,00"),
                   QStringLiteral("3,25 €") } }
            << QStringList {};
        // The firm keeps what is left after both shares: 25,00 - 2,50 - 0,75 = 21,75.
        QTest::newRow("rptProvUebersichtFirma ganzer Betrag")
            << lauf(QStringLiteral("rptProvUebersichtFirma"), 21)
            << QList<QStringList> { { QStringLiteral("Total: 25,00 €"), QStringLiteral("21,75 €"),
                   QStringLiteral("2,50 €") } }
            << QStringList {};
        // The remainder is the amount less both shares. For 1001 that is 12,50 - 1,25 - 0,25 =
        // 11,00, for the first group 19,70 - 1,97 - 0,39 = 17,34, and for the whole run 119,70 -
        // 6,97 - 0,39 = 112,34.
        QTest::newRow("rptProvUebersichtFirma")
            << lauf(QStringLiteral("rptProvUebersichtFirma"), 7)
            << QList<QStringList> { { QStringLiteral("Provisionsabrechnung") }, { QStringLiteral("für die Firma") },
                   { QStringLiteral("Provisionssatz:"), QStringLiteral("Mitarbeiter: Berger, Anna"),
                       QStringLiteral("10,00") },
                   { QStringLiteral("Restbetrag €") },
                   { QStringLiteral("1,25 €"), QStringLiteral("1001"), QStringLiteral("12,50 €"),
                       QStringLiteral("11,00 €") },
                   { QStringLiteral("Total: 19,70 €"), QStringLiteral("17,34 €"), QStringLiteral("1,97 €") },
                   { QStringLiteral("Total: 119,70 €"), QStringLiteral("112,34 €"), QStringLiteral("6,97 €") } }
            << QStringList { QStringLiteral("Zander") };
        // Lauf 8: die einzige Lastschrift kam zurück. Sie steht mit ihrem Betrag in jeder
        // Provisionsabrechnung, verdient aber keine Provision und lässt keinen Rest.
        Berichtsanfrage chefRueck = lauf(QStringLiteral("rptChefUebersicht"), 8);
        // The amount of 7,20 stays in the totals, but the commission is zero. The forbidden 0,86
        // is what 12 % of 7,20 would give.
        QTest::newRow("rptChefUebersicht Rücklastschrift")
            << chefRueck
            << QList<QStringList> { { QStringLiteral("1002"), QStringLiteral("Cramer, Doris"),
                                        QStringLiteral("7,20 €") },
                   { QStringLiteral("Total: 7,20 €"), QStringLiteral("Provisionssatz: 12,00"),
                       QStringLiteral("0,00 €") },
                   { QStringLiteral("Summe der Beiträge: 7,20 €"), QStringLiteral("Gesamtverprovisioniert: 0,00 €") } }
            << QStringList { QStringLiteral("0,86 €") };
        // Both shares must be zero. 0,72 and 0,14 are the 10 % and 2 % that would result if the
        // returned debit were treated like a paid one.
        QTest::newRow("rptProvUebersicht Rücklastschrift")
            << lauf(QStringLiteral("rptProvUebersicht"), 8)
            << QList<QStringList> { { QStringLiteral("0,00 €"), QStringLiteral("1002"), QStringLiteral("Cramer, Doris"),
                                        QStringLiteral("7,20 €") },
                   { QStringLiteral("Mitarbeiter: 0,00 €") }, { QStringLiteral("Teamleiter: 0,00 €") } }
            << QStringList { QStringLiteral("0,72 €"), QStringLiteral("0,14 €") };
        // The remainder must be zero too, not the amount minus zero commission. The forbidden 6,34
        // is 7,20 less both shares, and 6,48 is 7,20 less the employee's share alone.
        QTest::newRow("rptProvUebersichtFirma Rücklastschrift")
            << lauf(QStringLiteral("rptProvUebersichtFirma"), 8)
            << QList<QStringList> { { QStringLiteral("0,00 €"), QStringLiteral("1002"), QStringLiteral("7,20 €"),
                                        QStringLiteral("0,00 €") },
                   { QStringLiteral("Total: 7,20 €"), QStringLiteral("0,00 €"), QStringLiteral("0,00 €") } }
            << QStringList { QStringLiteral("0,72 €"), QStringLiteral("6,34 €"), QStringLiteral("6,48 €") };
        // Groups by month, each with its own sum. Expenses are printed as negative amounts, so
        // January gives 50,00 - 20,00 = 30,00. The archived booking of 999,99 must not appear or
        // enter a sum.
        QTest::newRow("rptEinAusBuchung")
            << jahr2024(anfrage(QStringLiteral("rptEinAusBuchung")))
            << QList<QStringList> { { QStringLiteral("Ein,- und Ausgabenbuchungen") },
                   { QStringLiteral("Bewegungsart"), QStringLiteral("Bewegungscode"), QStringLiteral("Erlöskonto"),
                       QStringLiteral("Buchungsdatum"), QStringLiteral("Mitglieds-ID"), QStringLiteral("Betrag"),
                       QStringLiteral("Buchungstext") },
                   { QStringLiteral("Zeitraum (Jahr | Monat): 2024"), QStringLiteral("1") },
                   { QStringLiteral("1"), QStringLiteral("Einnahme"), QStringLiteral("SP"), QStringLiteral("8400"),
                       QStringLiteral("15.01.2024"), QStringLiteral("1001"), QStringLiteral("Albers, Bernd"),
                       QStringLiteral("50,00 €"), QStringLiteral("Spende Januar") },
                   { QStringLiteral("Post AG"), QStringLiteral("-20,00 €") },
                   { QStringLiteral("Summe des Monats: 30,00 €") },
                   { QStringLiteral("Zeitraum (Jahr | Monat): 2024"), QStringLiteral("2") },
                   { QStringLiteral("Summe des Monats: 10,00 €") } }
            << QStringList { QStringLiteral("Archiv"), QStringLiteral("999,99"), QStringLiteral("Zander") };
        // The same period with ArchivJN set shows the archived booking alone; the current ones
        // disappear.
        QTest::newRow("rptEinAusBuchung Archiv") << archiv
                                                 << QList<QStringList> { { QStringLiteral("Archiv-Informationen") },
                                                        { QStringLiteral("Altbestand"), QStringLiteral("999,99 €") },
                                                        { QStringLiteral("Summe des Monats: 999,99 €") } }
                                                 << QStringList { QStringLiteral("Spende") };
    }

    void jederBerichtZeigtZeilenUndSummen()
    {
        QFETCH(Berichtsanfrage, a);
        QFETCH(QList<QStringList>, zeilen);
        QFETCH(QStringList, nicht);
        Testumgebung u;
        // Fills the stock that the expected numbers refer to. It has to follow the creation of the
        // Testumgebung and come before the report is prepared.
        anlegen(u);
        sitzung().FirmenID = 1;
        const QStringList text = alsText(u, a);
        // alsText() returns an empty list on failure. This check stops there, so that the search
        // for missing lines does not hide the real cause, which has already been logged.
        QVERIFY(!text.isEmpty());
        for (const QStringList& teile : zeilen)
            QVERIFY2(zeileMit(text, teile),
                qPrintable(teile.join(QStringLiteral(" … ")) + QStringLiteral("\n\n") + text.join(QLatin1Char('\n'))));
        // The lines are joined again so that a forbidden text may include a line break and thus
        // mean "at the end of a line". The final break lets this work for the last line as well.
        const QString ganz = text.join(QLatin1Char('\n')) + QLatin1Char('\n');
        for (const QString& t : nicht)
            QVERIFY2(!ganz.contains(t), qPrintable(t));
    }

    /// Listen des Laufs zeigen, was gespeichert ist: Namen mit Umlauten wie am Mitglied (nur die
    /// Datei für die Bank schreibt sie um), und auf dem Begleitzettel das Mandat, wie es in der Datei steht.
    void laufListenZeigenGespeicherteNamenUndDasMandatDerDatei()
    {
        Testumgebung u;
        anlegen(u);
        sitzung().FirmenID = 1;
        // Member 1005 has no account holder, so the report has to form the name from first name
        // and surname. Member 1006 has a holder who differs from the member, and that holder has
        // to be printed.
        u.sql(QStringLiteral(
            "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Name, Vorname, Kontoinhaber, MandatsID, "
            "AusgestelltAm, NaechsteFaelligkeit, DatumAnlage, Anwender, IBAN) VALUES "
            "(1, 1005, 'Müller', 'Jürgen', NULL, '6', '2026-11-12', '2026-12-01', '2026-11-12 10:00:00', 'Test', "
            "'DE02 1203 0000 0000 2020 51'), "
            "(1, 1006, 'Gößling', 'Björn', 'Gößling, Käthe', '7', '2026-11-13', '2026-12-01', "
            "'2026-11-13 10:00:00', 'Test', 'DE89370400440532013000')"));
        // The head must match the positions below: three debits of 10 give the count 3 and the sum
        // 30.00.
        u.sql(QStringLiteral("INSERT INTO SepaKopf (SepaIndex, Art, AnzahlDatensaetze, Kontrollsumme, NachrichtenID, "
                             "DatumAnlage, Kontoinhaber, IBAN, BIC, MandantID) VALUES (31, 'L', 3, 30.00, 'MSG-31', "
                             "'2026-12-01 10:00:00', 'Mein Verein e.V.', 'DE89370400440532013000', 'COBADEFFXXX', 1)"));
        // Zwei Positionen des Einzugslaufs (Aktiv) mit dem Namen der Datei, eine des manuellen Laufs.
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Empfaenger, bank, IBAN, "
            "Betrag, Verwendungszweck, TransaktionsID, Aktiv, MandatsID, AusgestelltAm) VALUES "
            "(31, 0, 'L', 1, 1005, 'Juergen Mueller', 'Bank', 'DE02120300000000202051', 10, 'Beitrag', 'T-0', TRUE, "
            "'00006', '2026-11-12'), "
            "(31, 1, 'L', 1, 1006, 'Goessling, Kaethe', 'Bank', 'DE89370400440532013000', 10, 'Beitrag', 'T-1', "
            "TRUE, '00007', '2026-11-13'), "
            "(31, 2, 'L', 1, 1001, 'Überweisung an Jörg', 'Bank', 'DE44500105175407324931', 10, 'Spende', 'T-2', "
            "FALSE, NULL, NULL)"));

        // The first two names come from the member, though the positions hold them in transcribed
        // form. The third position has Aktiv FALSE and belongs to 1001, yet its stored recipient
        // must be printed, not the name of that member.
        const QStringList liste = alsText(u, lauf(QStringLiteral("rptSepaListe"), 31));
        for (const QString& name : { QStringLiteral("Jürgen Müller"), QStringLiteral("Gößling, Käthe"),
                 QStringLiteral("Überweisung an Jörg") })
            QVERIFY2(zeileMit(liste, { name }), qPrintable(name + u'\n' + liste.join(u'\n')));
        // Forbids "ue" in the whole list, which catches both transcribed names at once. Any fixed
        // label or sample text with these two letters would make this check fail too.
        QVERIFY2(!liste.join(u'\n').contains(QStringLiteral("ue")), qPrintable(liste.join(u'\n')));

        // The mandate is printed as the position stores it: '00006', although the member has '6'.
        // Only where the position has none, as in the third one, do number and date come from the
        // member.
        const QStringList zettel = alsText(u, lauf(QStringLiteral("rptBegleitzettelSEPA"), 31));
        const QString text = zettel.join(u'\n');
        for (const QStringList& teile : QList<QStringList> { { QStringLiteral("Debitor: Jürgen Müller") },
                 { QStringLiteral("Mandats-ID: 00006"), QStringLiteral("Austellungsdatum: 12.11.2026") },
                 { QStringLiteral("Debitor: Gößling, Käthe") }, { QStringLiteral("Mandats-ID: 00007") },
                 // Ohne Mandat an der Position: das des Mitglieds.
                 { QStringLiteral("Mandats-ID: M-1001"), QStringLiteral("Austellungsdatum: 01.03.2024") } })
            QVERIFY2(zeileMit(zettel, teile), qPrintable(teile.join(u' ') + u'\n' + text));
        // The space before the 6 matters: "Mandats-ID: 00006" does not contain this text, so only
        // the short number of the member would be caught.
        QVERIFY2(!text.contains(QStringLiteral("Mandats-ID: 6")), qPrintable(text));
    }

    /// Der Name mit Umlauten gehört zum Konto, von dem eingezogen wurde: zahlt eine Zahlungszeile
    /// von einem eigenen Konto, steht ihr Inhaber da; hat das Mitglied seit dem Lauf ein anderes
    /// Konto, bleibt der Name, den der Lauf festhielt, nicht der des neuen Inhabers.
    void laufListenNennenDenInhaberDesEingezogenenKontos()
    {
        Testumgebung u;
        anlegen(u);
        sitzung().FirmenID = 1;
        // Member 1007 still has the account used by the run. Member 1008 now has another account
        // with a new holder, and neither report may print that holder for the old debit.
        u.sql(QStringLiteral(
            "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Name, Vorname, Kontoinhaber, MandatsID, "
            "AusgestelltAm, NaechsteFaelligkeit, DatumAnlage, Anwender, IBAN) VALUES "
            "(1, 1007, 'Schäfer', 'Lena', 'Lena Schäfer', '8', '2026-11-12', '2026-12-01', '2026-11-12 10:00:00', "
            "'Test', 'DE89370400440532013000'), "
            "(1, 1008, 'Weiß', 'Gerda', 'Ökonom GmbH', '9', '2026-11-12', '2026-12-01', '2026-11-12 10:00:00', "
            "'Test', 'DE44500105175407324931')"));
        // The first line stores its IBAN with spaces, while the position below has it without. The
        // reports must compare accounts regardless of spaces, or the holder of this line would not
        // be found. The second line has an account but no holder.
        u.sql(QStringLiteral(
            "INSERT INTO MitgliederZahlungslauf (FirmenID, MitgliederID, Pos, Beitrag, IBAN, Kontoinhaber) VALUES "
            "(1, 1007, 1, 5, 'DE02 1203 0000 0000 2020 51', 'Jörg Schäfer'), "
            "(1, 1007, 2, 7, 'DE75512108001245126199', NULL)"));
        // Four positions with 10 + 5 + 10 + 7 = 32 match the count and the sum in the head.
        u.sql(QStringLiteral("INSERT INTO SepaKopf (SepaIndex, Art, AnzahlDatensaetze, Kontrollsumme, NachrichtenID, "
                             "DatumAnlage, Kontoinhaber, IBAN, BIC, MandantID) VALUES (32, 'L', 4, 32.00, 'MSG-32', "
                             "'2026-12-01 10:00:00', 'Mein Verein e.V.', 'DE89370400440532013000', 'COBADEFFXXX', 1)"));
        // Positions 0, 1 and 3 belong to the same member but to three accounts: the member's own
        // and those of the two payment lines. The account in position 2 matches nothing stored for
        // member 1008, so only the recipient recorded there can be printed.
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Empfaenger, bank, IBAN, "
            "Betrag, Verwendungszweck, TransaktionsID, Aktiv, MandatsID, AusgestelltAm) VALUES "
            "(32, 0, 'L', 1, 1007, 'Lena Schaefer', 'Bank', 'DE89370400440532013000', 10, 'Beitrag', 'T-0', TRUE, "
            "'00008', '2026-11-12'), "
            "(32, 1, 'L', 1, 1007, 'Joerg Schaefer', 'Bank', 'DE02120300000000202051', 5, 'Beitrag', 'T-1', TRUE, "
            "'00008', '2026-11-12'), "
            "(32, 2, 'L', 1, 1008, 'Gerda Weiss', 'Bank', 'DE12500105170648489890', 10, 'Beitrag', 'T-2', TRUE, "
            "'00009', '2026-11-12'), "
            "(32, 3, 'L', 1, 1007, 'Lena Schaefer', 'Bank', 'DE75512108001245126199', 7, 'Beitrag', 'T-3', TRUE, "
            "'00008', '2026-11-12')"));

        const QStringList liste = alsText(u, lauf(QStringLiteral("rptSepaListe"), 32));
        const QStringList zettel = alsText(u, lauf(QStringLiteral("rptBegleitzettelSEPA"), 32));
        // The amount is part of each search because one name is expected twice: 10,00 from the
        // member's account and 7,00 from the payment line without a holder. The name alone would
        // already be satisfied by one of them.
        for (const QStringList& teile : QList<QStringList> { { QStringLiteral("Lena Schäfer"), QStringLiteral("10,00") },
                 { QStringLiteral("Jörg Schäfer"), QStringLiteral("5,00") },
                 // Eine Zahlungszeile mit eigenem Konto, aber ohne eigenen Inhaber: der des Mitglieds.
                 { QStringLiteral("Lena Schäfer"), QStringLiteral("7,00") },
                 { QStringLiteral("Gerda Weiss"), QStringLiteral("10,00") } })
            QVERIFY2(zeileMit(liste, teile), qPrintable(teile.join(u' ') + u'\n' + liste.join(u'\n')));
        // A missing name could also pass unnoticed beside a wrong one, so the new holder is ruled
        // out explicitly in both reports.
        QVERIFY2(!liste.join(u'\n').contains(QStringLiteral("Ökonom")), qPrintable(liste.join(u'\n')));
        const QString text = zettel.join(u'\n');
        for (const QString& debitor : { QStringLiteral("Debitor: Lena Schäfer"), QStringLiteral("Debitor: Jörg Schäfer"),
                 QStringLiteral("Debitor: Gerda Weiss") })
            QVERIFY2(zeileMit(zettel, { debitor }), qPrintable(debitor + u'\n' + text));
        QVERIFY2(!text.contains(QStringLiteral("Ökonom")), qPrintable(text));
    }

    /// Ein Lauf mit erster und Folgelastschrift schrieb zwei Dateien: der Begleitzettel nennt jede
    /// mit der Nachrichtenkennung, Anzahl und Summe, die in ihr stehen, über ihren Lastschriften.
    void begleitzettelNenntJedeDateiDesLaufs()
    {
        Testumgebung u;
        anlegen(u);
        sitzung().FirmenID = 1;
        // Holds the figures of the whole run. 3 and 60.00 must still be printed, but its message
        // ID may appear only with the suffix of a file.
        u.sql(QStringLiteral("INSERT INTO SepaKopf (SepaIndex, Art, AnzahlDatensaetze, Kontrollsumme, NachrichtenID, "
                             "DatumAnlage, Kontoinhaber, IBAN, BIC, MandantID) VALUES (33, 'L', 3, 60.00, 'MSG-33', "
                             "'2026-12-01 10:00:00', 'Mein Verein e.V.', 'DE89370400440532013000', 'COBADEFFXXX', 1)"));
        // SeqTp decides which file a debit belongs to. The first debit sits between the two
        // recurring ones, so printing simply by position would give the wrong order. Aktiv is
        // FALSE, which keeps the recipients as recognisable texts.
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Empfaenger, bank, IBAN, "
            "Betrag, Verwendungszweck, TransaktionsID, Aktiv, MandatsID, AusgestelltAm, SeqTp) VALUES "
            "(33, 0, 'L', 1, 1001, 'Folge Eins', 'Bank', 'DE02120300000000202051', 10, 'Beitrag', '0001', FALSE, "
            "'00011', '2026-11-12', 'RCUR'), "
            "(33, 1, 'L', 1, 1002, 'Erste Zwei', 'Bank', 'DE02120300000000202051', 20, 'Beitrag', '0002', FALSE, "
            "'00012', '2026-11-12', 'FRST'), "
            "(33, 2, 'L', 1, 1003, 'Folge Drei', 'Bank', 'DE02120300000000202051', 30, 'Beitrag', '0003', FALSE, "
            "'00013', '2026-11-12', 'RCUR')"));
        const QStringList zettel = alsText(u, lauf(QStringLiteral("rptBegleitzettelSEPA"), 33));
        const QString text = zettel.join(u'\n');
        // The parts of a file must stand in one line, so ID, count and sum cannot be mixed up: 1
        // debit with 20,00 for FRST, and 2 debits with 10 + 30 = 40,00 for RCUR. The last two
        // entries are the figures of the run.
        for (const QStringList& teile : QList<QStringList> {
                 { QStringLiteral("Nachrichtenkennung: MSG-33-FRST"), QStringLiteral("Transaktionsanzahl: 1"),
                     QStringLiteral("Summe: 20,00") },
                 { QStringLiteral("Nachrichtenkennung: MSG-33-RCUR"), QStringLiteral("Transaktionsanzahl: 2"),
                     QStringLiteral("Summe: 40,00") },
                 { QStringLiteral("Transaktionsanzahl: 3") }, { QStringLiteral("Summe: 60,00") } })
            QVERIFY2(zeileMit(zettel, teile), qPrintable(teile.join(u' ') + u'\n' + text));
        // Nur die beiden Dateien, nicht die Kennung des Laufs, die in keiner Datei steht.
        QCOMPARE(text.count(QStringLiteral("Nachrichtenkennung: MSG-33")), 2);
        // Die Lastschriften stehen unter ihrer Datei: die erste vor den Folgelastschriften.
        const qsizetype frst = text.indexOf(QStringLiteral("MSG-33-FRST"));
        const qsizetype rcur = text.indexOf(QStringLiteral("MSG-33-RCUR"));
        // indexOf() gives -1 for a missing text. Since the first position is checked to be at
        // least 0 and every later one must be greater than one already checked, these comparisons
        // also prove that all the texts are present.
        QVERIFY(frst >= 0 && frst < text.indexOf(QStringLiteral("Erste Zwei")));
        QVERIFY(text.indexOf(QStringLiteral("Erste Zwei")) < rcur);
        QVERIFY(rcur < text.indexOf(QStringLiteral("Folge Eins")) && rcur < text.indexOf(QStringLiteral("Folge Drei")));
    }

    void berichtUeberMehrereSeitenSummiertAlleZeilen()
    {
        Testumgebung u;
        anlegen(u);
        // Puts 150 debits into run 20, enough to fill several pages.
        grosserLauf(u, 20, 150);
        const QStringList text = alsText(u, lauf(QStringLiteral("rptSepaListe"), 20));
        // Samples from the start, the middle and the end. The number is padded to four digits, so
        // "Person 0001" cannot match one of the higher numbers.
        for (int i : { 1, 60, 100, 150 })
            QVERIFY2(zeileMit(text, { QStringLiteral("Person %1").arg(i, 4, 10, QLatin1Char('0')) }),
                qPrintable(QString::number(i)));
        QVERIFY(zeileMit(text, { QStringLiteral("Person 0150"), QStringLiteral("2,50 €") }));
        // The total must include the rows of every page, not just those of the page on which it is
        // printed.
        QVERIFY(zeileMit(text, { QStringLiteral("Gesamtsumme: 263,25 €") }));
        QVERIFY(zeileMit(text, { QStringLiteral("Seite: 3") }));
        // Jede Seite trägt die Spaltenköpfe; jede Zeile steht genau einmal.
        QCOMPARE(text.filter(QStringLiteral("Zahlungspfl.")).size(), text.filter(QStringLiteral("Seite: ")).size());
        // Counts lines rather than names, so a row repeated or lost at a page break changes the
        // result. This works only while no heading or footer contains "Person ".
        QCOMPARE(text.filter(QStringLiteral("Person ")).size(), 150);
    }

    void leereZaehlabfrageZeigtNichts_data()
    {
        QTest::addColumn<Berichtsanfrage>("a");
        Berichtsanfrage auswahl = anfrage(QStringLiteral("rptMitgliederAuswahl"));
        // No member of the stock joined in 2030, so the count for this period is 0.
        auswahl.DatumVon = QDate(2030, 1, 1);
        auswahl.DatumBis = QDate(2030, 12, 31);
        Berichtsanfrage nachweis = anfrage(QStringLiteral("rptEinzelnachweis"));
        nachweis.PersonalID = 501;
        nachweis.Jahr = 2030;
        QTest::newRow("rptMitgliederAuswahl") << auswahl;
        QTest::newRow("rptEinzelnachweis") << nachweis;
        // Run 99 and employee 777 do not exist in the stock. Each request is complete otherwise,
        // so the empty result is due to the filter value alone.
        QTest::newRow("rptBegleitzettelSEPA") << lauf(QStringLiteral("rptBegleitzettelSEPA"), 99);
        QTest::newRow("rptMitgliederPersonalAktive")
            << jahr2024(anfrage(QStringLiteral("rptMitgliederPersonalAktive")), 777);
    }

    void leereZaehlabfrageZeigtNichts()
    {
        QFETCH(Berichtsanfrage, a);
        Testumgebung u;
        anlegen(u);
        // Preparing the report already decides this; no PDF is written. Leer is a result of its
        // own, distinct from an unknown name.
        QCOMPARE(berichtVorbereiten(a, u.db()).ergebnis, Berichtsvorbereitung::Ergebnis::Leer);
        // An empty report is an ordinary outcome and must leave no entry in the log.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Logbuch")).toInt(), 0);
    }

    void berichtOhneZaehlabfrageLaeuftAuchLeer_data()
    {
        QTest::addColumn<Berichtsanfrage>("a");
        // Firm 3 and run 99 have no rows. These reports do no count beforehand, so they have to be
        // Bereit and print a page even without data, unlike those in
        // leereZaehlabfrageZeigtNichts().
        QTest::newRow("rptMitglieder") << anfrage(QStringLiteral("rptMitglieder"), 3);
        QTest::newRow("rptSepaListe") << lauf(QStringLiteral("rptSepaListe"), 99);
        QTest::newRow("rptChefUebersicht") << lauf(QStringLiteral("rptChefUebersicht"), 99);
        QTest::newRow("rptProvUebersicht") << lauf(QStringLiteral("rptProvUebersicht"), 99);
    }

    void berichtOhneZaehlabfrageLaeuftAuchLeer()
    {
        QFETCH(Berichtsanfrage, a);
        // anlegen() is left out on purpose of the case: the reports must also cope with a database
        // without the sample stock.
        Testumgebung u;
        const QStringList text = alsText(u, a);
        // The page number shows that a real page was produced. If the preparation had returned
        // Leer, alsText() would have given an empty list and this would fail.
        QVERIFY(zeileMit(text, { QStringLiteral("Seite: 1") }));
    }

    void unbekannterNameTutNichts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unbekannt") << QStringLiteral("rptGibtEsNicht");
        // Names are compared exactly. The same letters in lower case do not find the report.
        QTest::newRow("andere Schreibung") << QStringLiteral("rptsepaliste");
        QTest::newRow("leer") << QString();
    }

    void unbekannterNameTutNichts()
    {
        QFETCH(QString, name);
        Testumgebung u;
        // Needs no stock, because the name is looked up before any data matters.
        QCOMPARE(berichtVorbereiten(anfrage(name), u.db()).ergebnis, Berichtsvorbereitung::Ergebnis::Unbekannt);
    }

    void katalogKenntDreizehnBerichteMitIhrenAbfragen()
    {
        Testumgebung u;
        anlegen(u);
        const QStringList namen = berichtsnamen();
        // A report added to the catalogue or removed from it has to be reflected here.
        QCOMPARE(namen.size(), 13);
        for (const QString& name : namen) {
            // One request fits all reports: run 7, the year 2024, employee 501 and March. Each
            // report uses the filters it knows, and the combination is chosen so that none with a
            // prior count comes back as Leer.
            Berichtsanfrage a = jahr2024(lauf(name, 7), 501);
            a.Jahr = 2024;
            a.Monat = 3;
            const Berichtsvorbereitung v = berichtVorbereiten(a, u.db());
            QVERIFY2(
                v.ergebnis == Berichtsvorbereitung::Ergebnis::Bereit, qPrintable(name + QLatin1Char(' ') + v.fehler));
            // The prepared report has to carry the requested name, which reveals an entry that
            // returns the definition of another report.
            QCOMPARE(v.bericht.name, name);
            QVERIFY(!v.bericht.fenstertitel.isEmpty());
        }
    }

    void logoDesMandantenImBerichtskopf()
    {
        Testumgebung u;
        anlegen(u);
        const QString logo = logoSpeichern(u, QSize(120, 40));
        QVERIFY(!logo.isEmpty());
        QSqlQuery q(u.db());
        QVERIFY(q.prepare(QStringLiteral("UPDATE FirmenstammExtern SET Logo = ? WHERE FirmenID = 1")));
        // The path is bound as a value, so backslashes or quotes in a directory name cannot
        // disturb the statement.
        q.addBindValue(logo);
        QVERIFY(q.exec());
        // Checked first in the prepared report and later in the PDF. This separates a path that
        // was not read from an image that was not drawn.
        QCOMPARE(berichtVorbereiten(anfrage(QStringLiteral("rptMitglieder"), 1), u.db()).bericht.logo, logo);
        const QStringList mitLogo = alsText(u, anfrage(QStringLiteral("rptMitglieder"), 1));
        QVERIFY2(
            zeileMit(mitLogo, { QStringLiteral("Mein Verein e.V.") }), qPrintable(mitLogo.join(QLatin1Char('\n'))));
        QVERIFY(zeileMit(mitLogo, { QStringLiteral("Musterstraße 1") }));
        QVERIFY(zeileMit(mitLogo, { QStringLiteral("50667 Köln") }));
        // Opens the file that alsText() has just left under the report's name. It has to be
        // counted before the call for firm 2 below, which writes to the same path.
        QCOMPARE(bilderImPdf(QDir(u.programmordner()).filePath(QStringLiteral("rptMitglieder.pdf"))), 1);
        // Mandant ohne Logo und ohne Standardlogo im Programmordner: das Feld bleibt leer.
        QCOMPARE(berichtVorbereiten(anfrage(QStringLiteral("rptMitglieder"), 2), u.db()).bericht.logo, QString());
        QVERIFY(
            zeileMit(alsText(u, anfrage(QStringLiteral("rptMitglieder"), 2)), { QStringLiteral("Anderer Verein") }));
        // The PDF now belongs to firm 2. The result 0 also proves that the earlier file with the
        // image was replaced; a failed pdfimages would give -1.
        QCOMPARE(bilderImPdf(QDir(u.programmordner()).filePath(QStringLiteral("rptMitglieder.pdf"))), 0);
    }

    void langerTitelNebenDemBriefkopfBleibtGanz()
    {
        Testumgebung u;
        anlegen(u);
        // Larger than in the other logo test and combined with a very long firm name, so the
        // letterhead takes as much room beside the title as it can.
        const QString logo = logoSpeichern(u, QSize(400, 160));
        QVERIFY(!logo.isEmpty());
        QSqlQuery q(u.db());
        QVERIFY(q.prepare(QStringLiteral("UPDATE FirmenstammExtern SET Logo = ?, Name = ? WHERE FirmenID = 1")));
        q.addBindValue(logo);
        q.addBindValue(QStringLiteral("Turn- und Sportverein Musterstadt-Nord von 1898 e.V. Abteilung Leichtathletik"));
        QVERIFY(q.exec());
        const QStringList text = alsText(u, lauf(QStringLiteral("rptBegleitzettelSEPA"), 7));
        // Die erste Zeile der Seite ist der Titel im Berichtskopf (der Seitenfuß nennt ihn auch).
        QVERIFY(!text.isEmpty());
        // If the title were cut or wrapped, the first line would hold only part of it. Searching
        // all lines would not notice this, because the footer contains the title as well.
        QVERIFY2(text.first().startsWith(QStringLiteral("Datenträger Begleitzettel Lastschriften (SEPA)")),
            qPrintable(text.join(QLatin1Char('\n'))));
        // The body below the head must still be complete, so the head may not cover or displace
        // it.
        QVERIFY(zeileMit(text, { QStringLiteral("Summe:"), QStringLiteral("119,70") }));
    }

    void pdfErsetztZielNurVollstaendig()
    {
        Testumgebung u;
        anlegen(u);
        const QString ziel = QDir(u.programmordner()).filePath(QStringLiteral("liste.pdf"));
        QFile alt(ziel);
        // The old file gets a known content that is not a PDF, so any write to it can be
        // recognised afterwards.
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alte Datei");
        alt.close();
        Berichtsvorbereitung v = berichtVorbereiten(lauf(QStringLiteral("rptSepaListe"), 7), u.db());

        // The last argument forbids replacing. The report itself is valid here, so only the
        // existing file can cause the refusal.
        QCOMPARE(berichtAlsPdf(v.bericht, u.db(), ziel, false).fehler, Ausgabefehler::DateiVorhanden);
        // Now replacing is allowed, but the query does not exist. The failure occurs while the
        // report is being produced, and the old file must survive it.
        v.bericht.abfrage = QStringLiteral("qryGibtEsNicht");
        QCOMPARE(berichtAlsPdf(v.bericht, u.db(), ziel, true).fehler, Ausgabefehler::Daten);
        // The pattern ends with an asterisk to catch temporary files beside the target too.
        // Exactly one match means that the failed attempt left nothing behind.
        QCOMPARE(QDir(u.programmordner()).entryList({ QStringLiteral("liste.pdf*") }, QDir::Files).size(), 1);
        QVERIFY(alt.open(QIODevice::ReadOnly));
        QCOMPARE(alt.readAll(), QByteArray("alte Datei"));
        alt.close();
        // The query is still the broken one. Getting ZugriffVerweigert instead of Daten shows that
        // the target is checked before the data is read. The omitted last argument falls back to
        // its default.
        QCOMPARE(berichtAlsPdf(v.bericht, u.db(), QStringLiteral("/gibt/es/nicht/liste.pdf")).fehler,
            Ausgabefehler::ZugriffVerweigert);
    }
};

// Provides the application object that fonts, images and PDF output need before the first test
// runs.
QTEST_MAIN(tst_Berichtskatalog)
#include "tst_Berichtskatalog.moc"
