#include "Kontoauszugszeile.h"

#include <QCryptographicHash>
#include <QHash>

std::optional<Geld> Kontoauszugszeile::eingezogenerBetrag() const
{
    if (Ursprungsbetrag && *Ursprungsbetrag != Geld())
        return *Ursprungsbetrag < Geld() ? -*Ursprungsbetrag : *Ursprungsbetrag;
    if (!Betrag)
        return std::nullopt;
    Geld betrag = *Betrag < Geld() ? -*Betrag : *Betrag;
    if (Auslagenersatz)
        betrag -= *Auslagenersatz < Geld() ? -*Auslagenersatz : *Auslagenersatz;
    return betrag;
}

namespace {

QByteArray zeileninhalt(const Kontoauszugszeile& z, QString& puffer)
{
    const auto betrag = [](const std::optional<Geld>& g) { return g ? g->technisch() : QString(); };
    const QString felder[] { z.Auftragskonto, z.Buchungstag.toString(Qt::ISODate), z.Valutadatum.toString(Qt::ISODate),
        z.Buchungstext, z.Verwendungszweck, z.GlaeubigerID, z.Mandatsreferenz, z.EndToEndId, z.Sammlerreferenz,
        betrag(z.Ursprungsbetrag), betrag(z.Auslagenersatz), z.Name, z.IBAN, z.BIC, betrag(z.Betrag), z.Waehrung, z.Info,
        z.Buchungscode, z.Rueckgabegrund };
    // Die Einheitentrennung (0x1F) steht in keinem Feld: verschobene Felder ergeben andere Inhalte.
    puffer.resize(0); // behält den Speicher für die nächste Zeile
    for (const QString& feld : felder) {
        if (&feld != felder)
            puffer.append(QChar(0x1F));
        puffer.append(feld);
    }
    return puffer.toUtf8();
}

} // namespace

QList<QString> zeilenschluesselBilden(const QList<Kontoauszugszeile>& zeilen)
{
    QList<QString> schluessel;
    schluessel.reserve(zeilen.size());
    QHash<QByteArray, int> vorkommen;
    QString puffer;
    for (const Kontoauszugszeile& z : zeilen) {
        const QByteArray hash = QCryptographicHash::hash(zeileninhalt(z, puffer), QCryptographicHash::Sha1).toHex();
        const int n = vorkommen[hash]++;
        schluessel.append(QString::fromLatin1(hash) + u'-' + QString::number(n));
    }
    return schluessel;
}

QString ibanNormalisiert(const QString& iban)
{
    QString ergebnis;
    ergebnis.reserve(iban.size());
    for (const QChar c : iban)
        if (!c.isSpace())
            ergebnis.append(c.toUpper());
    return ergebnis;
}
