-- Die SEPA-Läufe eines Mandanten, deren Ausführung im Zeitraum liegt. Mandant und Ausführung
-- stehen in den Positionen. SummeBetraege ist im Kopf ein Text aus 13 Ziffern in Cent; der
-- Betrag in Euro entsteht daraus im Programm, exakt.
SELECT k.DateiName, a.AusfuehrungDatum, k.DiskDatum, k.AnzahlDatensaetze, k.SummeBetraege,
       k.SepaIndex, k.Bankname
FROM SepaKopf k
INNER JOIN (SELECT SepaIndex, MIN(FirmenID) AS FirmenID, MIN(AusfuehrungDatum) AS AusfuehrungDatum
            FROM SepaPositionen GROUP BY SepaIndex) a ON a.SepaIndex = k.SepaIndex
WHERE a.FirmenID = :prmFirmenID
AND a.AusfuehrungDatum BETWEEN :prmDatumVon AND :prmDatumBis
ORDER BY a.AusfuehrungDatum, k.SepaIndex;
