/*
 * Links five command names to the windows they open; each lambda creates nothing until its command
 * is triggered.
 */
#include "Stammdatenbefehle.h"

#include "Hauptfenster.h"
#include "frmAnreden.h"
#include "frmBerufe.h"
#include "frmBranchen.h"
#include "frmKategorien.h"
#include "frmPLZ.h"

void stammdatenBefehleRegistrieren(Hauptfenster& hauptfenster)
{
    hauptfenster.setAktion(QStringLiteral("Anreden"), [] { frmAnreden::Aufruf(); });
    hauptfenster.setAktion(QStringLiteral("Kategorien"), [] { frmKategorien::Aufruf(); });
    hauptfenster.setAktion(QStringLiteral("Branchen"), [] { frmBranchen::Aufruf(); });
    hauptfenster.setAktion(QStringLiteral("Berufe"), [] { frmBerufe::Aufruf(); });
    // Unlike the other four, this window is told its mode when it is opened.
    hauptfenster.setAktion(QStringLiteral("PLZ"), [] { frmPLZ::Aufruf(QStringLiteral("Bearbeiten")); });
}
