-- Provisionsabrechnung eines Laufs für den Mandanten: je Position der Beitrag und die Provision
-- zum Satz, der bei der Einziehung in die Position kopiert wurde (Mitarbeiter und Teamleiter
-- zusammen), nach Satz gruppiert. Geteilt durch 100.0: ganze Beträge und Sätze rechnet die Datei
-- sonst ganzzahlig. Eine zurückgebuchte Position (RueckbuchungJN) steht mit ihrem Betrag in der
-- Liste, verdient aber keine Provision: das Geld ist nicht geblieben.
SELECT p.ProvAktuell + p.TeamProvAktuell AS ProvSatz, p.MitgliederID AS AuftragsNr,
       COALESCE(NULLIF(COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END, ''),
                p.Empfaenger) AS Name1,
       p.Betrag AS Buchungsbetrag,
       CASE WHEN p.RueckbuchungJN THEN 0
            ELSE ROUND(p.Betrag * (p.ProvAktuell + p.TeamProvAktuell) / 100.0, 2) END AS BetragProv
FROM SepaPositionen p
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
WHERE p.SepaIndex = :prmSepaIndex AND p.FirmenID = :prmFirmenID
ORDER BY ProvSatz, p.Pos;
