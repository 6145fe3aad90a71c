-- Art: Aktion
-- Löscht eine Zeile der Provisionsliste. Positionen zählen je Teamleiter: ohne den Teamleiter
-- träfe dieselbe Person mit derselben Position auch die Liste eines anderen Teamleiters.
DELETE FROM Personalstamm_Provision
WHERE FirmenID = :prmFirmenID AND HauptPersonalID = :prmHauptPersonalID
AND CAST(PersonalID AS VARCHAR(20)) = :prmPersonalID AND Pos = :prmPos;
