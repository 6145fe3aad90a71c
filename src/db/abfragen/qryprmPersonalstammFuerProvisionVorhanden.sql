-- Eine Zeile, wenn die Person schon in der Provisionsliste des Teamleiters steht.
SELECT PersonalID
FROM Personalstamm_Provision
WHERE HauptPersonalID = :prmHauptPersonalID AND PersonalID = :prmPersonalID;
