-- Die zurückgebuchten Lastschriften eines Mandanten, die gemahnt werden: Mitglied mit
-- Anschrift und Telefon, Ausführungsdatum und zurückgebuchter Betrag.
SELECT p.MitgliederID, a.Anrede,
       COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END AS Name,
       m.Strasse, m.plz AS PLZ, m.Ort, m.Telefon, m.Mobil, p.AusfuehrungDatum, p.RueckbuchungsBetrag,
       p.SepaIndex, p.Pos, p.Stufe
FROM SepaPositionen p
INNER JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID
WHERE p.FirmenID = :prmFirmenID AND p.RueckbuchungJN
ORDER BY m.Name, m.Vorname, p.AusfuehrungDatum, p.SepaIndex, p.Pos;
