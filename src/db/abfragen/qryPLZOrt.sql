-- Postleitzahlen mit ihren Orten, in der Reihenfolge der Erfassung; FindePLZ nimmt die erste
-- Zeile eines Ortes.
SELECT plz, Ort FROM PLZ ORDER BY ID;
