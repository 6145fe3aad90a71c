-- Die Lastschriften eines Mitglieds aus den SEPA-Läufen, die neuesten zuerst. Positionen
-- ohne Kopf (Lauf noch nicht abgeschlossen) gehören dazu; sonst nur Läufe des Mandanten, der
-- sie ausgeführt hat (prmMandantID: der aktuelle Mandant). Auszahlungen an das Mitglied
-- (Überweisungen, Art "G") sind keine Lastschriften.
SELECT p.SepaIndex, p.Betrag, p.AusfuehrungDatum, p.RueckbuchungJN, p.RueckbuchungsBetrag,
       p.TeamProvAktuell, p.ProvAktuell
FROM SepaPositionen p
LEFT JOIN SepaKopf k ON k.SepaIndex = p.SepaIndex
WHERE p.FirmenID = :prmFirmenID AND p.MitgliederID = :prmMitgliederID
AND (k.MandantID IS NULL OR k.MandantID = :prmMandantID OR k.MandantID = p.FirmenID)
AND COALESCE(p.Art, '') <> 'G'
ORDER BY p.AusfuehrungDatum DESC, p.SepaIndex DESC, p.Pos DESC;
