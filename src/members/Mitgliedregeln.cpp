/*
 * Holds the rules for member data that need no database: defaults for a new member, derived texts,
 * checks of typed values and the form in which values are stored. The functions keep no state and
 * take the current day as an argument. For an edit, eingabeUebernehmen first puts back the loaded
 * value wherever nothing was typed, and speicherform then applies the storage rules to what
 * differs from the earlier record. Both walk the columns of mitgliedspalten().
 */
#include "Mitgliedregeln.h"

#include <QStringList>

namespace {

/// Der Beitrag wird auf drei Nachkommastellen gerundet gespeichert (kaufmännisch).
Geld aufTausendstel(Geld betrag)
{
    // Integer division cuts towards zero, so the 5 has to carry the sign of the amount. 12,3456 is
    // 123456, plus 5 gives 123461, and / 10 * 10 leaves 123460, that is 12,346; -12,3455 becomes
    // -12,346.
    const std::int64_t z = betrag.zehntausendstel();
    return Geld::ausZehntausendstel((z >= 0 ? z + 5 : z - 5) / 10 * 10);
}

} // namespace

Mitglied neuesMitglied(const QDate& heute)
{
    Mitglied m;
    m.Land = QStringLiteral("DE");
    m.MitgliedSeit = heute;
    m.GueltigAb = heute.addDays(15);
    m.NaechsteFaelligkeit = m.GueltigAb;
    m.AusweisErstelltAm = heute;
    // Counts from the first payment, not from today: on 20.12.2024 GueltigAb is 04.01.2025 and the
    // card runs until "01/2026".
    m.AusweisGueltigBis = ausweisGueltigBisAb(m.GueltigAb);
    m.MitgliedJN = true;
    m.Geburtsdatum = heute.addYears(-10);
    m.SepaType = QStringLiteral("FRST");
    return m;
}

QString persoenlicheAnrede(const QString& anrede, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return {};
    if (anrede.trimmed() == QLatin1String("Herr"))
        return QStringLiteral("Sehr geehrter Herr ") + n;
    if (anrede.trimmed() == QLatin1String("Frau"))
        return QStringLiteral("Sehr geehrte Frau ") + n;
    return {};
}

QString kontoinhaberAusNamen(const QString& name, const QString& vorname)
{
    if (name.trimmed().isEmpty() || vorname.trimmed().isEmpty())
        return {};
    return name.trimmed() + QLatin1Char(' ') + vorname.trimmed();
}

QString mandatsreferenzOderVorgabe(const QString& eingabe)
{
    // Trimming only decides whether the input is empty; a reference that is given comes back with
    // its spaces.
    return eingabe.trimmed().isEmpty() ? MandatsreferenzVorgabe : eingabe;
}

QString sepaZweckAusNummer(const QString& nummer)
{
    return nummer.trimmed().isEmpty() ? QString() : QStringLiteral("Mitglieds-Nr ") + nummer.trimmed();
}

QString sepaZweckAusFaelligkeit(const QDate& faelligkeit)
{
    return faelligkeit.isValid()
        ? QStringLiteral("Ihr Beitrag bis ") + faelligkeit.toString(QStringLiteral("dd.MM.yyyy"))
        : QString();
}

QString sepaZweckNeuesMitglied(qint64 MitgliederID)
{
    return QStringLiteral("Mitglieder-Nr ") + QString::number(MitgliederID);
}

QString sepaZweckBereinigt(QString zweck)
{
    // The pair must go first: otherwise "A\r\nB" would end up with two spaces instead of one. The
    // cut comes last, when the length is final.
    zweck.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    zweck.replace(QLatin1Char('\r'), QLatin1Char(' '));
    zweck.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return zweck.left(SepaZweckLaenge);
}

QString ausweisGueltigBisAb(const QDate& datum)
{
    if (!datum.isValid())
        return {};
    // The month is padded to two digits: 05.03.2025 gives "03/2026".
    return QStringLiteral("%1/%2").arg(datum.month(), 2, 10, QLatin1Char('0')).arg(datum.year() + 1);
}

