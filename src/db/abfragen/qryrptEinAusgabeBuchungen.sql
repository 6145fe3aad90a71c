-- Ein- und Ausgabenbuchungen eines Mandanten im Zeitraum, nach Jahr und Monat der Buchung
-- gruppiert; prmArchivJN wahr zeigt die archivierten, falsch die laufenden Buchungen.
-- Jahr und Monat aus dem ISO-Text des Datums: so rechnen Datei und Server gleich.
SELECT CAST(SUBSTR(CAST(e.DatumBuchung AS VARCHAR(10)), 1, 4) AS INTEGER) AS JahrBuchung,
       CAST(SUBSTR(CAST(e.DatumBuchung AS VARCHAR(10)), 6, 2) AS INTEGER) AS MonatBuchung,
       e.BuchungID, a.Bewegungsart, c.Bewegungscode, k.Erloeskonto, e.DatumBuchung, e.MitgliederID,
       e.Name1, e.Betrag, e.Buchungstext
FROM EinAusgabeBuchung e
LEFT JOIN Bewegungsarten a ON a.BewegungsartID = e.BewegungsartID
LEFT JOIN Bewegungscodes c ON c.BewegungscodeID = e.BewegungscodeID
LEFT JOIN Erloeskonten k ON k.ErloeskontoID = e.ErloeskontoID
WHERE e.FirmenID = :prmFirmenID
AND e.DatumBuchung BETWEEN :prmDatumVon AND :prmDatumBis
AND ((:prmArchivJN AND e.ArchivJN) OR (NOT :prmArchivJN AND NOT e.ArchivJN))
ORDER BY JahrBuchung, MonatBuchung, e.DatumBuchung, e.BuchungID;
