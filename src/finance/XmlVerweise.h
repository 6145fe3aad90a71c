#pragma once

#include <QByteArrayView>

#include <optional>

/// Ein Verweis im Dokument: wo sein '&' steht, und er selbst, wie eine Meldung ihn nennt ("&foo;", "&foo" oder "&").
struct XmlVerweis {
    qsizetype stelle;
    QByteArrayView text;
};

/**
 * Das erste '&' in einem XML-Dokument ohne DOCTYPE, das keinen Verweis beginnt, den
 * XML ohne Dokumenttyp kennt (&lt; &gt; &amp; &apos; &quot; und Zeichenverweise &#…; &#x…;);
 * nichts, wenn es keines gibt. In CDATA, Kommentaren und Verarbeitungsanweisungen ist '&' ein
 * Zeichen wie jedes andere. Ein solches Dokument ist kein wohlgeformtes XML; der Parser ließe den
 * Verweis als Text stehen.
 */
std::optional<XmlVerweis> unbekannterXmlVerweis(QByteArrayView dokument);
