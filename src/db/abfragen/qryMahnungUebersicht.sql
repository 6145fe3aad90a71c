-- Die zurückgebuchten Lastschriften eines Mandanten, die noch offen sind: eine Zeile je Position
-- mit einem Rückbuchungsbetrag. Die Stufe ist die in der Position gewählte; ohne Wahl beginnt das
-- Mahnen mit "Stufe 1".
SELECT p.MitgliederID, p.FirmenID, a.Anrede,
       COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END AS Name,
       m.Strasse, m.plz AS PLZ, m.Ort, m.Telefon, m.Mobil, p.RueckbuchungsBetrag,
       CASE WHEN p.Stufe IN ('Stufe 1', 'Stufe 2', 'Stufe 3') THEN p.Stufe ELSE 'Stufe 1' END AS Stufe,
       p.SepaIndex, p.AusfuehrungDatum, p.Pos
FROM SepaPositionen p
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID
WHERE p.FirmenID = :prmFirmenID AND p.RueckbuchungJN = TRUE AND p.RueckbuchungsBetrag > 0
ORDER BY p.AusfuehrungDatum, p.SepaIndex, p.Pos;
