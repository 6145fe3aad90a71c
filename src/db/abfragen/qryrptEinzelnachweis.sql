-- Einzelnachweis der Provision: die Mitglieder eines Mitarbeiters, eingetreten im Monat und
-- Jahr, nach Art (Neuzugang, Storno) gruppiert. Brutto ist der Beitrag, Netto der Beitrag ohne
-- Stornos. "*" in prmMonat ("01" bis "12"), prmJahr und prmPersonalID filtert nicht.
-- Monat und Jahr aus dem ISO-Text des Datums, als Text verglichen: so rechnen Datei und Server gleich.
SELECT CASE WHEN m.Verarbeitungsstatus >= 150 THEN 'Storno' ELSE 'Neuzugang' END AS VA,
       m.MitgliederID,
       COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END AS Name1,
       m.MitgliedSeit AS Eintritt, COALESCE(m.Mitgliedsbetrag, 0) AS Brutto,
       CASE WHEN m.Verarbeitungsstatus >= 150 THEN 0 ELSE COALESCE(m.Mitgliedsbetrag, 0) END AS Netto
FROM Mitgliederstamm m
WHERE m.FirmenID = :prmFirmenID
AND (:prmPersonalID = '*' OR CAST(m.PersonalID AS VARCHAR(20)) = :prmPersonalID)
AND (:prmJahr = '*' OR SUBSTR(CAST(m.MitgliedSeit AS VARCHAR(10)), 1, 4) = :prmJahr)
AND (:prmMonat = '*' OR SUBSTR(CAST(m.MitgliedSeit AS VARCHAR(10)), 6, 2) = :prmMonat)
ORDER BY VA, m.MitgliedSeit, m.MitgliederID;
