-- Die Daten eines Mahnbriefs: Anschrift des Mitglieds, die zurückgebuchten Positionen eines Laufs
-- mit Rückbuchungs- und Zusatzbetrag, das Mandat und die Bankverbindung, unter denen eingezogen
-- wurde (ältere Positionen ohne sie: die des Mitglieds), und die Gläubiger-ID des Laufs (ohne sie:
-- die des Mandanten). Eine Zeile je zurückgebuchter Position des Mitglieds in diesem Lauf, mit
-- ihrer Stufe wie in der Mahnungsübersicht: ein Brief nennt nur die Positionen seiner Stufe.
SELECT p.MitgliederID, a.Anrede, m.Name AS MitgliedsName, m.Vorname, m.Strasse, m.plz, m.Ort,
       p.RueckbuchungsBetrag, p.ZusatzBetrag, m.PAnrede,
       COALESCE(NULLIF(p.IBAN, ''), m.IBAN) AS IBAN,
       COALESCE(NULLIF(p.BIC, ''), m.BIC) AS BIC,
       COALESCE(NULLIF(p.MandatsID, ''), m.MandatsID) AS MandatsID,
       CASE WHEN NULLIF(p.MandatsID, '') IS NULL THEN m.AusgestelltAm ELSE p.AusgestelltAm END AS AusgestelltAm,
       COALESCE(NULLIF(k.SEPAID, ''), f.SEPAID) AS SEPAID,
       CASE WHEN p.Stufe IN ('Stufe 1', 'Stufe 2', 'Stufe 3') THEN p.Stufe ELSE 'Stufe 1' END AS Stufe,
       p.Pos
FROM SepaPositionen p
JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID
LEFT JOIN SepaKopf k ON k.SepaIndex = p.SepaIndex
LEFT JOIN FirmenstammExtern f ON f.FirmenID = p.FirmenID
WHERE p.FirmenID = :prmFirmenID AND p.MitgliederID = :prmMitgliederID AND p.SepaIndex = :prmSepaIndex
  AND p.RueckbuchungJN = TRUE AND p.RueckbuchungsBetrag > 0
ORDER BY p.Pos;
