#pragma once

#include "Berichtsbeschreibung.h"
#include "Berichtslauf.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSqlDatabase>

/**
 * Die Seiten eines Berichts für die Vorschau, erst gezeichnet, wenn sie gezeigt werden: die
 * erste Seite steht sofort, die übrigen werden in Portionen umbrochen (nur die Seitenanfänge
 * werden gemerkt, nie die Zeichnung), so bleibt das Fenster bei Tausenden Zeilen bedienbar.
 */
class Berichtsvorschau {
public:
    Berichtsvorschau(const Berichtsbeschreibung& bericht, QSqlDatabase db, const QPageLayout& seite);

    /// Führt die Abfrage aus; false mit fehler(), wenn sie scheitert.
    bool starten();
    const DbFehler& fehler() const { return m_fehler; }

    /// Umbricht bis zu @p seiten weitere Seiten; false, wenn danach alle bekannt sind.
    bool weiterUmbrechen(int seiten);
    /// Wie viele Seiten bisher bekannt sind.
    int bekannteSeiten() const { return int(m_anfaenge.size()); }
    bool vollstaendig() const { return m_vollstaendig; }

    /**
     * Zeichnet Seite @p nummer (ab 1) als Bild mit Papier und Rändern; @p punktInPixel gibt
     * die Größe eines Punkts auf dem Bildschirm (Zoom). Leer, wenn es die Seite nicht gibt.
     */
    QImage seite(int nummer, double punktInPixel);

    const Berichtsbeschreibung& bericht() const { return m_bericht; }
    const QPageLayout& seitenlayout() const { return m_seite; }

private:
    Berichtsbeschreibung m_bericht;
    QSqlDatabase m_db;
    QPageLayout m_seite;
    Berichtslauf m_umbruch;
    QList<Berichtsstand> m_anfaenge;
    bool m_vollstaendig = false;
    DbFehler m_fehler;
};
