#include "Zeilenschluessel.h"

#include <QCryptographicHash>

QString Zeilenschluesselbildung::naechste(const Zeilenschluesselfelder& felder, qint64 auszug)
{
    // Die Einheitentrennung (0x1F) steht in keinem Feld: verschobene Felder ergeben andere Inhalte.
    m_puffer.resize(0); // behält den Speicher für die nächste Zeile
    for (const QString& feld : felder) {
        if (&feld != felder.data())
            m_puffer.append(QChar(0x1F));
        m_puffer.append(feld);
    }
    const QByteArray hash = QCryptographicHash::hash(m_puffer.toUtf8(), QCryptographicHash::Sha1);
    const int n = m_vorkommen[{ auszug, hash }]++;
    const QByteArray hex = hash.toHex();
    QString schluessel;
    schluessel.reserve(hex.size() + 4);
    schluessel.append(QLatin1String(hex)).append(u'-').append(QString::number(n));
    return schluessel;
}
