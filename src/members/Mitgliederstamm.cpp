#include "Mitgliederstamm.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <utility>

namespace {

using Spaltenwerte = QList<std::pair<QString, QVariant>>;

QVariant text(const QString &wert)
{
    // Ein Null-QString würde als NULL gebunden; leere Eingaben sind aber leerer Text.
    return wert.isNull() ? QVariant(QStringLiteral("")) : QVariant(wert);
}

QVariant datum(const QDate &wert)
{
    return wert.isValid() ? QVariant(wert) : QVariant(QMetaType::fromType<QDate>());
}

QVariant schluessel(const std::optional<qint64> &wert)
{
    return wert ? QVariant(*wert) : QVariant(QMetaType::fromType<qint64>());
}

/// Der Beitrag wird auf drei Nachkommastellen gerundet gespeichert (kaufmännisch).
Geld aufTausendstel(Geld betrag)
{
    const std::int64_t z = betrag.zehntausendstel();
    const std::int64_t gerundet = (z >= 0 ? z + 5 : z - 5) / 10 * 10;
    return Geld::ausZehntausendstel(gerundet);
}

QString sepaZweckBereinigt(QString zweck)
{
    zweck.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    zweck.replace(QLatin1Char('\r'), QLatin1Char(' '));
    zweck.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return zweck.left(140);
}

/// Die Spalten, die Anlegen und Ändern gemeinsam schreiben, in ihrer festen Reihenfolge.
Spaltenwerte gemeinsameWerte(const Mitglied &m)
{
    const QString blz = m.blz.left(8).trimmed();
    const bool gebuehr = m.BearbeitungsgebuehrJN;
    QDate sperre = m.SperreJN ? m.DatumSperre : QDate();
    if (m.SperreJN && !sperre.isValid())
        sperre = QDate::currentDate();
    return {
        { QStringLiteral("AnredeID"), schluessel(m.AnredeID) },
        { QStringLiteral("TitelID"), schluessel(m.TitelID) },
        { QStringLiteral("Name"), text(m.Name) },
        { QStringLiteral("Vorname"), text(m.Vorname) },
        { QStringLiteral("Strasse"), text(m.Strasse) },
        { QStringLiteral("region"), text(m.region) },
        { QStringLiteral("plz"), text(m.plz) },
        { QStringLiteral("Ort"), text(m.Ort) },
        { QStringLiteral("Land"), text(m.Land) },
        { QStringLiteral("Telefon"), text(m.Telefon) },
        { QStringLiteral("Telefax"), text(m.Telefax) },
        { QStringLiteral("Mobil"), text(m.Mobil) },
        { QStringLiteral("Email"), text(m.Email) },
        { QStringLiteral("Internet"), text(m.Internet) },
        { QStringLiteral("Geburtsdatum"), datum(m.Geburtsdatum) },
        { QStringLiteral("MitgliedSeit"), datum(m.MitgliedSeit) },
        { QStringLiteral("GueltigAb"), datum(m.GueltigAb) },
        { QStringLiteral("Kontoinhaber"), text(m.Kontoinhaber) },
        { QStringLiteral("LogoDatei"), text(m.LogoDatei) },
        { QStringLiteral("Mitgliedsbetrag"), aufTausendstel(m.Mitgliedsbetrag).datenbankwert() },
        { QStringLiteral("BeitragsID"), schluessel(m.BeitragsID) },
        { QStringLiteral("BearbeitungsgebuehrJN"), gebuehr },
        { QStringLiteral("Bearbeitungsbetrag"), (gebuehr ? m.Bearbeitungsbetrag : Geld()).datenbankwert() },
        { QStringLiteral("KategorieID"), schluessel(m.KategorieID) },
        { QStringLiteral("ErloeskontoID"), schluessel(m.ErloeskontoID) },
        { QStringLiteral("OMitgliederJN"), m.OMitgliederJN },
        { QStringLiteral("EhrenamtlichJN"), m.EhrenamtlichJN },
        { QStringLiteral("AuMitgliederJN"), m.AuMitgliederJN },
        { QStringLiteral("BesitzerJN"), m.BesitzerJN },
        { QStringLiteral("ErstAbbuchungJN"), m.ErstAbbuchungJN },
        { QStringLiteral("EinzugsID"), schluessel(m.EinzugsID) },
        { QStringLiteral("AbbuchungJN"), m.AbbuchungJN && m.BankeinzugJN },
        { QStringLiteral("blz"), blz.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(blz) },
        { QStringLiteral("BankeinzugJN"), m.BankeinzugJN },
        { QStringLiteral("DatenschutzJN"), m.DatenschutzJN },
        { QStringLiteral("Konto"), text(m.Konto) },
        { QStringLiteral("IBAN"), text(m.IBAN) },
        { QStringLiteral("MandatsID"), m.MandatsID.trimmed().isEmpty() ? QStringLiteral("00002") : m.MandatsID },
        { QStringLiteral("BIC"), text(m.BIC) },
        { QStringLiteral("AusgestelltAm"), datum(m.AusgestelltAm) },
        { QStringLiteral("InformationJN"), m.InformationJN },
        { QStringLiteral("InfoDatei"), text(m.InfoDatei) },
        { QStringLiteral("Bankname"), text(m.Bankname) },
        { QStringLiteral("MitgliedJN"), m.MitgliedJN },
        { QStringLiteral("VermittlerJN"), m.VermittlerJN },
        { QStringLiteral("PflegestelleJN"), m.PflegestelleJN },
        { QStringLiteral("SperreJN"), m.SperreJN },
        { QStringLiteral("DatumSperre"), datum(sperre) },
        { QStringLiteral("PAnrede"), text(m.PAnrede) },
        { QStringLiteral("BerufID"), schluessel(m.BerufID) },
        { QStringLiteral("Bemerkungen"), text(m.Bemerkungen) },
        { QStringLiteral("SepaZweck"), text(sepaZweckBereinigt(m.SepaZweck)) },
        { QStringLiteral("SepaType"), m.SepaType.trimmed().isEmpty() ? QStringLiteral("FRST") : m.SepaType.left(4) },
        { QStringLiteral("AusweisGueltigBis"), text(m.AusweisGueltigBis.left(7)) },
        { QStringLiteral("Matchcode"), text(m.Matchcode) },
        { QStringLiteral("AusweisErstelltAm"), datum(m.AusweisErstelltAm) },
        { QStringLiteral("AnzahlKinder"), m.AnzahlKinder ? QVariant(*m.AnzahlKinder) : QVariant(QMetaType::fromType<int>()) },
        { QStringLiteral("AbteilungID"), schluessel(m.AbteilungID) },
        { QStringLiteral("Geschlecht"), text(m.Geschlecht.left(1)) },
        { QStringLiteral("FamilienstandID"), schluessel(m.FamilienstandID) },
    };
}

DbFehler fehlerVon(const QSqlQuery &q)
{
    return dbFehlerKlassifizieren(q.lastError());
}

DbFehler ausfuehren(QSqlQuery &q, const QString &sql, const QVariantList &werte)
{
    if (!q.prepare(sql))
        return fehlerVon(q);
    for (const QVariant &w : werte)
        q.addBindValue(w);
    if (!q.exec())
        return fehlerVon(q);
    return {};
}

DbFehler keinMitglied(qint64 MitgliederID)
{
    return { Jet::KeinAktuellerDatensatz, QStringLiteral("Das Mitglied %1 gibt es nicht.").arg(MitgliederID) };
}

/// Ein Statuswechsel: eine Änderung der Zeile samt Änderungsstempel, in einer Transaktion.
DbFehler zeileAendern(qint64 FirmenID, qint64 MitgliederID, Spaltenwerte werte)
{
    werte.append({ QStringLiteral("DatumAenderung"), QDateTime::currentDateTime() });
    werte.append({ QStringLiteral("AenderungsAnwender"), text(sitzung().Anwender) });
    QStringList zuweisungen;
    QVariantList bindungen;
    for (const auto &[spalte, wert] : std::as_const(werte)) {
        zuweisungen.append(spalte + QStringLiteral(" = ?"));
        bindungen.append(wert);
    }
    bindungen << FirmenID << MitgliederID;
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    QSqlQuery q(db);
    if (auto f = ausfuehren(q, QStringLiteral("UPDATE Mitgliederstamm SET %1 WHERE FirmenID = ? AND MitgliederID = ?")
                                   .arg(zuweisungen.join(QStringLiteral(", "))),
                            bindungen);
        f.istFehler())
        return f;
    if (q.numRowsAffected() == 0)
        return keinMitglied(MitgliederID);
    if (!t.commit())
        return t.fehler();
    return {};
}

} // namespace

