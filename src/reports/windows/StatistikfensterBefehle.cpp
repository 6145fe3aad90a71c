/*
 * Binds two command names of the main window to lambdas that open the member statistics and the
 * turnover statistics.
 */
#include "StatistikfensterBefehle.h"

#include "Hauptfenster.h"
#include "frmMitgliederStatistik.h"
#include "frmUmsatzstatistik.h"

void statistikBefehleRegistrieren(Hauptfenster& fenster)
{
    fenster.setAktion(QStringLiteral("MitgliederAktive"), [] { frmMitgliederStatistik::Aufruf(); });
    fenster.setAktion(QStringLiteral("Umsatzstatistik"), [] { frmUmsatzstatistik::Aufruf(); });
}
