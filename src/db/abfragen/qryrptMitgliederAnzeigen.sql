-- Alle Mitglieder eines Mandanten mit Anschrift, nach Namen.
SELECT m.MitgliederID, a.Anrede,
       COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END AS Name,
       m.Strasse, m.plz AS PLZ, m.Ort, m.MitgliedSeit
FROM Mitgliederstamm m
LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID
WHERE m.FirmenID = :prmFirmenID
ORDER BY m.Name, m.Vorname, m.MitgliederID;
