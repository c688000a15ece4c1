-- SPDX-License-Identifier: GPL-3.0-or-later
-- Veltrano database, SQLite edition: structure version 2, the guards
-- against values the program never writes (wrong types, numbers out of range, dates that do not exist,
-- text holding a NUL character, which length() stops counting at, so the
-- length CHECKs of the schema count every character).
--
-- They are triggers, not CHECK constraints, so they can be added to a file
-- that already holds such values: they look at new rows and at values an
-- UPDATE changes, and leave what is stored alone. Each is CREATE ... IF NOT
-- EXISTS: files of version 1 written by later programs already hold them.
-- A NULL is always let through. The person table's guards are in
-- person.sql, which makes them again whenever that table is rebuilt.

CREATE TRIGGER IF NOT EXISTS guard_Resources_insert BEFORE INSERT ON Resources
BEGIN
    SELECT RAISE(ABORT, 'Resources.Description: text only, no NUL character') WHERE NEW.Description IS NOT NULL AND (typeof(NEW.Description) <> 'text' OR instr(CAST(NEW.Description AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'Resources.Notes: text only, no NUL character') WHERE NEW.Notes IS NOT NULL AND (typeof(NEW.Notes) <> 'text' OR instr(CAST(NEW.Notes AS BLOB), x'00') > 0);
END;

CREATE TRIGGER IF NOT EXISTS guard_Resources_update BEFORE UPDATE ON Resources
BEGIN
    SELECT RAISE(ABORT, 'Resources.Description: text only, no NUL character') WHERE NEW.Description IS NOT OLD.Description AND NEW.Description IS NOT NULL AND (typeof(NEW.Description) <> 'text' OR instr(CAST(NEW.Description AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'Resources.Notes: text only, no NUL character') WHERE NEW.Notes IS NOT OLD.Notes AND NEW.Notes IS NOT NULL AND (typeof(NEW.Notes) <> 'text' OR instr(CAST(NEW.Notes AS BLOB), x'00') > 0);
END;

CREATE TRIGGER IF NOT EXISTS guard_treatment_insert BEFORE INSERT ON treatment
BEGIN
    SELECT RAISE(ABORT, 'treatment.description_short: text only, no NUL character') WHERE NEW.description_short IS NOT NULL AND (typeof(NEW.description_short) <> 'text' OR instr(CAST(NEW.description_short AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'treatment.description_long: text only, no NUL character') WHERE NEW.description_long IS NOT NULL AND (typeof(NEW.description_long) <> 'text' OR instr(CAST(NEW.description_long AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'treatment.price: a number from 0 to 100000') WHERE NEW.price IS NOT NULL AND (typeof(NEW.price) NOT IN ('integer', 'real') OR NEW.price < 0 OR NEW.price > 100000);
    SELECT RAISE(ABORT, 'treatment.duration: whole minutes from 0 to 1440') WHERE NEW.duration IS NOT NULL AND (typeof(NEW.duration) <> 'integer' OR NEW.duration < 0 OR NEW.duration > 1440);
    SELECT RAISE(ABORT, 'treatment.time_stamp: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.time_stamp IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.time_stamp, '+0 days') IS NOT NEW.time_stamp);
END;

CREATE TRIGGER IF NOT EXISTS guard_treatment_update BEFORE UPDATE ON treatment
BEGIN
    SELECT RAISE(ABORT, 'treatment.description_short: text only, no NUL character') WHERE NEW.description_short IS NOT OLD.description_short AND NEW.description_short IS NOT NULL AND (typeof(NEW.description_short) <> 'text' OR instr(CAST(NEW.description_short AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'treatment.description_long: text only, no NUL character') WHERE NEW.description_long IS NOT OLD.description_long AND NEW.description_long IS NOT NULL AND (typeof(NEW.description_long) <> 'text' OR instr(CAST(NEW.description_long AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'treatment.price: a number from 0 to 100000') WHERE NEW.price IS NOT OLD.price AND NEW.price IS NOT NULL AND (typeof(NEW.price) NOT IN ('integer', 'real') OR NEW.price < 0 OR NEW.price > 100000);
    SELECT RAISE(ABORT, 'treatment.duration: whole minutes from 0 to 1440') WHERE NEW.duration IS NOT OLD.duration AND NEW.duration IS NOT NULL AND (typeof(NEW.duration) <> 'integer' OR NEW.duration < 0 OR NEW.duration > 1440);
    SELECT RAISE(ABORT, 'treatment.time_stamp: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.time_stamp IS NOT OLD.time_stamp AND NEW.time_stamp IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.time_stamp, '+0 days') IS NOT NEW.time_stamp);
END;

CREATE TRIGGER IF NOT EXISTS guard_appointment_insert BEFORE INSERT ON appointment
BEGIN
    SELECT RAISE(ABORT, 'appointment.date: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.date IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.date, '+0 days') IS NOT NEW.date);
    SELECT RAISE(ABORT, 'appointment.duration: whole minutes from 1 to 1440') WHERE NEW.duration IS NOT NULL AND (typeof(NEW.duration) <> 'integer' OR NEW.duration < 1 OR NEW.duration > 1440);
    SELECT RAISE(ABORT, 'appointment.price: a number from 0 to 100000') WHERE NEW.price IS NOT NULL AND (typeof(NEW.price) NOT IN ('integer', 'real') OR NEW.price < 0 OR NEW.price > 100000);
    SELECT RAISE(ABORT, 'appointment.note: text only, no NUL character') WHERE NEW.note IS NOT NULL AND (typeof(NEW.note) <> 'text' OR instr(CAST(NEW.note AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'appointment.time_stamp: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.time_stamp IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.time_stamp, '+0 days') IS NOT NEW.time_stamp);
END;

CREATE TRIGGER IF NOT EXISTS guard_appointment_update BEFORE UPDATE ON appointment
BEGIN
    SELECT RAISE(ABORT, 'appointment.date: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.date IS NOT OLD.date AND NEW.date IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.date, '+0 days') IS NOT NEW.date);
    SELECT RAISE(ABORT, 'appointment.duration: whole minutes from 1 to 1440') WHERE NEW.duration IS NOT OLD.duration AND NEW.duration IS NOT NULL AND (typeof(NEW.duration) <> 'integer' OR NEW.duration < 1 OR NEW.duration > 1440);
    SELECT RAISE(ABORT, 'appointment.price: a number from 0 to 100000') WHERE NEW.price IS NOT OLD.price AND NEW.price IS NOT NULL AND (typeof(NEW.price) NOT IN ('integer', 'real') OR NEW.price < 0 OR NEW.price > 100000);
    SELECT RAISE(ABORT, 'appointment.note: text only, no NUL character') WHERE NEW.note IS NOT OLD.note AND NEW.note IS NOT NULL AND (typeof(NEW.note) <> 'text' OR instr(CAST(NEW.note AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'appointment.time_stamp: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.time_stamp IS NOT OLD.time_stamp AND NEW.time_stamp IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.time_stamp, '+0 days') IS NOT NEW.time_stamp);
END;

CREATE TRIGGER IF NOT EXISTS guard_clientcard_insert BEFORE INSERT ON clientcard
BEGIN
    SELECT RAISE(ABORT, 'clientcard.points: a whole number') WHERE NEW.points IS NOT NULL AND (typeof(NEW.points) <> 'integer' OR abs(NEW.points) > 1000000000);
END;

CREATE TRIGGER IF NOT EXISTS guard_clientcard_update BEFORE UPDATE ON clientcard
BEGIN
    SELECT RAISE(ABORT, 'clientcard.points: a whole number') WHERE NEW.points IS NOT OLD.points AND NEW.points IS NOT NULL AND (typeof(NEW.points) <> 'integer' OR abs(NEW.points) > 1000000000);
END;

CREATE TRIGGER IF NOT EXISTS guard_Settings_insert BEFORE INSERT ON Settings
BEGIN
    SELECT RAISE(ABORT, 'Settings.Setting: text only, no NUL character') WHERE NEW.Setting IS NOT NULL AND (typeof(NEW.Setting) <> 'text' OR instr(CAST(NEW.Setting AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'Settings.Value: text only, no NUL character') WHERE NEW.Value IS NOT NULL AND (typeof(NEW.Value) <> 'text' OR instr(CAST(NEW.Value AS BLOB), x'00') > 0);
END;

CREATE TRIGGER IF NOT EXISTS guard_Settings_update BEFORE UPDATE ON Settings
BEGIN
    SELECT RAISE(ABORT, 'Settings.Setting: text only, no NUL character') WHERE NEW.Setting IS NOT OLD.Setting AND NEW.Setting IS NOT NULL AND (typeof(NEW.Setting) <> 'text' OR instr(CAST(NEW.Setting AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'Settings.Value: text only, no NUL character') WHERE NEW.Value IS NOT OLD.Value AND NEW.Value IS NOT NULL AND (typeof(NEW.Value) <> 'text' OR instr(CAST(NEW.Value AS BLOB), x'00') > 0);
END;

CREATE TRIGGER IF NOT EXISTS guard_Tasks_insert BEFORE INSERT ON Tasks
BEGIN
    SELECT RAISE(ABORT, 'Tasks.Description: text only, no NUL character') WHERE NEW.Description IS NOT NULL AND (typeof(NEW.Description) <> 'text' OR instr(CAST(NEW.Description AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'Tasks.Details: text only, no NUL character') WHERE NEW.Details IS NOT NULL AND (typeof(NEW.Details) <> 'text' OR instr(CAST(NEW.Details AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'Tasks.CreatedOn: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.CreatedOn IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.CreatedOn, '+0 days') IS NOT NEW.CreatedOn);
    SELECT RAISE(ABORT, 'Tasks.CompletedOn: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.CompletedOn IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.CompletedOn, '+0 days') IS NOT NEW.CompletedOn);
    SELECT RAISE(ABORT, 'Tasks.DueDate: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.DueDate IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.DueDate, '+0 days') IS NOT NEW.DueDate);
END;

CREATE TRIGGER IF NOT EXISTS guard_Tasks_update BEFORE UPDATE ON Tasks
BEGIN
    SELECT RAISE(ABORT, 'Tasks.Description: text only, no NUL character') WHERE NEW.Description IS NOT OLD.Description AND NEW.Description IS NOT NULL AND (typeof(NEW.Description) <> 'text' OR instr(CAST(NEW.Description AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'Tasks.Details: text only, no NUL character') WHERE NEW.Details IS NOT OLD.Details AND NEW.Details IS NOT NULL AND (typeof(NEW.Details) <> 'text' OR instr(CAST(NEW.Details AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'Tasks.CreatedOn: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.CreatedOn IS NOT OLD.CreatedOn AND NEW.CreatedOn IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.CreatedOn, '+0 days') IS NOT NEW.CreatedOn);
    SELECT RAISE(ABORT, 'Tasks.CompletedOn: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.CompletedOn IS NOT OLD.CompletedOn AND NEW.CompletedOn IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.CompletedOn, '+0 days') IS NOT NEW.CompletedOn);
    SELECT RAISE(ABORT, 'Tasks.DueDate: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.DueDate IS NOT OLD.DueDate AND NEW.DueDate IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.DueDate, '+0 days') IS NOT NEW.DueDate);
END;
