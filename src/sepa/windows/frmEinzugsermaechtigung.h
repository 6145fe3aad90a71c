#pragma once

#include "Stammdateneditor.h"

/// Die Einzugsrhythmen (Tabelle Einzugsermaechtigung): Bezeichnung und Intervall in Monaten.
Stammdatenbeschreibung einzugsermaechtigungBeschreibung();

/// Editor "Einzugsermächtigungen". Ein Rhythmus, den Mitglieder oder Zahlungszeilen nutzen, bleibt beim Löschen stehen
/// (73).
class frmEinzugsermaechtigung : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmEinzugsermaechtigung(QWidget* eltern = nullptr);
    static frmEinzugsermaechtigung* Aufruf() { return kindfensterOeffnen<frmEinzugsermaechtigung>(); }
};
