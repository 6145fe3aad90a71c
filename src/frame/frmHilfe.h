#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

/**
 * Die Hilfe des Programms: kurze HTML-Seiten (Erste Schritte, Mitglieder, Einzug, Kontoauszüge,
 * Sicherung), in einem eigenen Fenster neben der Arbeit. Liegt im Ordner Hilfe des
 * Programmordners eine start.html, zeigt das Fenster diese (das Büro kann die Hilfe ersetzen),
 * sonst die mitgelieferte.
 */
class frmHilfe : public QWidget {
    Q_OBJECT

public:
    explicit frmHilfe(QWidget* eltern = nullptr);

    /// Öffnet das Fenster (oder holt das offene nach vorn) auf der Startseite.
    static frmHilfe* Aufruf();

    /// Die Startseite: Hilfe/start.html im Programmordner, sonst die mitgelieferte.
    static QUrl startseite();

private:
    QTextBrowser* m_browser;
};
