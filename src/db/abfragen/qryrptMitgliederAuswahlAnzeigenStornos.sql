-- Die stornierten und gekündigten Mitglieder (Status ab 150), ausgetreten im Zeitraum (ohne
-- Austrittsdatum zählt der Eintritt). Filter wie qryrptMitgliederAuswahlAnzeigen.
SELECT m.MitgliederID, a.Anrede,
       COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END AS Name,
       m.Strasse, m.plz AS PLZ, m.Ort, m.Austrittsdatum, m.Telefon, m.blz AS BLZ, m.Bankname, m.Konto,
       m.Geburtsdatum, p.Name AS PersonalName, p.Vorname AS PersonalVorname
FROM Mitgliederstamm m
LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID
LEFT JOIN PersonalstammExtern p ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID
WHERE m.FirmenID = :prmFirmenID
AND m.Verarbeitungsstatus >= 150
AND (:prmPersonalID IN ('*', '%') OR CAST(m.PersonalID AS VARCHAR(20)) = :prmPersonalID)
AND COALESCE(m.Austrittsdatum, m.MitgliedSeit) BETWEEN :prmDatumVon AND :prmDatumBis
AND (:prmBesitzerJN IN ('*', '%') OR (:prmBesitzerJN = 'J' AND m.BesitzerJN)
     OR (:prmBesitzerJN = 'N' AND NOT m.BesitzerJN))
ORDER BY m.Name, m.Vorname, m.MitgliederID;
