-- Art: Aktion
-- Löscht eine Notiz eines Mitglieds; die Mitglieds-Nr kommt als Text.
DELETE FROM MitgliederKorrespondenz
WHERE FirmenID = :prmFirmenID AND CAST(MitgliederID AS VARCHAR(20)) = :prmMitgliederID AND Pos = :prmPos;
