-- The server components: the validation and calculation servers that serve a
-- fiscal year and reporting period. A server's class identifier is its
-- ComponentName, trimmed, followed by ".clsValidate" or ".clsCalculate"; the
-- program loads the library lib<ComponentName>.so from its own folder.
CREATE TABLE ComponentType (
    ComponentTypeID    LONG NOT NULL PRIMARY KEY,
    ComponentTypeName  TEXT(50) COLLATE NOCASE
);

CREATE TABLE ComponentConfiguration (
    ComponentTypeID  LONG NOT NULL,
    Fiscal_Year      LONG NOT NULL,
    Period_ID        LONG NOT NULL,
    ComponentName    TEXT(255),
    PRIMARY KEY (Fiscal_Year, Period_ID, ComponentTypeID)
);
