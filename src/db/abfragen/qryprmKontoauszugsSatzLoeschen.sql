-- Art: Aktion
-- Löscht eine Kontoauszugszeile des Mandanten; Nummer und IBAN müssen beide passen.
DELETE FROM Kontoauszuege
WHERE FirmenID = :prmFirmenID AND CAST(ID AS VARCHAR(20)) = :prmID AND COALESCE(IBAN, '') = :prmIBAN;
