-- Die Bankzeilen einer Bankleitzahl; die bankleitzahlführende Zeile (Merkmal 1) zuerst,
-- denn nur ihre erste Zeile wird gelesen.
SELECT Name, BIC, PLZ, Ort FROM BLZ WHERE BLZ = :prmBLZ ORDER BY Merkmal;
