-- SPDX-License-Identifier: GPL-3.0-or-later
-- Veltrano database, SQLite edition: structure version 3.
--
-- An appointment's client is a client, its specialist a specialist and its
-- treatment one that exists; each may be empty (NULL, or 0 as the
-- program has written for none). Triggers, so they can
-- be added to a file that holds appointments naming something gone: they
-- look at new rows and at ids an UPDATE changes, and leave such appointments
-- as they are (the upgrade and veltrano-db check name them). A person or
-- treatment keeps its id and a person its type while appointments name it.
--
-- An e-mail address takes up to 254 characters. SQLite cannot change a
-- CHECK in place, so the person table is built anew with its rows, its
-- highest id ever handed out and its index; person.sql, run after this
-- script, makes its triggers and the two views again. The upgrade runs this
-- with foreign keys off, so dropping the old table takes no client card or
-- colour with it.

-- Triggers and views naming the person table keep it from being renamed;
-- they are made again below and by person.sql.
DROP TRIGGER IF EXISTS appointment_references_insert;
DROP TRIGGER IF EXISTS appointment_references_update;
DROP VIEW IF EXISTS Clients;
DROP VIEW IF EXISTS Hairdressers;

CREATE TABLE person_rebuilt (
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
    email         TEXT CHECK (length(email) <= 254),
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

INSERT INTO person_rebuilt (id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
    tel_private, fax_private, tel_work, fax_work, mobile, email, website,
    address, city, zip, state, country, note, time_stamp, ResourceID)
SELECT id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
    tel_private, fax_private, tel_work, fax_work, mobile, email, website,
    address, city, zip, state, country, note, time_stamp, ResourceID
FROM person;

DELETE FROM sqlite_sequence WHERE name = 'person_rebuilt';
INSERT INTO sqlite_sequence (name, seq) SELECT 'person_rebuilt', seq FROM sqlite_sequence WHERE name = 'person';

DROP TABLE person;
ALTER TABLE person_rebuilt RENAME TO person;
CREATE INDEX person_type_name ON person (persontype_id, lastname);

CREATE TRIGGER appointment_references_insert BEFORE INSERT ON appointment
BEGIN
    SELECT RAISE(ABORT, 'appointment.client_id: no such client') WHERE NEW.client_id IS NOT NULL AND NEW.client_id <> 0 AND NOT EXISTS (SELECT 1 FROM person WHERE id = NEW.client_id AND persontype_id = 2);
    SELECT RAISE(ABORT, 'appointment.employee_id: no such specialist') WHERE NEW.employee_id IS NOT NULL AND NEW.employee_id <> 0 AND NOT EXISTS (SELECT 1 FROM person WHERE id = NEW.employee_id AND persontype_id = 1);
    SELECT RAISE(ABORT, 'appointment.treatment_id: no such treatment') WHERE NEW.treatment_id IS NOT NULL AND NEW.treatment_id <> 0 AND NOT EXISTS (SELECT 1 FROM treatment WHERE id = NEW.treatment_id);
END;

CREATE TRIGGER appointment_references_update BEFORE UPDATE OF client_id, employee_id, treatment_id ON appointment
BEGIN
    SELECT RAISE(ABORT, 'appointment.client_id: no such client') WHERE NEW.client_id IS NOT OLD.client_id AND NEW.client_id IS NOT NULL AND NEW.client_id <> 0 AND NOT EXISTS (SELECT 1 FROM person WHERE id = NEW.client_id AND persontype_id = 2);
    SELECT RAISE(ABORT, 'appointment.employee_id: no such specialist') WHERE NEW.employee_id IS NOT OLD.employee_id AND NEW.employee_id IS NOT NULL AND NEW.employee_id <> 0 AND NOT EXISTS (SELECT 1 FROM person WHERE id = NEW.employee_id AND persontype_id = 1);
    SELECT RAISE(ABORT, 'appointment.treatment_id: no such treatment') WHERE NEW.treatment_id IS NOT OLD.treatment_id AND NEW.treatment_id IS NOT NULL AND NEW.treatment_id <> 0 AND NOT EXISTS (SELECT 1 FROM treatment WHERE id = NEW.treatment_id);
END;

CREATE TRIGGER IF NOT EXISTS treatment_referenced BEFORE UPDATE OF id ON treatment
WHEN NEW.id IS NOT OLD.id
BEGIN
    SELECT RAISE(ABORT, 'treatment.id: appointments name this treatment') WHERE EXISTS (SELECT 1 FROM appointment WHERE treatment_id = OLD.id);
END;
