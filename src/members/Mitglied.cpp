#include "Mitglied.h"

#include <QSqlRecord>
#include <QVariant>

namespace {

class Leser
{
public:
    explicit Leser(const QSqlRecord &satz) : m_satz(satz) { }

    QVariant wert(const char *spalte) const
    {
        const int i = m_satz.indexOf(QLatin1String(spalte));
        return i < 0 ? QVariant() : m_satz.value(i);
    }
    QString text(const char *spalte) const
    {
        const QVariant w = wert(spalte);
        return w.isNull() ? QString() : w.toString();
    }
    qint64 zahl(const char *spalte) const { return wert(spalte).toLongLong(); }
    std::optional<qint64> schluessel(const char *spalte) const
    {
        const QVariant w = wert(spalte);
        if (w.isNull())
            return std::nullopt;
        return w.toLongLong();
    }
    QDate datum(const char *spalte) const
    {
        const QVariant w = wert(spalte);
        return w.isNull() ? QDate() : w.toDate();
    }
    QDateTime zeitpunkt(const char *spalte) const
    {
        const QVariant w = wert(spalte);
        return w.isNull() ? QDateTime() : w.toDateTime();
    }
    bool jaNein(const char *spalte) const { return wert(spalte).toBool(); }
    Geld geld(const char *spalte) const { return Geld::ausVariant(wert(spalte)); }

private:
    const QSqlRecord &m_satz;
};

} // namespace

Mitglied mitgliedAusDatensatz(const QSqlRecord &satz)
{
    const Leser l(satz);
    Mitglied m;
    m.FirmenID = l.zahl("FirmenID");
    m.MitgliederID = l.zahl("MitgliederID");
    m.PersonalID = l.zahl("PersonalID");
    m.TeamPersonalID = l.zahl("TeamPersonalID");
    m.Verarbeitungsstatus = static_cast<int>(l.zahl("Verarbeitungsstatus"));
    m.AnredeID = l.schluessel("AnredeID");
    m.TitelID = l.schluessel("TitelID");
    m.Name = l.text("Name");
    m.Vorname = l.text("Vorname");
    m.PAnrede = l.text("PAnrede");
    m.Geburtsdatum = l.datum("Geburtsdatum");
    m.Geschlecht = l.text("Geschlecht");
    m.FamilienstandID = l.schluessel("FamilienstandID");
    if (const auto kinder = l.schluessel("AnzahlKinder"))
        m.AnzahlKinder = static_cast<int>(*kinder);
    m.BerufID = l.schluessel("BerufID");
    m.Matchcode = l.text("Matchcode");
    m.LogoDatei = l.text("LogoDatei");
    m.Strasse = l.text("Strasse");
    m.plz = l.text("plz");
    m.Ort = l.text("Ort");
    m.region = l.text("region");
    m.Land = l.text("Land");
    m.Telefon = l.text("Telefon");
    m.Telefax = l.text("Telefax");
    m.Mobil = l.text("Mobil");
    m.Email = l.text("Email");
    m.Internet = l.text("Internet");
    m.MitgliedSeit = l.datum("MitgliedSeit");
    m.GueltigAb = l.datum("GueltigAb");
    m.NaechsteFaelligkeit = l.datum("NaechsteFaelligkeit");
    m.LetzteZahlung = l.datum("LetzteZahlung");
    m.Austrittsdatum = l.datum("Austrittsdatum");
    m.BeitragsID = l.schluessel("BeitragsID");
    m.Mitgliedsbetrag = l.geld("Mitgliedsbetrag");
    m.EinzugsID = l.schluessel("EinzugsID");
    m.ErloeskontoID = l.schluessel("ErloeskontoID");
    m.BearbeitungsgebuehrJN = l.jaNein("BearbeitungsgebuehrJN");
    m.Bearbeitungsbetrag = l.geld("Bearbeitungsbetrag");
    m.ErstAbbuchungJN = l.jaNein("ErstAbbuchungJN");
    m.AusweisErstelltAm = l.datum("AusweisErstelltAm");
    m.AusweisGueltigBis = l.text("AusweisGueltigBis");
    m.BankeinzugJN = l.jaNein("BankeinzugJN");
    m.AbbuchungJN = l.jaNein("AbbuchungJN");
    m.Kontoinhaber = l.text("Kontoinhaber");
    m.Konto = l.text("Konto");
    m.blz = l.text("blz");
    m.IBAN = l.text("IBAN");
    m.BIC = l.text("BIC");
    m.Bankname = l.text("Bankname");
    m.MandatsID = l.text("MandatsID");
    m.AusgestelltAm = l.datum("AusgestelltAm");
    m.SepaType = l.text("SepaType");
    m.SepaZweck = l.text("SepaZweck");
    m.MitgliedJN = l.jaNein("MitgliedJN");
    m.EhrenamtlichJN = l.jaNein("EhrenamtlichJN");
    m.AuMitgliederJN = l.jaNein("AuMitgliederJN");
    m.OMitgliederJN = l.jaNein("OMitgliederJN");
    m.BesitzerJN = l.jaNein("BesitzerJN");
    m.VermittlerJN = l.jaNein("VermittlerJN");
    m.PflegestelleJN = l.jaNein("PflegestelleJN");
    m.DatenschutzJN = l.jaNein("DatenschutzJN");
    m.InformationJN = l.jaNein("InformationJN");
    m.SperreJN = l.jaNein("SperreJN");
    m.DatumSperre = l.datum("DatumSperre");
    m.InfoDatei = l.text("InfoDatei");
    m.KategorieID = l.schluessel("KategorieID");
    m.AbteilungID = l.schluessel("AbteilungID");
    m.Bemerkungen = l.text("Bemerkungen");
    m.DatumAnlage = l.zeitpunkt("DatumAnlage");
    m.Anwender = l.text("Anwender");
    m.DatumAenderung = l.zeitpunkt("DatumAenderung");
    m.AenderungsAnwender = l.text("AenderungsAnwender");
    m.PersonalName = l.text("PersonalName");
    return m;
}
