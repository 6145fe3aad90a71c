-- Gespeicherte Abfragen: von den Fenstern über ihren Namen geöffnet, vom Datenbank-Werkzeug gepflegt.
-- Art: Auswahl, Aktion oder Durchreichen (läuft unverändert auf dem Server, Verbindung wie die Verknüpfungen).
CREATE TABLE MSysAbfragen (
    Name TEXT NOT NULL PRIMARY KEY,
    SQL TEXT NOT NULL,
    Art TEXT NOT NULL DEFAULT 'Auswahl',
    Verbindung TEXT,
    -- Fingerabdruck des Textes, den das Programm schrieb: ein Text, der ihn noch trägt, ist nicht
    -- vom Anwender geändert und bekommt mit einer neuen Version deren Text.
    Ausgeliefert TEXT
);

-- Verknüpfungen: eine Zeile je Tabelle; ein Verbindungstext bedeutet, dass die Tabelle auf
-- dem Server liegt (Serverbetrieb), ein leerer, dass sie in dieser Datei liegt.
CREATE TABLE MSysVerknuepfungen (
    Tabelle TEXT NOT NULL PRIMARY KEY,
    Verbindung TEXT
);