QString ausweisGueltigBisVerlaengern(const QString& GueltigBis, const QDate& heute)
{
    const QStringList teile = GueltigBis.trimmed().split(QLatin1Char('/'));
    bool monatOk = false;
    bool jahrOk = false;
    const int monat = teile.size() == 2 ? teile.at(0).toInt(&monatOk) : 0;
    const int jahr = teile.size() == 2 ? teile.at(1).toInt(&jahrOk) : 0;
    // Without exactly two parts both flags stay false, so "2025" falls back to today just like
    // "13/2025"; "6/2025" is accepted and becomes "06/2026".
    if (!monatOk || !jahrOk || monat < 1 || monat > 12)
        return ausweisGueltigBisAb(heute);
    return QStringLiteral("%1/%2").arg(monat, 2, 10, QLatin1Char('0')).arg(jahr + 1);
}

bool istBetrag(const QString& text)
{
    const auto betrag = Geld::ausText(text.trimmed());
    // Text that cannot be read yields no value and so false; zero is a valid amount.
    return betrag && *betrag >= Geld();
}

std::optional<int> intervallMonate(const QString& text)
{
    bool ok = false;
    const int monate = text.trimmed().toInt(&ok);
    return ok && monate >= 1 ? std::optional<int>(monate) : std::nullopt;
}

QString betragText(Geld betrag, int mindestStellen) { return betrag.anzeige(mindestStellen); }

Mitglied eingabeUebernehmen(const Mitglied& geladen, const Mitglied& gezeigt, const Mitglied& eingabe)
{
    Mitglied ergebnis = eingabe;
    for (const Mitgliedspalte& s : mitgliedspalten()) {
        // Compares with what was shown, not with what was loaded, because the display may differ
        // from the stored value without anyone having typed.
        if (gleicherWert(s, eingabe, gezeigt))
            wertUebernehmen(s, ergebnis, geladen);
    }
    return ergebnis;
}

Mitglied speicherform(const Mitglied& neu, const Mitglied* vorher, const QDate& heute)
{
    // n follows every rule in full; for an edit it is only the source from which changed columns
    // are taken.
    Mitglied n = neu;
    n.blz = neu.blz.left(8).trimmed();
    n.Mitgliedsbetrag = aufTausendstel(neu.Mitgliedsbetrag);
    if (!neu.BearbeitungsgebuehrJN)
        n.Bearbeitungsbetrag = Geld();
    n.AbbuchungJN = neu.AbbuchungJN && neu.BankeinzugJN;
    // A lock without a valid date starts today; without a lock, a date left in the field is
    // dropped.
    n.DatumSperre = !neu.SperreJN ? QDate() : neu.DatumSperre.isValid() ? neu.DatumSperre : heute;
    n.MandatsID = mandatsreferenzOderVorgabe(neu.MandatsID);
    n.SepaType = neu.SepaType.trimmed().isEmpty() ? QStringLiteral("FRST") : neu.SepaType.trimmed().left(4);
    n.SepaZweck = sepaZweckBereinigt(neu.SepaZweck);
    n.AusweisGueltigBis = neu.AusweisGueltigBis.left(7);
    n.Geschlecht = neu.Geschlecht.left(1);
    if (!vorher)
        return n;

    Mitglied ergebnis = neu;
    for (const Mitgliedspalte& s : mitgliedspalten())
        wertUebernehmen(s, ergebnis, gleicherWert(s, neu, *vorher) ? *vorher : n);
    // Spalten, die nur zusammen stimmen: ändert sich eine, gelten die Regeln für alle.
    const auto gruppe = [&](auto... felder) {
        // Compares the input with the earlier record, so the choice made per column above does not
        // matter. If the fee flag is switched off while the amount stays at 5, the loop keeps the
        // 5 and the group sets it to 0.
        if (((neu.*felder != vorher->*felder) || ...))
            ((ergebnis.*felder = n.*felder), ...);
    };
    gruppe(&Mitglied::BearbeitungsgebuehrJN, &Mitglied::Bearbeitungsbetrag);
    gruppe(&Mitglied::BankeinzugJN, &Mitglied::AbbuchungJN);
    gruppe(&Mitglied::SperreJN, &Mitglied::DatumSperre);
    return ergebnis;
}
