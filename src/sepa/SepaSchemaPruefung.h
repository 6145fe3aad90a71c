#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

/**
 * Prüft eine SEPA-Datei, während sie entsteht, gegen das Schema ihrer pain-Version und, für
 * die heutigen Versionen, zusätzlich gegen das Prüfschema der Deutschen Kreditwirtschaft
 * (GBIC_5). Die Datei wird in Stücken zugeführt und dabei nur gelesen, nie als Ganzes
 * gehalten: der Speicherbedarf bleibt gleich, wie groß sie auch wird. Die Schemata sind ins
 * Programm eingebettet; nichts wird aus dem Netz oder von der Platte nachgeladen.
 */
class SepaSchemaPruefer {
public:
    explicit SepaSchemaPruefer(const QString& painVersion);
    ~SepaSchemaPruefer();
    SepaSchemaPruefer(const SepaSchemaPruefer&) = delete;
    SepaSchemaPruefer& operator=(const SepaSchemaPruefer&) = delete;

    /// Das nächste Stück der Datei. @return false, sobald ein Fehler feststeht (weitere Stücke sind dann vergebens)
    bool zufuehren(QByteArrayView stueck);
    /**
     * Das Ende der Datei: erst jetzt ist geprüft, dass alles Verlangte da ist.
     * @return leer, wenn die Datei gültig ist, sonst eine Meldung mit dem ersten Fehler und seiner Zeile
     */
    QString abschliessen();

private:
    struct Pruefung;
    std::unique_ptr<Pruefung> d;
};

/// Prüft eine vollständige Datei; wie SepaSchemaPruefer::abschliessen.
QString sepaSchemaFehler(const QByteArray& xml, const QString& painVersion);
