#pragma once

#include <QByteArrayView>

#include <optional>

/**
 * Die Stelle des ersten '&' in einem XML-Dokument ohne DOCTYPE, das keinen Verweis beginnt, den
 * XML ohne Dokumenttyp kennt (&lt; &gt; &amp; &apos; &quot; und Zeichenverweise &#…; &#x…;);
 * nichts, wenn es keines gibt. In CDATA, Kommentaren und Verarbeitungsanweisungen ist '&' ein
 * Zeichen wie jedes andere. Ein solches Dokument ist kein wohlgeformtes XML; der Parser ließe den
 * Verweis als Text stehen.
 */
std::optional<qsizetype> unbekannterXmlVerweis(QByteArrayView dokument);
