-- Alle Mitglieder, eingetreten im Zeitraum, nach Verarbeitungsstatus gruppiert. Filter wie
-- qryrptMitgliederAuswahlAnzeigen. Monatsbeitrag und Intervall für die Zahlen der Statistik.
SELECT m.Verarbeitungsstatus, m.MitgliederID, a.Anrede,
       COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END AS Name,
       m.Strasse, m.plz AS PLZ, m.Ort, m.MitgliedSeit, p.Name AS PersonalName, p.Vorname AS PersonalVorname,
       COALESCE(m.Mitgliedsbetrag, 0) AS Mitgliedsbetrag, e.Intervall
FROM Mitgliederstamm m
LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID
LEFT JOIN Einzugsermaechtigung e ON e.EinzugsID = m.EinzugsID
LEFT JOIN PersonalstammExtern p ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID
WHERE m.FirmenID = :prmFirmenID
AND (:prmPersonalID IN ('*', '%') OR CAST(m.PersonalID AS VARCHAR(20)) = :prmPersonalID)
AND m.MitgliedSeit BETWEEN :prmDatumVon AND :prmDatumBis
AND (:prmBesitzerJN IN ('*', '%') OR (:prmBesitzerJN = 'J' AND m.BesitzerJN)
     OR (:prmBesitzerJN = 'N' AND NOT m.BesitzerJN))
ORDER BY m.Verarbeitungsstatus, m.Name, m.Vorname, m.MitgliederID;
