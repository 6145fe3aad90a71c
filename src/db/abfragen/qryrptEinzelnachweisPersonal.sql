-- Zählabfrage des Einzelnachweises: eine Zeile mit Mitarbeiter, Abrechnungsmonat ("MM.JJJJ")
-- und den Summen Brutto und Netto über dieselben Mitglieder; keine Zeile, wenn es keine gibt.
SELECT x.Name1, x.eintritt, x.Brutto, x.Netto, x.Anzahl
FROM (
    SELECT MIN(COALESCE(p.Name, '') || CASE WHEN COALESCE(p.Vorname, '') = '' THEN '' ELSE ', ' || p.Vorname END) AS Name1,
           MIN(SUBSTR(CAST(m.MitgliedSeit AS VARCHAR(10)), 6, 2) || '.' || SUBSTR(CAST(m.MitgliedSeit AS VARCHAR(10)), 1, 4)) AS eintritt,
           SUM(COALESCE(m.Mitgliedsbetrag, 0)) AS Brutto,
           SUM(CASE WHEN m.Verarbeitungsstatus >= 150 THEN 0 ELSE COALESCE(m.Mitgliedsbetrag, 0) END) AS Netto,
           COUNT(*) AS Anzahl
    FROM Mitgliederstamm m
    LEFT JOIN PersonalstammExtern p ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID
    WHERE m.FirmenID = :prmFirmenID
    AND (:prmPersonalID = '*' OR CAST(m.PersonalID AS VARCHAR(20)) = :prmPersonalID)
    AND (:prmJahr = '*' OR SUBSTR(CAST(m.MitgliedSeit AS VARCHAR(10)), 1, 4) = :prmJahr)
    AND (:prmMonat = '*' OR SUBSTR(CAST(m.MitgliedSeit AS VARCHAR(10)), 6, 2) = :prmMonat)
) x
WHERE x.Anzahl > 0;
