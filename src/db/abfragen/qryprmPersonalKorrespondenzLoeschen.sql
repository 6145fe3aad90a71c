-- Art: Aktion
-- Löscht eine Notiz einer Person; die übrigen behalten ihre Position.
DELETE FROM PersonalKorrespondenz
WHERE FirmenID = :prmFirmenID AND CAST(PersonalID AS TEXT) = :prmPersonalID AND Pos = :prmPos;
