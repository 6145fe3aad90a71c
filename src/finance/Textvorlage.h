#pragma once

#include "Textmarken.h"

#include <QString>
#include <QStringList>

#include <optional>

/**
 * Eine Briefvorlage (.docx oder .odt, am Inhalt erkannt), deren Textmarken gefüllt werden. Die
 * Vorlage selbst wird nie geschrieben: die gefüllte Fassung geht in eine eigene Datei.
 */
class Textvorlage {
public:
    /// Mehr entpackt das Programm aus keiner Vorlage (Schutz vor präparierten Archiven).
    static constexpr qint64 HoechsteTextgroesse = 50 * 1024 * 1024;

    /// Öffnet die Vorlage; nichts, wenn sie fehlt oder nicht lesbar ist (der Grund in @p fehler).
    static std::optional<Textvorlage> oeffnen(const QString& pfad, QString* fehler);

    /**
     * Der Pfad einer Vorlage im @p ordner: "X.doc" ist X.doc, wenn es sie gibt, sonst X.docx,
     * sonst X.odt; ohne eine davon bleibt es X.doc. Andere Namen bleiben, wie sie sind.
     */
    static QString pfadAufloesen(const QString& ordner, const QString& dateiname);

    Vorlagenformat format() const { return m_format; }
    /// "docx" oder "odt", passend zum Inhalt.
    QString dateiendung() const;
    QStringList textmarken() const;
    /// Füllt eine Textmarke; false, wenn die Vorlage sie nicht hat.
    bool fuellen(const QString& textmarke, const QString& text);
    /// Schreibt die gefüllte Fassung nach @p ziel (nie über die Vorlage); false mit Grund.
    bool speichern(const QString& ziel, QString* fehler) const;

private:
    Textvorlage(const QString& pfad, Vorlagenformat format, const QString& eintrag, const QString& xml);

    QString m_pfad;
    Vorlagenformat m_format;
    QString m_eintrag; ///< das XML des Haupttextes im Archiv
    QString m_xml;
};
