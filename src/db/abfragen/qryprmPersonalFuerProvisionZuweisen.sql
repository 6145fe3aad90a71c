-- Das Personal eines Mandanten, das unter einem Teamleiter steht (Provisionsliste des
-- Teamleiters); "*" liefert das ganze Personal des Mandanten. Der Teamleiter kommt als Text,
-- deshalb wird die Nummer als Text verglichen.
SELECT p.PersonalID,
       COALESCE(p.Name, '') || CASE WHEN COALESCE(p.Vorname, '') = '' THEN '' ELSE ', ' || p.Vorname END AS Name1,
       p.SperreJN
FROM PersonalstammExtern p
WHERE p.FirmenID = :prmFirmenID
AND (:prmPersonalID = '*'
     OR EXISTS (SELECT 1 FROM Personalstamm_Provision z
                WHERE z.PersonalID = p.PersonalID AND CAST(z.HauptPersonalID AS VARCHAR(20)) = :prmPersonalID))
ORDER BY p.Name, p.Vorname, p.PersonalID;
