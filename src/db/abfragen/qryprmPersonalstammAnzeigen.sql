-- Personal eines Mandanten für die Suche; "*" in Personal-Nr oder Teamleiter heißt "alle".
SELECT PersonalID AS Nummer, Name, Vorname, plz, Ort, Name || ', ' || Vorname AS PersonalName
FROM PersonalstammExtern
WHERE FirmenID = :prmFirmenID
AND (CAST(PersonalID AS TEXT) = :prmPersonalID OR :prmPersonalID = '*')
AND (CAST(TeamPersonalNr AS TEXT) = :prmTeamPersonalID OR :prmTeamPersonalID = '*')
ORDER BY Name, Vorname;
