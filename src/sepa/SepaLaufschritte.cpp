/*
 * Carries out the steps that runs share: checking the settings, writing the SepaKopf row, building
 * the header values of the file and finishing the run. Database and file system cannot be
 * committed together, so the row is committed first and the draft files get their final names
 * afterwards. The column Entwuerfe bridges the gap: it lists the drafts of a run until all its
 * files are in place. SepaLaufAbschliessen clears it on success, LaufdateienPruefen works through
 * what an interruption left behind, and LaufentwuerfeErledigt clears it after a re-creation. The
 * lists in Dateien and Entwuerfe belong together by position.
 */
#include "SepaLaufschritte.h"

#include "Datenbank.h"
#include "GlaeubigerId.h"
#include "Iban.h"
#include "SepaTermin.h"
#include "SepaText.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

/// So viele Mitglieder nennt eine Meldung, danach nur noch die Anzahl.
constexpr qsizetype GenannteMitgliederJeMeldung = 5;



/// Eine Liste von Pfaden in einer Textspalte, einer je Zeile.
QString pfadliste(const QStringList& pfade) { return pfade.join(u'\n'); }

// Counterpart of pfadliste. Empty parts are skipped, so a NULL or empty column gives an empty list
// rather than one blank path.
QStringList pfadeLesen(const QVariant& wert) { return wert.toString().split(u'\n', Qt::SkipEmptyParts); }

// Replaces the whole draft list of a run. Callers clear it with a null QString variant, which is
// stored as NULL and takes the run out of the selection in LaufdateienPruefen.
DbFehler entwuerfeSetzen(qint64 SepaIndex, const QVariant& entwuerfe)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("UPDATE SepaKopf SET Entwuerfe = ? WHERE SepaIndex = ?"));
    return abfrageAusfuehren(q, { entwuerfe, SepaIndex });
}

// The run number fills both places of %1. The path is inserted last, so percent signs in it are
// not taken for placeholders.
QString fehlendeDatei(qint64 SepaIndex, const QString& pfad)
{
    return QStringLiteral("Der Lauf %1 ist gespeichert, seine SEPA-Datei %2 fehlt aber. Erstellen Sie sie neu: "
                          "Finanzübersicht, \"Sepa-Datei erneut erstellen ...\" (oder tavctl lauf-datei %1 "
                          "--ordner ORDNER).")
        .arg(SepaIndex)
        .arg(QDir::toNativeSeparators(pfad));
}

} // namespace

const QStringList& SepaSequenztypen()
{
    static const QStringList typen { QStringLiteral("FRST"), QStringLiteral("RCUR"), QStringLiteral("OOFF"),
        QStringLiteral("FNAL") };
    return typen;
}

// Case and surrounding blanks do not matter: " rcur " counts as RCUR. Any text outside the four
// types is treated like a missing entry, and then the earlier collection decides.
QString SepaSequenztyp(const QString& SepaType, bool ersteAbbuchungGelaufen)
{
    const QString typ = SepaType.trimmed().toUpper();
    if (SepaSequenztypen().contains(typ))
        return typ;
    return ersteAbbuchungGelaufen ? QStringLiteral("RCUR") : QStringLiteral("FRST");
}

// Compares exactly, so it expects the normalised form that SepaSequenztyp returns.
bool SepaMandatEndet(const QString& SeqTp) { return SeqTp == QLatin1String("OOFF") || SeqTp == QLatin1String("FNAL"); }

// Keeps the agreed day across short months. From 31 January 2025 with day 31 and an interval of 1
// the result is 28 February; from there min(31, 28) = 28 still matches, so day 31 stays in force
// and the next date is 31 March.
QDate SepaNaechsteFaelligkeit(const QDate& faellig, int intervall, int tag, int* neuerTag)
{
    // An invalid date returns early and leaves neuerTag unwritten.
    if (!faellig.isValid())
        return {};
    // Der vermerkte Tag gilt, solange die Fälligkeit auf ihm steht (oder, im kurzen Monat, auf dem Monatsende davor).
    const bool passt = tag >= 1 && tag <= 31 && faellig.day() == std::min(tag, faellig.daysInMonth());
    // If the date was moved to 15 February while day 31 is noted, 15 differs from 28, so 15
    // becomes the new day.
    const int gilt = passt ? tag : faellig.day();
    if (neuerTag)
        *neuerTag = gilt;
    // Counts months from the first, so the day cannot influence the month; it is set afterwards
    // and limited to the length of the target month.
    const QDate monat = QDate(faellig.year(), faellig.month(), 1).addMonths(intervall);
    return QDate(monat.year(), monat.month(), std::min(gilt, monat.daysInMonth()));
}

