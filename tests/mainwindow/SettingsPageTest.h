// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/TextIds.h"
#include "support/ChildByName.h"
#include "support/DataModuleFixture.h"
#include "support/ShownMainWindow.h"
#include "mainwindow/SettingsPage.h"
#include "mainwindow/formMain.h"
#include "base/Catalogue.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// The Settings page of the real main window on a real database: what the
// tests of its fields and of its folders share. Each test class runs Start
// in its init and Finish in its cleanup.
class TSettingsPageTest : public QObject
{
protected:
    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;

    void Start()
    {
        SetLanguageCode(QStringLiteral("E"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
    }

    void Finish()
    {
        main.reset();
        fx.reset();
        SetLanguageCode(QStringLiteral("E"));
        for (Term term : {Term::TREAT, Term::TREATS, Term::EMP, Term::EMPS, Term::CUST, Term::CUSTS})
            SetTerm(term, QString());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void StartMain()
    {
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
        main->ShowView(TMain::AdminFolder, TMain::SettingsItem);
        main->activateWindow();
        Control<QLineEdit>("lDB")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Control<QLineEdit>("lDB"));
    }

    template<typename T> T *Control(const char *name) const { return ChildByName<T>(*main, name); }

    // Types into the box as the user does, then leaves it for another control.
    void TypeAndLeave(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        QLineEdit *database = Control<QLineEdit>("lDB");
        QWidget *other = box == database ? Control<QLineEdit>("lCompName") : database;
        other->setFocus(Qt::TabFocusReason);
    }

    QString Stored(const QString &key) const
    {
        return fx->SqlValue(QStringLiteral("SELECT Value FROM Settings WHERE Setting = ?"), {key}).toString();
    }

    // The mark naming the limit shows under box.
    static void ExpectLengthMark(QLineEdit *box, int limit)
    {
        const auto *mark = box->window()->findChild<QLabel *>(QStringLiteral("LengthLimitMark"));
        QVERIFY(mark);
        QVERIFY(mark->isVisible());
        QCOMPARE(mark->text(), GetText(Txt::MostCharacters).arg(limit));
    }

    // Rows the module's connection has written so far.
    int Writes() const { return fx->SqlValue(QStringLiteral("SELECT total_changes()")).toInt(); }
};
