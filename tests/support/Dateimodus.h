#pragma once

#include <QString>

#include <sys/types.h>

/**
 * Rechte und Gruppe von Dateien, wie das Betriebssystem sie führt. Die Tests laufen auch als
 * root, und root liest jede Datei: sie prüfen daher die Rechtebits, nicht ob ein Lesen scheitert.
 */

/// Die Rechtebits samt setgid (etwa 0600, 02770); -1, wenn es die Datei nicht gibt.
int dateimodus(const QString& pfad);

/// Die Kennung der Gruppe, der die Datei gehört; -1, wenn es die Datei nicht gibt.
qint64 dateigruppe(const QString& pfad);

/// Die Hauptgruppe des Testlaufs: zu ihr gehört der Anwender in jedem Fall.
QString eigeneGruppe();

/// Die umask für die Dauer eines Blocks, um zu zeigen, dass die Rechte nicht von ihr abhängen.
class UmaskFuerTest {
public:
    explicit UmaskFuerTest(mode_t maske);
    ~UmaskFuerTest();
    UmaskFuerTest(const UmaskFuerTest&) = delete;
    UmaskFuerTest& operator=(const UmaskFuerTest&) = delete;

private:
    mode_t m_vorher;
};
