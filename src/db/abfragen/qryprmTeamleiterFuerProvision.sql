-- Die Teamleiter eines Mandanten für die Personallisten der Provision.
SELECT PersonalID,
       COALESCE(Name, '') || CASE WHEN COALESCE(Vorname, '') = '' THEN '' ELSE ', ' || Vorname END AS Name1,
       SperreJN
FROM PersonalstammExtern
WHERE FirmenID = :prmFirmenID AND TeamleiterJN = TRUE
ORDER BY Name, Vorname, PersonalID;
