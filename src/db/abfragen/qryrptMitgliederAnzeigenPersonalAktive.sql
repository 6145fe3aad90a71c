-- Die gültigen Mitglieder (Status 10 bis 30) eines Mitarbeiters, eingetreten im Zeitraum, mit
-- Beitrag, Fälligkeit und dem Provisionssatz des Mitarbeiters. prmPersonalID "*" oder "%": alle.
SELECT m.MitgliederID, a.Anrede,
       COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END AS Name,
       m.Strasse, m.plz AS PLZ, m.Ort, m.MitgliedSeit, COALESCE(m.Mitgliedsbetrag, 0) AS Betrag,
       m.NaechsteFaelligkeit, e.Einzugsbezeichnung,
       p.Name AS PersonalName, p.Vorname AS PersonalVorname, COALESCE(p.ProvSatz, 0) AS ProvSatz
FROM Mitgliederstamm m
LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID
LEFT JOIN Einzugsermaechtigung e ON e.EinzugsID = m.EinzugsID
LEFT JOIN PersonalstammExtern p ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID
WHERE m.FirmenID = :prmFirmenID
AND m.Verarbeitungsstatus BETWEEN 10 AND 30
AND (:prmPersonalID IN ('*', '%') OR CAST(m.PersonalID AS VARCHAR(20)) = :prmPersonalID)
AND m.MitgliedSeit BETWEEN :prmDatumVon AND :prmDatumBis
ORDER BY m.Name, m.Vorname, m.MitgliederID;
