#pragma once

#include <QDialog>

class Auswahlliste;
class QCheckBox;
class QComboBox;
class QLineEdit;

/**
 * Die Anmeldung ("System-Anmeldung"): Mandant, Anwender und Kennwort. Nach Erfolg stehen
 * Anwender, Rechte und Mandant in der Sitzung, der Anmeldesatz ist geschrieben und der
 * Briefkopf geladen.
 *
 * Ein gemerktes Kennwort liegt nur im Schlüsselbund des Systems; "PWD" in den
 * Einstellungen bleibt leer. Ohne Schlüsselbund ist "Passwort speichern" aus und gesperrt.
 */
class frmLogin : public QDialog {
    Q_OBJECT

public:
    /// Längstes Kennwort, das die Anmeldung annimmt.
    static constexpr int KennwortLaenge = 20;

    explicit frmLogin(QWidget* eltern = nullptr);

    /// Zeigt die Anmeldung modal. @return ob sie gelang (Angemeldet der Sitzung)
    static bool Aufruf(QWidget* eltern = nullptr);

    /// Der Titel des Hauptfensters für einen angemeldeten Anwender.
    static QString hauptfenstertitel(const QString& anwender);

    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void laden();
    void ok();

    QLineEdit* m_computer;
    Auswahlliste* m_mandant;
    QComboBox* m_anwender;
    QLineEdit* m_kennwort;
    QCheckBox* m_speichern;
};
