/*
 * Prepares a report and then either prints it or opens a preview window. A preparation that does
 * not end in Bereit stops here and returns nullptr. Query errors are logged in both branches,
 * while print results go to ausgabefehlerZeigen(). The preview runs its query before the window is
 * created, so a failure opens none.
 */
#include "BerichtVorschauDrucken.h"

#include "Berichtsdrucker.h"
#include "Berichtskatalog.h"
#include "Druckeinstellung.h"
#include "Fehlerprotokoll.h"
#include "Kindfenster.h"
#include "frmBerichtVorschau.h"

#include <QGuiApplication>
#include <QScopeGuard>

frmBerichtVorschau* BerichtVorschauDrucken(const Berichtsanfrage& anfrage, QWidget* eltern)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const Berichtsvorbereitung v = berichtVorbereiten(anfrage, berichtsdatenbank());
    if (v.ergebnis != Berichtsvorbereitung::Ergebnis::Bereit)
        return nullptr;
    if (anfrage.Drucken) {
        const Ausgabeergebnis e = berichtDrucken(v.bericht, std::max(anfrage.Anzahl, 1));
        if (e.fehler == Ausgabefehler::Daten)
            fehlerProtokollieren({ Jet::AllgemeinerFehler, e.text }, QStringLiteral("Fehler Bericht Drucken"),
                QStringLiteral("BerichtVorschauDrucken;") + anfrage.Bericht);
        // The guard is dismissed so the cursor is restored only once, and this happens before the
        // message, which would otherwise appear under the wait cursor.
        cursor.dismiss();
        QGuiApplication::restoreOverrideCursor();
        ausgabefehlerZeigen(e, eltern);
        return nullptr;
    }
    QPageLayout seite = druckeinstellungLesen().seite;
    seite.setOrientation(v.bericht.ausrichtung);
    auto vorschau = std::make_unique<Berichtsvorschau>(v.bericht, berichtsdatenbank(), seite);
    if (!vorschau->starten()) {
        fehlerProtokollieren(vorschau->fehler(), QStringLiteral("Fehler Bericht Drucken"),
            QStringLiteral("BerichtVorschauDrucken;") + anfrage.Bericht);
        return nullptr;
    }
    auto* fenster = new frmBerichtVorschau(std::move(vorschau), eltern);
    kindfensterZeigen(fenster);
    return fenster;
}