// Stops at the first problem, so the user gets one reason at a time. Text and IDs are partly
// normalised before the check, in the same way as later for the file.
QString SepaLaufangabenPruefen(const SepaLaufangaben& a, SepaArt art)
{
    if (!IBANPruefen(a.IBAN))
        return QStringLiteral("Die eigene IBAN \"%1\" ist ungültig.").arg(a.IBAN);
    if (!BICFormPruefen(sepaKennung(a.BIC)))
        return QStringLiteral("Die eigene BIC \"%1\" ist ungültig.").arg(a.BIC);
    if (art == SepaArt::Lastschrift && !GlaeubigerIdPruefen(a.GlaeubigerId))
        return QStringLiteral("Die SEPA-Gläubiger-Identifikationsnummer \"%1\" ist ungültig.").arg(a.GlaeubigerId);
    // Tests the converted text, since that is what SepaKopfdatenBilden puts into the file; a name
    // of which nothing remains counts as missing.
    if (sepaLaufText(a.Kontoinhaber).isEmpty())
        return QStringLiteral("Der eigene Kontoinhaber fehlt.");
    // Uses the day of the run itself, so that the date check agrees with the run's timestamp; the
    // clock is only the fallback.
    const QDate heute = (a.zeitpunkt.isValid() ? a.zeitpunkt : QDateTime::currentDateTime()).date();
    if (const QString grund = AusfuehrungsterminPruefen(a.Ausfuehrungstermin, heute); !grund.isEmpty())
        return grund;
    // The test for an empty path is needed because QDir takes an empty path as the current
    // directory, which would exist.
    if (a.ordner.isEmpty() || !QDir(a.ordner).exists())
        return QStringLiteral("Der Zielordner \"%1\" existiert nicht.").arg(a.ordner);
    return {};
}

QString mitgliederNennen(const QList<qint64>& nummern)
{
    QStringList teile;
    for (qsizetype i = 0; i < nummern.size() && i < GenannteMitgliederJeMeldung; ++i)
        teile.append(QString::number(nummern.at(i)));
    QString text = teile.join(QStringLiteral(", "));
    // The number is the total, not the remainder. With exactly five members nothing is appended.
    if (nummern.size() > GenannteMitgliederJeMeldung)
        text += QStringLiteral(" … (insgesamt %1)").arg(nummern.size());
    return text;
}

// Only a BIC of 8 characters is extended: ABCDDEFF becomes ABCDDEFFXXX. Other lengths, including
// empty, pass unchanged. Values must go through here before being looked up in the set from
// bekannteBICsLesen.
QString bicElfstellig(const QString& bic)
{
    const QString b = sepaKennung(bic);
    return b.size() == 8 ? b + QStringLiteral("XXX") : b;
}

// No value means the query failed and fehler is set; an empty set means the query found no BIC.
// The pointer is written without a check and must not be null.
std::optional<QSet<QString>> bekannteBICsLesen(QSqlDatabase db, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT DISTINCT BIC FROM BLZ WHERE BIC IS NOT NULL"))) {
        *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    QSet<QString> bics;
    while (q.next())
        bics.insert(bicElfstellig(q.value(0).toString()));
    return bics;
}

