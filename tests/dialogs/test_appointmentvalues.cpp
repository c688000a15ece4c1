// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AppointmentValues.h"
#include "planner/VpEvent.h"

#include <QTest>

// The appointment's values pass between the planner event's text user
// fields and numbers by one road each way.
class TestAppointmentValues : public QObject
{
    Q_OBJECT

private slots:
    void ReadsTheFieldsOfEachRole_data()
    {
        QTest::addColumn<QStringList>("fields");  // user fields 0..5 as the event holds them
        QTest::addColumn<QVariantList>("expected");  // client, specialist, treatment, duration, price
        // The fifth field is the time stamp, which is left out of the expected list: 27.5 is field
        // 5 but stands at index 4 there.
        QTest::newRow("all set") << QStringList{"12", "3", "7", "45", "2026-03-10T10:00:00.000", "27.5"}
                                 << QVariantList{12, 3, 7, 45, 27.5};
        // An empty field means "not set" rather than 0. The {} entries are invalid QVariants,
        // which is what asVariant makes of an empty optional.
        QTest::newRow("nothing set") << QStringList{"", "", "", "", "", ""}
                                     << QVariantList{{}, {}, {}, {}, {}};
        // Text must be a number as a whole: "4x" gives no duration instead of 4. A bad neighbour
        // does not spoil a good field, so specialist is still 3.
        QTest::newRow("text that is no number") << QStringList{"x", "3", "", "4x", "", "abc"}
                                                << QVariantList{{}, 3, {}, {}, {}};
    }

    void ReadsTheFieldsOfEachRole()
    {
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, expected);
        TVpEvent event(1);
        for (int i = 0; i < TVpEvent::UserFieldCount; ++i)
            event.SetUserField(i, fields.at(i));
        const TAppointmentValues values = TAppointmentValues::FromEvent(event);
        // Tests whether the optional holds a value, not whether that value is nonzero, so a stored
        // 0 would stay distinct from an unset field.
        const auto asVariant = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
        QCOMPARE(asVariant(values.client), expected.at(0));
        QCOMPARE(asVariant(values.specialist), expected.at(1));
        QCOMPARE(asVariant(values.treatment), expected.at(2));
        QCOMPARE(asVariant(values.duration), expected.at(3));
        QCOMPARE(asVariant(values.price), expected.at(4));
        // The time stamp is kept as the text it came in, so it is compared with the raw field,
        // also when that is empty.
        QCOMPARE(values.timeStamp, fields.at(4));
    }

    void WritesEveryFieldButTheTimeStamp()
    {
        TVpEvent event(1);
        // Set before ToEvent() so that the check below can tell an untouched field from one
        // overwritten with the different text in values.timeStamp.
        event.SetUserField4(QStringLiteral("2026-03-10T10:00:00.000"));
        TAppointmentValues values;
        values.client = 12;
        values.treatment = 7;
        values.duration = 90;
        values.price = 1234.56;
        values.timeStamp = QStringLiteral("never written");
        values.ToEvent(event);
        QCOMPARE(event.UserField(UserFieldOf(TAppointmentRole::Client)), QStringLiteral("12"));
        // The specialist was left unset, so its field must come out empty and not as "0".
        QCOMPARE(event.UserField(UserFieldOf(TAppointmentRole::Specialist)), QString());
        QCOMPARE(event.UserField(UserFieldOf(TAppointmentRole::Treatment)), QStringLiteral("7"));
        QCOMPARE(event.UserField(UserFieldOf(TAppointmentRole::Duration)), QStringLiteral("90"));
        // The price is written with a point and without a thousands separator, the form
        // FromEvent() reads back to the same number below.
        QCOMPARE(event.UserField(UserFieldOf(TAppointmentRole::Price)), QStringLiteral("1234.56"));
        QCOMPARE(event.UserField4(), QStringLiteral("2026-03-10T10:00:00.000"));
        QCOMPARE(TAppointmentValues::FromEvent(event).price, std::optional(1234.56));
    }

    void MappingsNameEveryRoleOnce()
    {
        const QList<TVpFieldMapping> mappings = AppointmentUserFieldMappings();
        // The lookup below stops at its first match and would miss a duplicate. The size check,
        // together with a distinct column found for each role, rules out a second mapping for the
        // same field.
        QCOMPARE(mappings.size(), TVpEvent::UserFieldCount);
        const auto columnOf = [&](TAppointmentRole role) {
            // Relies on the user field enumerators following each other without gaps: a role in
            // field 4 is found at UserField0 + 4.
            const auto field = TVpEventField(int(TVpEventField::UserField0) + UserFieldOf(role));
            for (const TVpFieldMapping &mapping : mappings) {
                if (mapping.field == field)
                    return mapping.column + (mapping.readOnly ? QStringLiteral(" (read only)") : QString());
            }
            // A role without a mapping gives an empty string, so the comparison for that role
            // fails.
            return QString();
        };
        QCOMPARE(columnOf(TAppointmentRole::Client), QStringLiteral("client_id"));
        QCOMPARE(columnOf(TAppointmentRole::Specialist), QStringLiteral("employee_id"));
        QCOMPARE(columnOf(TAppointmentRole::Treatment), QStringLiteral("treatment_id"));
        QCOMPARE(columnOf(TAppointmentRole::Duration), QStringLiteral("duration"));
        QCOMPARE(columnOf(TAppointmentRole::TimeStamp), QStringLiteral("time_stamp (read only)"));
        QCOMPARE(columnOf(TAppointmentRole::Price), QStringLiteral("price"));
    }
};

QTEST_MAIN(TestAppointmentValues)
#include "test_appointmentvalues.moc"
