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
    const QByteArray hash = QCryptographicHash::hash(m_puffer.toUtf8(), QCryptographicHash::Sha1).toHex();
    const int n = m_vorkommen[QByteArray::number(auszug) + ':' + hash]++;
    return QString::fromLatin1(hash) + u'-' + QString::number(n);
}
