#pragma once

#include "AuswahllistenModell.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QVariant>

class QCompleter;
class QTableView;

/**
 * Die mehrspaltige Auswahlliste, die alle Füllroutinen füllen.
 *
 * Jede Zeile besteht aus Spalten (als Text mit Tabulatoren dazwischen oder als Liste);
 * jede Spalte hat eine Überschrift und eine Breite in Twips, Breite 0 blendet sie aus. Die
 * gebundene Spalte liefert den Wert der Liste (den Schlüssel, den Aufrufer lesen und
 * setzen), die Anzeigespalte steht im geschlossenen Feld. Spaltennummern zählen wie in den
 * Listenbeschreibungen ab 1.
 *
 * Mit Autoergänzen wählt Tippen die erste Zeile, deren Anzeigetext so beginnt. Mit freier
 * Eingabe ist das Feld editierbar; ein getippter Text, der zu keiner Zeile passt, bedeutet
 * "keine Zeile gewählt". Füllen und Leeren senden keine Änderungssignale; angehängte Zeilen
 * lassen die Wahl stehen.
 *
 * @code
 * Auswahlliste liste;
 * AnredenAnzeigen(liste);
 * liste.setWert(6);
 * const qint64 anredeId = liste.wert().toLongLong();
 * @endcode
 */
class Auswahlliste : public QComboBox {
    Q_OBJECT

public:
    explicit Auswahlliste(QWidget* eltern = nullptr);

    /// Entfernt Zeilen und Spalten; keine Zeile ist gewählt.
    void leeren();
    void spaltenSetzen(const QList<Auswahlspalte>& spalten);
    /// Hängt eine Zeile an, deren Spalten durch Tabulatoren getrennt sind.
    void zeileHinzufuegen(const QString& zeile);
    void zeilenHinzufuegen(const QList<QStringList>& zeilen);

    int gebundeneSpalte() const { return m_gebunden; }
    void setGebundeneSpalte(int spalte);
    int anzeigespalte() const { return modelColumn() + 1; }
    void setAnzeigespalte(int spalte);
    bool autoErgaenzen() const { return m_autoErgaenzen; }
    void setAutoErgaenzen(bool an);
    void setFreieEingabe(bool an);

    /// Die gewählte Zeile (0-basiert) oder -1; bei freier Eingabe nur, wenn der Text zu ihr passt.
    int gewaehlteZeile() const;
    /// Wählt eine Zeile; -1 wählt keine.
    void setGewaehlteZeile(int zeile);

    /// Der Wert der gebundenen Spalte in der gewählten Zeile, leer ohne Wahl.
    QString wert() const;
    /**
     * Wählt die Zeile mit diesem Schlüssel in der gebundenen Spalte.
     * @return false, wenn es keine gibt; dann ist keine Zeile gewählt
     */
    bool setWert(const QVariant& schluessel);

    /// Eine Spalte (ab 1) der gewählten Zeile, leer ohne Wahl.
    QString spaltenwert(int spalte) const;

    AuswahllistenModell* modell() const { return m_modell; }
    QTableView* tabelle() const { return m_tabelle; }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void spaltenAnwenden();
    void ergaenzungEinrichten();

    AuswahllistenModell* m_modell;
    QTableView* m_tabelle;
    QCompleter* m_ergaenzung = nullptr;
    int m_gebunden = 1;
    bool m_autoErgaenzen = true;
    QString m_getippt;
    QElapsedTimer m_tippzeit;
};
