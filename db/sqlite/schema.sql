-- SPDX-License-Identifier: GPL-3.0-or-later
-- Veltrano database, SQLite edition, schema version 1; the upgrade steps
-- (guards.sql for version 2, references.sql and person.sql for version 3)
-- follow it in every new file.
--
-- Conventions:
--   * keys given by the database are INTEGER PRIMARY KEY AUTOINCREMENT, so an
--     id is never handed out twice, not even after the newest row is deleted;
--   * text columns carry their maximum length as a CHECK, so a value too long
--     is a database error;
--   * date-times are text in one form, "yyyy-MM-ddTHH:mm:ss.zzz", local time
--     (what QDateTime binds to), so ordering and ranges are plain comparisons;
--   * yes/no columns are INTEGER 0/1;
--   * an empty reference (no client, specialist or treatment) is NULL.
--
-- Statements are separated by ";" at the end of a line; a trigger body runs
-- up to its "END;".

PRAGMA application_id = 1449481300;
PRAGMA user_version = 1;

CREATE TABLE Resources (
    ResourceID  INTEGER PRIMARY KEY AUTOINCREMENT,
    Description TEXT CHECK (length(Description) <= 255),
    Notes       TEXT CHECK (length(Notes) <= 255),
    ImageIndex  INTEGER,
    Active      BOOLEAN CHECK (Active IN (0, 1))
);

CREATE TABLE treatment (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    description_short TEXT CHECK (length(description_short) <= 35),
    description_long  TEXT,
    price             DOUBLE,
    duration          INTEGER,
    time_stamp        DATETIME CHECK (time_stamp IS NULL OR time_stamp GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]')
);

-- Clients and specialists: one table, told apart by persontype_id
-- (1 specialist, 2 client); read and written through the views below.
CREATE TABLE person (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    persontype_id INTEGER,
    lastname      TEXT CHECK (length(lastname) <= 50),
    firstname     TEXT CHECK (length(firstname) <= 25),
    initials      TEXT CHECK (length(initials) <= 10),
    prefix        TEXT CHECK (length(prefix) <= 10),
    title         TEXT CHECK (length(title) <= 15),
    birthday      DATETIME CHECK (birthday IS NULL OR birthday GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'),
    tel_private   TEXT CHECK (length(tel_private) <= 18),
    fax_private   TEXT CHECK (length(fax_private) <= 18),
    tel_work      TEXT CHECK (length(tel_work) <= 18),
    fax_work      TEXT CHECK (length(fax_work) <= 18),
    mobile        TEXT CHECK (length(mobile) <= 18),
    email         TEXT CHECK (length(email) <= 50),
    website       TEXT CHECK (length(website) <= 50),
    address       TEXT CHECK (length(address) <= 50),
    city          TEXT CHECK (length(city) <= 50),
    zip           TEXT CHECK (length(zip) <= 10),
    state         TEXT CHECK (length(state) <= 30),
    country       TEXT CHECK (length(country) <= 50),
    note          TEXT,
    time_stamp    DATETIME CHECK (time_stamp IS NULL OR time_stamp GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'),
    ResourceID    INTEGER DEFAULT 1
);
CREATE INDEX person_type_name ON person (persontype_id, lastname);

CREATE TABLE appointment (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    date         DATETIME CHECK (date IS NULL OR date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'),
    client_id    INTEGER,
    employee_id  INTEGER,
    treatment_id INTEGER,
    duration     INTEGER,
    price        DOUBLE,
    note         TEXT,
    time_stamp   DATETIME CHECK (time_stamp IS NULL OR time_stamp GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'),
    ResourceId   INTEGER DEFAULT 1
);
CREATE INDEX appointment_resource_date ON appointment (ResourceId, date);
CREATE INDEX appointment_client_date ON appointment (client_id, date);
CREATE INDEX appointment_employee ON appointment (employee_id);
CREATE INDEX appointment_treatment ON appointment (treatment_id);

-- At most one colour per specialist and one card per client; both go with
-- their person.
CREATE TABLE EmployeeInfo (
    employee_id INTEGER NOT NULL PRIMARY KEY REFERENCES person (id) ON DELETE CASCADE,
    category    INTEGER CHECK (category IS NULL OR category BETWEEN 0 AND 9)
);

CREATE TABLE clientcard (
    person_id INTEGER NOT NULL PRIMARY KEY REFERENCES person (id) ON DELETE CASCADE,
    points    INTEGER
);

-- Keys are stored upper-cased; at most one row per key whatever its case.
CREATE TABLE Settings (
    Setting TEXT NOT NULL PRIMARY KEY COLLATE NOCASE CHECK (length(Setting) <= 10),
    Value   TEXT CHECK (length(Value) <= 50)
);

CREATE TABLE Tasks (
    RecordID    INTEGER PRIMARY KEY AUTOINCREMENT,
    ResourceID  INTEGER DEFAULT 1,
    Complete    BOOLEAN CHECK (Complete IN (0, 1)),
    Description TEXT CHECK (length(Description) <= 255),
    Details     TEXT CHECK (length(Details) <= 255),
    CreatedOn   DATETIME CHECK (CreatedOn IS NULL OR CreatedOn GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'),
    CompletedOn DATETIME CHECK (CompletedOn IS NULL OR CompletedOn GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'),
    DueDate     DATETIME CHECK (DueDate IS NULL OR DueDate GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'),
    Category    INTEGER,
    Priority    INTEGER
);
CREATE INDEX tasks_resource ON Tasks (ResourceID);

-- A deleted treatment leaves its appointments without one (ClearTreatment
-- has noted it first). The person table's triggers and views are made by
-- person.sql with the step to version 3.

CREATE TRIGGER treatment_deleted AFTER DELETE ON treatment
BEGIN
    UPDATE appointment SET treatment_id = NULL WHERE treatment_id = OLD.id;
END;

-- Stored actions: named statements run in Step order with bound parameters
-- (":name" placeholders), all or nothing.
CREATE TABLE StoredAction (
    Name      TEXT NOT NULL,
    Step      INTEGER NOT NULL,
    Statement TEXT NOT NULL,
    PRIMARY KEY (Name, Step)
);

-- ClearEmp(:emp_id): the specialist's appointments stay, without specialist.
INSERT INTO StoredAction (Name, Step, Statement) VALUES ('ClearEmp', 1,
    'UPDATE appointment SET employee_id = NULL WHERE employee_id = :emp_id');

-- ClearTreatment(:treatment_id): each of the treatment's appointments stays,
-- gets a line naming the deleted treatment added to its note, and is left
-- without treatment.
INSERT INTO StoredAction (Name, Step, Statement) VALUES ('ClearTreatment', 1,
    'UPDATE appointment SET note =
         CASE WHEN coalesce(note, '''') = '''' THEN ''''
              WHEN substr(note, -1) = char(10) THEN note
              ELSE note || char(10) END
         || ''Treatment "''
         || coalesce((SELECT description_short FROM treatment WHERE treatment.id = appointment.treatment_id), '''')
         || ''" has been deleted.''
     WHERE treatment_id = :treatment_id');
INSERT INTO StoredAction (Name, Step, Statement) VALUES ('ClearTreatment', 2,
    'UPDATE appointment SET treatment_id = NULL WHERE treatment_id = :treatment_id');

-- The program works with resource 1.
INSERT INTO Resources (ResourceID, Description, Notes, ImageIndex, Active)
VALUES (1, 'Salon', '', 0, 1);
