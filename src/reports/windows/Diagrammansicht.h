#pragma once

#include <QStringList>
#include <QWidget>

class QChart;
class QChartView;
class QPushButton;
class QStackedWidget;
class QTableWidget;

/// Eine Datenreihe eines Diagramms: ein Wert je Kategorie und der Text, den Tabelle und Tooltip zeigen.
struct Diagrammreihe {
    QString name;
    QList<double> werte;
    QStringList texte;
};

/**
 * Ein Diagramm mit seiner Tabelle: "Tabelle"/"Diagramm" schaltet um, "Als Bild speichern" (PNG) und
 * "Als PDF speichern" schreiben das Diagramm. Der Tooltip eines Balkens oder Punkts nennt den
 * genauen Wert (den Text der Reihe, nicht den gerundeten Wert der Achse).
 */
class Diagrammansicht : public QWidget {
    Q_OBJECT
public:
    enum class Art { Balken, Linie, Flaeche, GestapelteBalken };

    explicit Diagrammansicht(const QString& name, QWidget* eltern = nullptr);

    void setTitel(const QString& titel);
    /// Kategorien (etwa die Monatsnamen) und Reihen; @p achsenMaximum 0: aus den Werten.
    void setDaten(const QStringList& kategorien, const QList<Diagrammreihe>& reihen, double achsenMaximum = 0);
    void setArt(Art art);
    Art art() const { return m_art; }

    bool bildSpeichern(const QString& pfad) const;
    bool pdfSpeichern(const QString& pfad) const;

    QChartView* diagramm() const { return m_ansicht; }
    QTableWidget* tabelle() const { return m_tabelle; }
    bool zeigtTabelle() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void aufbauen();
    void beschriftungAusrichten();
    void dateiWaehlen(bool pdf);

    QString m_titel;
    QStringList m_kategorien;
    QList<Diagrammreihe> m_reihen;
    double m_maximum = 0;
    Art m_art = Art::Balken;
    QStackedWidget* m_stapel;
    QChartView* m_ansicht;
    QTableWidget* m_tabelle;
    QPushButton* m_cmdUmschalten;
};
