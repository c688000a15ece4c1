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
-- highest id ever handed out, its index, triggers and the two views. The
-- upgrade runs this with foreign keys off, so dropping the old table takes
-- no client card or colour with it.

-- Triggers naming the person table keep it from being renamed; they are
-- made again below.
DROP TRIGGER IF EXISTS appointment_references_insert;
DROP TRIGGER IF EXISTS appointment_references_update;
DROP VIEW Clients;
DROP VIEW Hairdressers;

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

CREATE TRIGGER person_deleted AFTER DELETE ON person
BEGIN
    DELETE FROM appointment WHERE client_id = OLD.id;
    UPDATE appointment SET employee_id = NULL WHERE employee_id = OLD.id;
END;

CREATE TRIGGER person_referenced BEFORE UPDATE OF id, persontype_id ON person
WHEN NEW.id IS NOT OLD.id OR NEW.persontype_id IS NOT OLD.persontype_id
BEGIN
    SELECT RAISE(ABORT, 'person: appointments name this person') WHERE EXISTS (SELECT 1 FROM appointment WHERE client_id = OLD.id OR employee_id = OLD.id);
END;

CREATE TRIGGER guard_person_insert BEFORE INSERT ON person
BEGIN
    SELECT RAISE(ABORT, 'person.lastname: text only, no NUL character') WHERE NEW.lastname IS NOT NULL AND (typeof(NEW.lastname) <> 'text' OR instr(CAST(NEW.lastname AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.firstname: text only, no NUL character') WHERE NEW.firstname IS NOT NULL AND (typeof(NEW.firstname) <> 'text' OR instr(CAST(NEW.firstname AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.initials: text only, no NUL character') WHERE NEW.initials IS NOT NULL AND (typeof(NEW.initials) <> 'text' OR instr(CAST(NEW.initials AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.prefix: text only, no NUL character') WHERE NEW.prefix IS NOT NULL AND (typeof(NEW.prefix) <> 'text' OR instr(CAST(NEW.prefix AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.title: text only, no NUL character') WHERE NEW.title IS NOT NULL AND (typeof(NEW.title) <> 'text' OR instr(CAST(NEW.title AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.birthday: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.birthday IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.birthday, '+0 days') IS NOT NEW.birthday);
    SELECT RAISE(ABORT, 'person.tel_private: text only, no NUL character') WHERE NEW.tel_private IS NOT NULL AND (typeof(NEW.tel_private) <> 'text' OR instr(CAST(NEW.tel_private AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.fax_private: text only, no NUL character') WHERE NEW.fax_private IS NOT NULL AND (typeof(NEW.fax_private) <> 'text' OR instr(CAST(NEW.fax_private AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.tel_work: text only, no NUL character') WHERE NEW.tel_work IS NOT NULL AND (typeof(NEW.tel_work) <> 'text' OR instr(CAST(NEW.tel_work AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.fax_work: text only, no NUL character') WHERE NEW.fax_work IS NOT NULL AND (typeof(NEW.fax_work) <> 'text' OR instr(CAST(NEW.fax_work AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.mobile: text only, no NUL character') WHERE NEW.mobile IS NOT NULL AND (typeof(NEW.mobile) <> 'text' OR instr(CAST(NEW.mobile AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.email: text only, no NUL character') WHERE NEW.email IS NOT NULL AND (typeof(NEW.email) <> 'text' OR instr(CAST(NEW.email AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.website: text only, no NUL character') WHERE NEW.website IS NOT NULL AND (typeof(NEW.website) <> 'text' OR instr(CAST(NEW.website AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.address: text only, no NUL character') WHERE NEW.address IS NOT NULL AND (typeof(NEW.address) <> 'text' OR instr(CAST(NEW.address AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.city: text only, no NUL character') WHERE NEW.city IS NOT NULL AND (typeof(NEW.city) <> 'text' OR instr(CAST(NEW.city AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.zip: text only, no NUL character') WHERE NEW.zip IS NOT NULL AND (typeof(NEW.zip) <> 'text' OR instr(CAST(NEW.zip AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.state: text only, no NUL character') WHERE NEW.state IS NOT NULL AND (typeof(NEW.state) <> 'text' OR instr(CAST(NEW.state AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.country: text only, no NUL character') WHERE NEW.country IS NOT NULL AND (typeof(NEW.country) <> 'text' OR instr(CAST(NEW.country AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.note: text only, no NUL character') WHERE NEW.note IS NOT NULL AND (typeof(NEW.note) <> 'text' OR instr(CAST(NEW.note AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.time_stamp: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.time_stamp IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.time_stamp, '+0 days') IS NOT NEW.time_stamp);
END;

CREATE TRIGGER guard_person_update BEFORE UPDATE ON person
BEGIN
    SELECT RAISE(ABORT, 'person.lastname: text only, no NUL character') WHERE NEW.lastname IS NOT OLD.lastname AND NEW.lastname IS NOT NULL AND (typeof(NEW.lastname) <> 'text' OR instr(CAST(NEW.lastname AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.firstname: text only, no NUL character') WHERE NEW.firstname IS NOT OLD.firstname AND NEW.firstname IS NOT NULL AND (typeof(NEW.firstname) <> 'text' OR instr(CAST(NEW.firstname AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.initials: text only, no NUL character') WHERE NEW.initials IS NOT OLD.initials AND NEW.initials IS NOT NULL AND (typeof(NEW.initials) <> 'text' OR instr(CAST(NEW.initials AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.prefix: text only, no NUL character') WHERE NEW.prefix IS NOT OLD.prefix AND NEW.prefix IS NOT NULL AND (typeof(NEW.prefix) <> 'text' OR instr(CAST(NEW.prefix AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.title: text only, no NUL character') WHERE NEW.title IS NOT OLD.title AND NEW.title IS NOT NULL AND (typeof(NEW.title) <> 'text' OR instr(CAST(NEW.title AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.birthday: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.birthday IS NOT OLD.birthday AND NEW.birthday IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.birthday, '+0 days') IS NOT NEW.birthday);
    SELECT RAISE(ABORT, 'person.tel_private: text only, no NUL character') WHERE NEW.tel_private IS NOT OLD.tel_private AND NEW.tel_private IS NOT NULL AND (typeof(NEW.tel_private) <> 'text' OR instr(CAST(NEW.tel_private AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.fax_private: text only, no NUL character') WHERE NEW.fax_private IS NOT OLD.fax_private AND NEW.fax_private IS NOT NULL AND (typeof(NEW.fax_private) <> 'text' OR instr(CAST(NEW.fax_private AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.tel_work: text only, no NUL character') WHERE NEW.tel_work IS NOT OLD.tel_work AND NEW.tel_work IS NOT NULL AND (typeof(NEW.tel_work) <> 'text' OR instr(CAST(NEW.tel_work AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.fax_work: text only, no NUL character') WHERE NEW.fax_work IS NOT OLD.fax_work AND NEW.fax_work IS NOT NULL AND (typeof(NEW.fax_work) <> 'text' OR instr(CAST(NEW.fax_work AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.mobile: text only, no NUL character') WHERE NEW.mobile IS NOT OLD.mobile AND NEW.mobile IS NOT NULL AND (typeof(NEW.mobile) <> 'text' OR instr(CAST(NEW.mobile AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.email: text only, no NUL character') WHERE NEW.email IS NOT OLD.email AND NEW.email IS NOT NULL AND (typeof(NEW.email) <> 'text' OR instr(CAST(NEW.email AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.website: text only, no NUL character') WHERE NEW.website IS NOT OLD.website AND NEW.website IS NOT NULL AND (typeof(NEW.website) <> 'text' OR instr(CAST(NEW.website AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.address: text only, no NUL character') WHERE NEW.address IS NOT OLD.address AND NEW.address IS NOT NULL AND (typeof(NEW.address) <> 'text' OR instr(CAST(NEW.address AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.city: text only, no NUL character') WHERE NEW.city IS NOT OLD.city AND NEW.city IS NOT NULL AND (typeof(NEW.city) <> 'text' OR instr(CAST(NEW.city AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.zip: text only, no NUL character') WHERE NEW.zip IS NOT OLD.zip AND NEW.zip IS NOT NULL AND (typeof(NEW.zip) <> 'text' OR instr(CAST(NEW.zip AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.state: text only, no NUL character') WHERE NEW.state IS NOT OLD.state AND NEW.state IS NOT NULL AND (typeof(NEW.state) <> 'text' OR instr(CAST(NEW.state AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.country: text only, no NUL character') WHERE NEW.country IS NOT OLD.country AND NEW.country IS NOT NULL AND (typeof(NEW.country) <> 'text' OR instr(CAST(NEW.country AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.note: text only, no NUL character') WHERE NEW.note IS NOT OLD.note AND NEW.note IS NOT NULL AND (typeof(NEW.note) <> 'text' OR instr(CAST(NEW.note AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.time_stamp: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.time_stamp IS NOT OLD.time_stamp AND NEW.time_stamp IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.time_stamp, '+0 days') IS NOT NEW.time_stamp);
END;

CREATE VIEW Clients AS
    SELECT id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
           tel_private, fax_private, tel_work, fax_work, mobile, email, website,
           address, city, zip, state, country, note, time_stamp, ResourceID
    FROM person WHERE persontype_id = 2;

CREATE VIEW Hairdressers AS
    SELECT id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
           tel_private, fax_private, tel_work, fax_work, mobile, email, website,
           address, city, zip, state, country, note, time_stamp, ResourceID
    FROM person WHERE persontype_id = 1;

CREATE TRIGGER Clients_insert INSTEAD OF INSERT ON Clients
BEGIN
    INSERT INTO person (id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
                        tel_private, fax_private, tel_work, fax_work, mobile, email, website,
                        address, city, zip, state, country, note, time_stamp, ResourceID)
    VALUES (NEW.id, 2, NEW.lastname, NEW.firstname, NEW.initials, NEW.prefix, NEW.title, NEW.birthday,
            NEW.tel_private, NEW.fax_private, NEW.tel_work, NEW.fax_work, NEW.mobile, NEW.email, NEW.website,
            NEW.address, NEW.city, NEW.zip, NEW.state, NEW.country, NEW.note, NEW.time_stamp,
            coalesce(NEW.ResourceID, 1));
END;

CREATE TRIGGER Clients_update INSTEAD OF UPDATE ON Clients
BEGIN
    UPDATE person SET id = NEW.id, lastname = NEW.lastname, firstname = NEW.firstname,
        initials = NEW.initials, prefix = NEW.prefix, title = NEW.title, birthday = NEW.birthday,
        tel_private = NEW.tel_private, fax_private = NEW.fax_private, tel_work = NEW.tel_work,
        fax_work = NEW.fax_work, mobile = NEW.mobile, email = NEW.email, website = NEW.website,
        address = NEW.address, city = NEW.city, zip = NEW.zip, state = NEW.state,
        country = NEW.country, note = NEW.note, time_stamp = NEW.time_stamp,
        ResourceID = NEW.ResourceID
    WHERE id = OLD.id;
END;

CREATE TRIGGER Clients_delete INSTEAD OF DELETE ON Clients
BEGIN
    DELETE FROM person WHERE id = OLD.id;
END;

CREATE TRIGGER Hairdressers_insert INSTEAD OF INSERT ON Hairdressers
BEGIN
    INSERT INTO person (id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
                        tel_private, fax_private, tel_work, fax_work, mobile, email, website,
                        address, city, zip, state, country, note, time_stamp, ResourceID)
    VALUES (NEW.id, 1, NEW.lastname, NEW.firstname, NEW.initials, NEW.prefix, NEW.title, NEW.birthday,
            NEW.tel_private, NEW.fax_private, NEW.tel_work, NEW.fax_work, NEW.mobile, NEW.email, NEW.website,
            NEW.address, NEW.city, NEW.zip, NEW.state, NEW.country, NEW.note, NEW.time_stamp,
            coalesce(NEW.ResourceID, 1));
END;

CREATE TRIGGER Hairdressers_update INSTEAD OF UPDATE ON Hairdressers
BEGIN
    UPDATE person SET id = NEW.id, lastname = NEW.lastname, firstname = NEW.firstname,
        initials = NEW.initials, prefix = NEW.prefix, title = NEW.title, birthday = NEW.birthday,
        tel_private = NEW.tel_private, fax_private = NEW.fax_private, tel_work = NEW.tel_work,
        fax_work = NEW.fax_work, mobile = NEW.mobile, email = NEW.email, website = NEW.website,
        address = NEW.address, city = NEW.city, zip = NEW.zip, state = NEW.state,
        country = NEW.country, note = NEW.note, time_stamp = NEW.time_stamp,
        ResourceID = NEW.ResourceID
    WHERE id = OLD.id;
END;

CREATE TRIGGER Hairdressers_delete INSTEAD OF DELETE ON Hairdressers
BEGIN
    DELETE FROM person WHERE id = OLD.id;
END;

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