std::optional<Mitglied> mitgliedLesen(qint64 FirmenID, qint64 MitgliederID, DbFehler *fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    const DbFehler f = ausfuehren(
        q,
        QStringLiteral("SELECT m.*, COALESCE(p.Name, '') || CASE WHEN COALESCE(p.Vorname, '') = '' THEN '' "
                       "ELSE ', ' || p.Vorname END AS PersonalName "
                       "FROM Mitgliederstamm m LEFT JOIN PersonalstammExtern p "
                       "ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID "
                       "WHERE m.FirmenID = ? AND m.MitgliederID = ?"),
        { FirmenID, MitgliederID });
    if (fehler)
        *fehler = f;
    if (f.istFehler() || !q.next())
        return std::nullopt;
    return mitgliedAusDatensatz(q.record());
}

DbFehler mitgliedAnlegen(const Mitglied &m)
{
    if (m.MitgliederID <= 0)
        return typfehler(QStringLiteral("Die Mitglieder-Nr fehlt."));
    if (!m.GueltigAb.isValid())
        return typfehler(QStringLiteral("Das Datum der Erstzahlung fehlt."));
    Mitglied neu = m;
    neu.SepaZweck = QStringLiteral("Mitglieder-Nr ") + QString::number(m.MitgliederID);
    Spaltenwerte werte {
        { QStringLiteral("FirmenID"), m.FirmenID },
        { QStringLiteral("MitgliederID"), m.MitgliederID },
        { QStringLiteral("PersonalID"), m.PersonalID },
        { QStringLiteral("TeamPersonalID"), m.TeamPersonalID },
        { QStringLiteral("Verarbeitungsstatus"), Mitgliedsstatus::Angelegt },
        { QStringLiteral("NaechsteFaelligkeit"), m.GueltigAb },
        { QStringLiteral("DatumAnlage"), QDateTime::currentDateTime() },
        { QStringLiteral("Anwender"), text(sitzung().Anwender) },
    };
    werte.append(gemeinsameWerte(neu));
    QStringList spalten;
    QStringList platzhalter;
    QVariantList bindungen;
    for (const auto &[spalte, wert] : std::as_const(werte)) {
        spalten.append(spalte);
        platzhalter.append(QStringLiteral("?"));
        bindungen.append(wert);
    }
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    QSqlQuery q(db);
    if (auto f = ausfuehren(q, QStringLiteral("INSERT INTO Mitgliederstamm (%1) VALUES (%2)")
                                   .arg(spalten.join(QStringLiteral(", ")), platzhalter.join(QStringLiteral(", "))),
                            bindungen);
        f.istFehler())
        return f;
    if (!t.commit())
        return t.fehler();
    return {};
}

