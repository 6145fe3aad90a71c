#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Das Dokumentformat einer Briefvorlage: Office Open XML (.docx) oder OpenDocument (.odt).
enum class Vorlagenformat { Docx, Odt };

/**
 * Textmarken im XML des Haupttextes einer Vorlage (word/document.xml bzw. content.xml).
 *
 * Die Stellen werden mit einem XML-Leser gefunden; geändert wird nur der Bereich einer
 * Textmarke, der Rest des Dokuments bleibt Zeichen für Zeichen, wie er war. Namen werden ohne
 * Rücksicht auf Groß- und Kleinschreibung verglichen.
 */
namespace Textmarken {

/// Die Namen aller Textmarken in der Reihenfolge des Dokuments; nichts bei fehlerhaftem XML.
std::optional<QStringList> lesen(const QString& xml, Vorlagenformat format);

/**
 * Ersetzt den Inhalt der Textmarke @p name durch @p text (bei einer Textmarke ohne Umfang: setzt
 * ihn hinter sie). Andere Textmarken im ersetzten Bereich bleiben als Marken erhalten.
 * @return false, wenn das Dokument die Textmarke nicht hat; @p xml bleibt dann unverändert.
 */
bool fuellen(QString& xml, Vorlagenformat format, const QString& name, const QString& text);

} // namespace Textmarken
