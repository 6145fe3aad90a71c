-- Art: Aktion
-- Leert das Bankleitzahlenverzeichnis vor dem Einlesen einer neuen Bankleitzahlendatei.
DELETE FROM BLZ;
