-- Die Mitglieder eines Mandanten für Mitgliederfenster und Mitgliedersuche. Personal, Teamleiter
-- und Mitglieds-Nr kommen als Text; "*" heißt "alle". Der Status ist ein Bereich einschließlich
-- der Grenzen. Reihenfolge: Mitglieds-Nr, wie das Mitgliederfenster blättert.
SELECT m.*,
       m.region AS Klinikname,
       m.Matchcode AS Dienststelle,
       m.MitgliederID AS Nummer,
       COALESCE(p.Name, '') || CASE WHEN COALESCE(p.Vorname, '') = '' THEN '' ELSE ', ' || p.Vorname END AS PersonalName
FROM Mitgliederstamm m
LEFT JOIN PersonalstammExtern p ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID
WHERE m.FirmenID = :prmFirmenID
AND (:prmPersonalID = '*' OR CAST(m.PersonalID AS VARCHAR(20)) = :prmPersonalID)
AND (:prmTeamPersonalID = '*' OR CAST(m.TeamPersonalID AS VARCHAR(20)) = :prmTeamPersonalID)
AND (:prmMitgliederID = '*' OR CAST(m.MitgliederID AS VARCHAR(20)) = :prmMitgliederID)
AND m.Verarbeitungsstatus BETWEEN :prmVAVon AND :prmVABis
ORDER BY m.MitgliederID;
