-- Art: Aktion
-- Löscht eine Zahlungszeile eines Mitglieds; die Mitglieds-Nr kommt als Text.
DELETE FROM MitgliederZahlungslauf
WHERE FirmenID = :prmFirmenID AND CAST(MitgliederID AS VARCHAR(20)) = :prmMitgliederID AND Pos = :prmPos;