DbFehler mitgliedAendern(const Mitglied &m)
{
    Spaltenwerte werte { { QStringLiteral("Austrittsdatum"), datum(m.Austrittsdatum) } };
    // Die Fälligkeit rückt der Einzugslauf vor; ohne Eingabe bleibt sie, wie sie ist.
    if (m.NaechsteFaelligkeit.isValid())
        werte.append({ QStringLiteral("NaechsteFaelligkeit"), m.NaechsteFaelligkeit });
    werte.append(gemeinsameWerte(m));
    return zeileAendern(m.FirmenID, m.MitgliederID, werte);
}

DbFehler mitgliedAktivieren(qint64 FirmenID, qint64 MitgliederID)
{
    return zeileAendern(FirmenID, MitgliederID, { { QStringLiteral("Verarbeitungsstatus"), Mitgliedsstatus::Aktiv } });
}

DbFehler mitgliedStornieren(qint64 FirmenID, qint64 MitgliederID, const QString &Bemerkungen)
{
    return zeileAendern(FirmenID, MitgliederID,
                        { { QStringLiteral("Verarbeitungsstatus"), Mitgliedsstatus::Storniert },
                          { QStringLiteral("Austrittsdatum"), QDate::currentDate() },
                          { QStringLiteral("Bemerkungen"), text(Bemerkungen) } });
}

DbFehler mitgliedKuendigen(qint64 FirmenID, qint64 MitgliederID, const QDate &Austrittsdatum,
                           const QString &Bemerkungen)
{
    if (!Austrittsdatum.isValid())
        return typfehler(QStringLiteral("Das Datum \"Beendet am\" fehlt."));
    DbFehler f;
    const auto m = mitgliedLesen(FirmenID, MitgliederID, &f);
    if (f.istFehler())
        return f;
    if (!m)
        return keinMitglied(MitgliederID);
    const int status = kuendigungBeendetSofort(Austrittsdatum, m->NaechsteFaelligkeit) ? Mitgliedsstatus::Gekuendigt
                                                                                       : m->Verarbeitungsstatus;
    return zeileAendern(FirmenID, MitgliederID,
                        { { QStringLiteral("Austrittsdatum"), Austrittsdatum },
                          { QStringLiteral("Bemerkungen"), text(Bemerkungen) },
                          { QStringLiteral("Verarbeitungsstatus"), status } });
}

