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
    m_utf8.resize(m_puffer.size() * 3);
    m_utf8.truncate(m_utf8er.appendToBuffer(m_utf8.data(), m_puffer) - m_utf8.data());
    m_sha1.reset();
    m_sha1.addData(m_utf8);
    const QByteArray hash = m_sha1.resultView().toByteArray();
    const int n = m_vorkommen[{ auszug, hash }]++;
    const QByteArray hex = hash.toHex();
    QString schluessel;
    schluessel.reserve(hex.size() + 4);
    schluessel.append(QLatin1String(hex)).append(u'-').append(QString::number(n));
    return schluessel;
}