// Writes through the connection it is given, so the row belongs to the transaction open there and
// disappears if the run is rolled back.
DbFehler SepaKopfSchreiben(QSqlDatabase db, const SepaLaufangaben& a, const SepaLaufkopf& k)
{
    QSqlQuery q(db);
    // The 20 values below are bound by position, so a new column needs its place in all three
    // lists. SummeBetraege is text in cents with 13 digits: 1234.56 becomes 0000000123456.
    // SummeKontonummern is always 17 zeros.
    q.prepare(QStringLiteral(
        "INSERT INTO SepaKopf (SepaIndex, Art, DiskDatum, DateiName, AnzahlDatensaetze, SummeBetraege, "
        "SummeKontonummern, IBAN, BIC, Kontrollsumme, Waehrung, MandantID, SEPAID, NachrichtenID, DatumAnlage, "
        "Anwender, Kontoinhaber, Bankname, Dateien, Entwuerfe) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Kontrollsumme als exakter Betrag (die Spalte ist numerisch); "#,##0.00" ist ihre Anzeige.
    return abfrageAusfuehren(q,
        { k.SepaIndex, k.Art, k.zeitpunkt.toString(QStringLiteral("ddMMyy")), k.pfad, k.anzahl,
            QString::number(k.summe.cent()).rightJustified(13, u'0'), QString(17, u'0'), sepaKennung(a.IBAN),
            sepaKennung(a.BIC), Geld::ausCent(k.summe.cent()).datenbankwert(), QStringLiteral("EUR"),
            sitzung().FirmenID, sepaKennung(a.GlaeubigerId), k.msgId, k.zeitpunkt, k.anwender,
            sepaLaufText(a.Kontoinhaber), a.Bankname, pfadliste(k.dateien.isEmpty() ? QStringList { k.pfad } : k.dateien),
            k.entwuerfe.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(pfadliste(k.entwuerfe)) });
}

SepaKopfdaten SepaKopfdatenBilden(
    const SepaLaufangaben& a, const QString& msgId, const QDateTime& zeitpunkt, qint64 laufnummer, const QString& SeqTp)
{
    SepaKopfdaten k;
    k.painVersion = a.painVersion;
    k.MsgId = msgId;
    k.CreDtTm = zeitpunkt;
    // Without a separate initiating party the account holder takes its place.
    k.InitgPty = sepaLaufText(a.Zahlungsanweisender.isEmpty() ? a.Kontoinhaber : a.Zahlungsanweisender);
    // Takes the sequence type from the parameter, not from the settings, so that several files of
    // one run get different IDs. Programmversion is not filled here.
    k.PmtInfId = SepaPmtInfId(a.Sammlerreferenz, laufnummer, SeqTp);
    k.LclInstrm = a.Lastschriftart;
    k.SeqTp = SeqTp;
    k.Termin = a.Ausfuehrungstermin;
    k.Name = sepaLaufText(a.Kontoinhaber);
    k.IBAN = sepaKennung(a.IBAN);
    k.BIC = sepaKennung(a.BIC);
    k.GlaeubigerId = sepaKennung(a.GlaeubigerId);
    return k;
}

SepaLaufabschluss SepaLaufAbschliessen(
    Transaktion& transaktion, SepaDateiEntwurf& entwurf, bool testlauf, qint64 SepaIndex)
{
    // The draft is moved into a list for the general version and moved back afterwards, so the
    // caller's object reflects the outcome. The run counts as one without noted drafts.
    std::vector<SepaDateiEntwurf> entwuerfe;
    entwuerfe.push_back(std::move(entwurf));
    SepaLaufabschluss abschluss = SepaLaufAbschliessen(transaktion, entwuerfe, testlauf, SepaIndex, false);
    entwurf = std::move(entwuerfe.front());
    return abschluss;
}

// Commit comes before renaming, so no file of a real run gets its final name unless its row is
// stored. After the commit a file error no longer undoes the run: gespeichert stays true while
// fehler is filled, and callers must look at both.
SepaLaufabschluss SepaLaufAbschliessen(Transaktion& transaktion, std::vector<SepaDateiEntwurf>& entwuerfe,
    bool testlauf, qint64 SepaIndex, bool vermerkt)
{
    SepaLaufabschluss abschluss;
    // A test run discards the data but still goes on to the loop below, where its file gets its
    // name.
    if (testlauf)
        transaktion.rollback();
    else if (!transaktion.commit()) {
        // Taken over before the rollback, so the result reports the failed commit. Returning here
        // means no draft is renamed.
        abschluss.dbFehler = transaktion.fehler();
        abschluss.fehler = abschluss.dbFehler.text;
        transaktion.rollback();
        return abschluss;
    } else
        abschluss.gespeichert = true;
    QStringList gruende;
    for (SepaDateiEntwurf& entwurf : entwuerfe) {
        // A draft may only be left for later if the committed row names it. After a test run that
        // row is gone, so false is passed. A failure does not end the loop; the remaining files
        // still get their names.
        if (const QString grund = entwurf.uebernehmen(vermerkt && abschluss.gespeichert); !grund.isEmpty())
            gruende.append(grund);
        if (!entwurf.gesichert().isEmpty())
            abschluss.gesichert.append(entwurf.gesichert());
    }
    if (!gruende.isEmpty()) {
        const QString grund = gruende.join(QStringLiteral("; "));
        abschluss.fehler = testlauf
            ? QStringLiteral("Die SEPA-Datei des Testlaufs konnte nicht gespeichert werden: %1").arg(grund)
            : QStringLiteral("Der Lauf %1 ist gespeichert, seine SEPA-Datei konnte aber nicht gespeichert werden "
                             "(sie lässt sich aus dem Lauf neu erstellen): %2")
                  .arg(SepaIndex)
                  .arg(grund);
        if (abschluss.gespeichert && vermerkt)
            abschluss.fehler += QStringLiteral(" Die Datei liegt fertig geprüft als Entwurf im Ordner; ist ihr Name "
                                               "wieder frei, gibt ihn der nächste Start (oder tavctl lauf-pruefen) ihr.");
        // Leaves before the note is deleted, so LaufdateienPruefen can still find the drafts.
        return abschluss;
    }
    // Alle Dateien stehen: der Vermerk ist erledigt. Scheitert das Löschen, findet die nächste
    // Prüfung die Dateien an ihrem Platz und löscht ihn dann.
    if (abschluss.gespeichert && vermerkt)
        static_cast<void>(entwuerfeSetzen(SepaIndex, QVariant(QMetaType::fromType<QString>())));
    return abschluss;
}

QString Laufdateipruefung::meldung() const
{
    QStringList teile;
    if (!fertiggestellt.isEmpty()) {
        QStringList pfade;
        for (const QString& pfad : fertiggestellt)
            pfade.append(QDir::toNativeSeparators(pfad));
        teile.append(QStringLiteral("Nach einem Abbruch fertiggestellt: ") + pfade.join(QStringLiteral(", ")));
    }
    teile.append(fehlend);
    if (fehler.istFehler())
        teile.append(QStringLiteral("Die Dateien der Läufe konnten nicht geprüft werden: ") + fehler.text);
    return teile.join(u'\n');
}

// Repairs runs whose note was never cleared. A file is done if its draft can be taken over now or
// if the right file already stands at its place; otherwise a message is recorded and the note
// stays for the next check. Repeated calls do no harm, because files finished earlier are
// recognised by their message ID.
Laufdateipruefung LaufdateienPruefen()
{
    Laufdateipruefung ergebnis;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT SepaIndex, DateiName, Dateien, Entwuerfe, NachrichtenID FROM SepaKopf "
                               "WHERE Entwuerfe IS NOT NULL AND Entwuerfe <> '' ORDER BY SepaIndex"))) {
        ergebnis.fehler = abfrageFehler(q);
        return ergebnis;
    }
    struct Offen {
        qint64 SepaIndex;
        QStringList dateien, entwuerfe;
        QString msgId;
    };
    QList<Offen> offen;
    while (q.next()) {
        QStringList dateien = pfadeLesen(q.value(2));
        // Rows without a file list fall back to the single path in DateiName.
        if (dateien.isEmpty())
            dateien = pfadeLesen(q.value(1));
        offen.append({ q.value(0).toLongLong(), dateien, pfadeLesen(q.value(3)), q.value(4).toString() });
    }
    // Releases the finished SELECT before the updates below use the same connection; some drivers
    // do not accept a second statement while a result is open.
    q = QSqlQuery();
    for (const Offen& lauf : offen) {
        bool vollstaendig = true;
        for (qsizetype i = 0; i < lauf.dateien.size(); ++i) {
            const QString& pfad = lauf.dateien.at(i);
            // If the draft list is shorter than the file list, value() gives an empty string,
            // which counts as no draft.
            const QString entwurf = lauf.entwuerfe.value(i);
            // Die Datei des Laufs trägt seine Nachrichten-ID (bei mehreren Dateien mit dem Sequenztyp dahinter).
            const auto gehoertZumLauf = [&lauf](const QString& datei) {
                const QString id = SepaDateiNachrichtenId(datei);
                // With the run's ID "ID-240305-1407", both that ID and "ID-240305-1407-RCUR"
                // match, but "ID-240305-14075" does not, thanks to the hyphen. A run without a
                // message ID matches no file.
                return !lauf.msgId.isEmpty() && (id == lauf.msgId || id.startsWith(lauf.msgId + u'-'));
            };
            if (!entwurf.isEmpty() && QFileInfo::exists(entwurf)) {
                // The three steps depend on each other: each runs only while no reason has been
                // found, so a draft that is invalid or belongs to another run is never renamed.
                QString grund = SepaDateiPruefen(entwurf);
                if (grund.isEmpty() && !gehoertZumLauf(entwurf))
                    grund = QStringLiteral("Der Entwurf gehört nicht zu diesem Lauf.");
                if (grund.isEmpty())
                    grund = SepaEntwurfUebernehmen(entwurf, pfad, lauf.SepaIndex);
                if (grund.isEmpty()) {
                    ergebnis.fertiggestellt.append(pfad);
                    continue;
                }
                vollstaendig = false;
                ergebnis.fehlend.append(fehlendeDatei(lauf.SepaIndex, pfad) + u' ' + grund);
                continue;
            }
            // Ohne Entwurf: entweder steht die Datei schon (der Abbruch kam nach dem Umbenennen), oder sie fehlt.
            if (QFileInfo::exists(pfad) && gehoertZumLauf(pfad))
                continue;
            vollstaendig = false;
            ergebnis.fehlend.append(fehlendeDatei(lauf.SepaIndex, pfad));
        }
        // One file still open keeps the note for the whole run. If clearing fails, the next check
        // finds the files in place and tries again.
        if (vollstaendig)
            if (DbFehler f = entwuerfeSetzen(lauf.SepaIndex, QVariant(QMetaType::fromType<QString>())); f.istFehler())
                ergebnis.fehler = f;
    }
    return ergebnis;
}

// For use after a successful re-creation; otherwise the next check would still look for the old
// drafts.
DbFehler LaufentwuerfeErledigt(qint64 SepaIndex)
{
    return entwuerfeSetzen(SepaIndex, QVariant(QMetaType::fromType<QString>()));
}