bool kuendigungBeendetSofort(const QDate &Austrittsdatum, const QDate &NaechsteFaelligkeit)
{
    return Austrittsdatum.isValid() && NaechsteFaelligkeit.isValid() && Austrittsdatum < NaechsteFaelligkeit;
}

QString systemkuendigungBemerkung()
{
    return QStringLiteral("Mitglied wurde das durch System gekündigt, weil das nächste Fälligkeitsdatum das "
                          "Austrittsdatum überschreitet.");
}

QDate faelligkeitNachEinzug(const QDate &NaechsteFaelligkeit, int IntervallMonate)
{
    return NaechsteFaelligkeit.addMonths(IntervallMonate);
}

bool nachEinzugKuendigen(const QDate &Austrittsdatum, const QDate &neueFaelligkeit)
{
    return Austrittsdatum.isValid() && neueFaelligkeit.isValid() && Austrittsdatum <= neueFaelligkeit;
}

bool bankverbindungVergeben(const QString &blz, const QString &Kontoinhaber, const QString &Konto, DbFehler *fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    const DbFehler f = ausfuehren(q,
                                  QStringLiteral("SELECT 1 FROM Mitgliederstamm WHERE blz = ? AND Kontoinhaber = ? "
                                                 "AND Konto = ? LIMIT 1"),
                                  { blz.left(8).trimmed(), text(Kontoinhaber), text(Konto) });
    if (fehler)
        *fehler = f;
    return f.istFehler() || q.next();
}

bool AusweisErstelltAmSetzen(qint64 MitgliederID)
{
    QSqlQuery q(hauptverbindung());
    const DbFehler f = ausfuehren(q, QStringLiteral("UPDATE Mitgliederstamm SET AusweisErstelltAm = ? WHERE MitgliederID = ?"),
                                  { QDate::currentDate(), MitgliederID });
    if (f.istFehler()) {
        fehlerProtokollieren(f, QStringLiteral("Fehler beim Setzen des Ausstellungsdatums"),
                             QStringLiteral("AusweisErstelltAmSetzen"));
        return false;
    }
    return true;
}

bool MitgliedAusweisGueltigBis(qint64 MitgliederID, const QString &GueltigBis)
{
    QSqlQuery q(hauptverbindung());
    const DbFehler f = ausfuehren(q, QStringLiteral("UPDATE Mitgliederstamm SET AusweisGueltigBis = ? WHERE MitgliederID = ?"),
                                  { text(GueltigBis.left(7)), MitgliederID });
    if (f.istFehler()) {
        fehlerProtokollieren(f, QStringLiteral("Fehler beim ändern des Ausweises"),
                             QStringLiteral("modFunktion.MitgliedAusweisGueltigBis"));
        return false;
    }
    return true;
}

QString ausweisGueltigBisAb(const QDate &datum)
{
    if (!datum.isValid())
        return {};
    return QStringLiteral("%1/%2").arg(datum.month(), 2, 10, QLatin1Char('0')).arg(datum.year() + 1);
}

QString ausweisGueltigBisVerlaengern(const QString &GueltigBis, const QDate &heute)
{
    const QStringList teile = GueltigBis.trimmed().split(QLatin1Char('/'));
    bool monatOk = false;
    bool jahrOk = false;
    const int monat = teile.size() == 2 ? teile.at(0).toInt(&monatOk) : 0;
    const int jahr = teile.size() == 2 ? teile.at(1).toInt(&jahrOk) : 0;
    if (!monatOk || !jahrOk || monat < 1 || monat > 12)
        return ausweisGueltigBisAb(heute);
    return QStringLiteral("%1/%2").arg(monat, 2, 10, QLatin1Char('0')).arg(jahr + 1);
}

bool istBetrag(const QString &text)
{
    return !text.trimmed().isEmpty() && Geld::ausText(text.trimmed()).has_value();
}

DbFehler typfehler(const QString &was)
{
    return { Jet::Datentypkonflikt, was };
}
