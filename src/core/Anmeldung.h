#pragma once

/// Hängt den Anmeldesatz des angemeldeten Anwenders an AnwenderLogin an.
void LoginProtokollieren();

/**
 * Trägt die Abmeldezeit in den letzten heutigen Anmeldesatz des Anwenders ein und schließt
 * danach die offene Datenbank und die Berichtsverbindung.
 */
void LogoutProtokollieren();
