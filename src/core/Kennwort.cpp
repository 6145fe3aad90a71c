/*
 * Derives salted hashes from passwords and checks passwords against them. Each stored text carries
 * its method, round count and salt, so a check repeats the derivation with those values.
 */
#include "Kennwort.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// Changing this affects new hashes only; existing ones are checked with the count they contain.
constexpr int Runden = 120000;
// The length is not stored: after a change here, existing hashes of the old length no longer
// match.
constexpr int HashLaenge = 32;
const QString Verfahren = QStringLiteral("pbkdf2-sha256");

QByteArray ableiten(const QString& kennwort, const QByteArray& salz, int runden)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, kennwort.toUtf8(), salz, runden, HashLaenge);
}

bool gleich(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are collected over all bytes, so the duration does not depend on where the first
    // one occurs.
    unsigned char unterschied = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        unterschied |= static_cast<unsigned char>(a[i] ^ b[i]);
    return unterschied == 0;
}

} // namespace

QString kennwortHashBilden(const QString& kennwort)
{
    QByteArray salz(16, Qt::Uninitialized);
    // fillRange counts 32-bit words, here 16 / 4 = 4. A salt length not divisible by 4 would leave
    // its last bytes uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salz.data()), salz.size() / 4);
    return QStringList { Verfahren, QString::number(Runden), QString::fromLatin1(salz.toBase64()),
        QString::fromLatin1(ableiten(kennwort, salz, Runden).toBase64()) }
        .join(QLatin1Char('$'));
}

bool kennwortPruefen(const QString& kennwort, const QString& hash)
{
    const QStringList teile = hash.split(QLatin1Char('$'));
    // Base64 contains no '$', so a well-formed hash splits into exactly four parts.
    if (teile.size() != 4 || teile[0] != Verfahren)
        return false;
    bool ok = false;
    const int runden = teile[1].toInt(&ok);
    if (!ok || runden <= 0)
        return false;
    const QByteArray salz = QByteArray::fromBase64(teile[2].toLatin1());
    const QByteArray erwartet = QByteArray::fromBase64(teile[3].toLatin1());
    return gleich(ableiten(kennwort, salz, runden), erwartet);
}
