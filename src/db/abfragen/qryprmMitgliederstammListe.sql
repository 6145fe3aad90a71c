-- Die Blätterliste des Mitgliederfensters: dieselbe Auswahl und Reihenfolge wie
-- qryprmMitgliederstammAnzeigen, aber nur Schlüssel und Suchspalten, damit auch sehr viele
-- Mitglieder schnell geladen sind; den vollen Satz liest das Fenster je Schritt einzeln.
SELECT m.FirmenID, m.MitgliederID, m.Name, m.Vorname, m.Strasse
FROM Mitgliederstamm m
WHERE m.FirmenID = :prmFirmenID
AND (:prmPersonalID = '*' OR CAST(m.PersonalID AS VARCHAR(20)) = :prmPersonalID)
AND (:prmTeamPersonalID = '*' OR CAST(m.TeamPersonalID AS VARCHAR(20)) = :prmTeamPersonalID)
AND (:prmMitgliederID = '*' OR CAST(m.MitgliederID AS VARCHAR(20)) = :prmMitgliederID)
AND m.Verarbeitungsstatus BETWEEN :prmVAVon AND :prmVABis
ORDER BY m.MitgliederID;
