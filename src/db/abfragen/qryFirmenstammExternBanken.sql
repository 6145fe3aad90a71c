-- Die Bankkonten eines Mandanten mit dem gewünschten Sperrkennzeichen und seiner Gläubiger-ID.
SELECT b.ID, b.blz, b.Bankname, b.BIC, b.Konto, b.Kontoinhaber, b.IBAN, f.SEPAID
FROM FirmenstammBanken b INNER JOIN FirmenstammExtern f ON f.FirmenID = b.FirmenID
WHERE b.SperreJN = :prmSperreJN AND b.FirmenID = :prmFirmenID
ORDER BY b.ID;
