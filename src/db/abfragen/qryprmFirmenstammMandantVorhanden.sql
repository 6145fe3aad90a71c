-- Eine Zeile genau dann, wenn der Mandant dem Hauptmandanten schon zugeordnet ist.
SELECT HauptFirmenID, FirmenID FROM FirmenstammMandanten
WHERE HauptFirmenID = :prmHauptFirmenID AND FirmenID = :prmFirmenID;
