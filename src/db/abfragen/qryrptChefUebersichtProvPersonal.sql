-- Provisionsabrechnung eines Laufs je Mitarbeiter mit Teamleiter: je Position der Beitrag, die
-- Provision von Mitarbeiter und Teamleiter zu den in die Position kopierten Sätzen und der
-- Rest (geteilt durch 100.0, sonst rechnet die Datei ganze Beträge ganzzahlig). prmMitgliederID "%" oder "*": alle Mitglieder des Laufs.
-- Eine zurückgebuchte Position (RueckbuchungJN) steht mit ihrem Betrag in der Liste, bringt aber
-- weder Provision noch Rest: das Geld ist nicht geblieben.
SELECT COALESCE(s.Name || ', ' || s.Vorname, s.Name, '') AS NameP, p.ProvAktuell AS ProvSatzP,
       COALESCE(t.Name || ', ' || t.Vorname, t.Name, '') AS Teamleiter, p.TeamProvAktuell AS TeamleiterProvSatz,
       p.MitgliederID AS AuftragsNr,
       COALESCE(NULLIF(COALESCE(m.Name, '') || CASE WHEN COALESCE(m.Vorname, '') = '' THEN '' ELSE ', ' || m.Vorname END, ''),
                p.Empfaenger) AS Name1,
       p.Betrag AS Buchungsbetrag,
       CASE WHEN p.RueckbuchungJN THEN 0 ELSE ROUND(p.Betrag * p.ProvAktuell / 100.0, 2) END AS BetragProvP,
       CASE WHEN p.RueckbuchungJN THEN 0 ELSE ROUND(p.Betrag * p.TeamProvAktuell / 100.0, 2) END AS BetragProvTeam,
       CASE WHEN p.RueckbuchungJN THEN 0
            ELSE p.Betrag - ROUND(p.Betrag * p.ProvAktuell / 100.0, 2) - ROUND(p.Betrag * p.TeamProvAktuell / 100.0, 2)
       END AS Diff
FROM SepaPositionen p
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
LEFT JOIN PersonalstammExtern s ON s.PersonalID = p.PersonalID
LEFT JOIN PersonalstammExtern t ON t.PersonalID = p.TeamPersonalID
WHERE p.SepaIndex = :prmSepaIndex AND p.FirmenID = :prmFirmenID
AND (:prmMitgliederID IN ('%', '*') OR CAST(p.MitgliederID AS VARCHAR(20)) = :prmMitgliederID)
ORDER BY NameP, ProvSatzP, Teamleiter, TeamleiterProvSatz, p.Pos;
