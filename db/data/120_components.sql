-- The servers of fiscal year 2002 (2002-03), the same two for P-1, P-2 and Annual.
INSERT INTO ComponentType (ComponentTypeID, ComponentTypeName) VALUES
    (1, 'Validate'),
    (2, 'Calculate');

INSERT INTO ComponentConfiguration (ComponentTypeID, Fiscal_Year, Period_ID, ComponentName) VALUES
    (1, 2002, 1, 'Veritask2002_P2'),
    (2, 2002, 1, 'Sumwright2002_P2'),
    (1, 2002, 2, 'Veritask2002_P2'),
    (2, 2002, 2, 'Sumwright2002_P2'),
    (1, 2002, 3, 'Veritask2002_P2'),
    (2, 2002, 3, 'Sumwright2002_P2');
