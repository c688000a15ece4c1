// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDialog>
#include <QObject>
#include <QPointer>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TLsAlignEdit;
class TVpContact;
class TVpControlLink;
class TVpCustomDataStore;

// Edits one person, client or specialist. Filled from and written back to a
// planner contact by TMyContactEditDialog; stores nothing itself.
class TDialogPerson : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogPerson(int personType, QWidget *parent = nullptr);

    // Cleared only by OK with passing checks.
    bool Cancelled() const { return m_cancelled; }

    // The birthday field's mask, from the locale's short date format.
    QString BirthdayMask() const;
    // The date the birthday field holds: nothing when it holds no digits,
    // an invalid date when it is not a date.
    std::optional<QDate> TypedBirthday() const;
    void ShowBirthday(const QDate &date);

    QLineEdit *LastName;
    QLineEdit *FirstName;
    QLineEdit *prefix;
    QLineEdit *Initials;
    QLineEdit *Birthday;
    QComboBox *Title;
    QLineEdit *Address;
    QLineEdit *City;
    QLineEdit *Zip;
    QLineEdit *Country;
    QLineEdit *State;
    QLineEdit *PrivatePhone;
    QLineEdit *PrivateFax;
    QLineEdit *WorkPhone;
    QLineEdit *WorkFax;
    QLineEdit *MobilePhone;
    QLineEdit *Email;
    QToolButton *btnEmail;
    QLineEdit *Website;
    QPlainTextEdit *Note;
    QLineEdit *Timestamp;
    QLabel *lblColor;
    QComboBox *Color;
    QLabel *lblBonus;
    TLsAlignEdit *Bonus;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // Runs the checks; closes with OK when they pass.
    void OKBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    bool FormKeyDown(int key);
    void InitialsEnter();
    void BirthdayExit();
    void btnEmailClick();
    QString DateFormat() const;

    int m_personType;
    bool m_cancelled = true;
};

// Edits a planner contact as a person of a type (1 specialist, 2 client,
// anything else a plain contact) with TDialogPerson, saves it through the
// data store and keeps the client's card points or the specialist's colour
// in step.
class TMyContactEditDialog : public QObject
{
    Q_OBJECT

public:
    explicit TMyContactEditDialog(QObject *parent = nullptr);

    TVpCustomDataStore *DataStore = nullptr;
    TVpControlLink *ControlLink = nullptr;
    int PersonType = 0;

    // True when the user confirmed with OK; the contact has been saved.
    bool EditPerson(TVpContact &contact);
    // A new person; true and its id when it was stored.
    bool AddPerson(int *id = nullptr);

private:
    void Fill(TDialogPerson &dialog, const TVpContact &contact) const;
    void WriteBack(const TDialogPerson &dialog, TVpContact &contact) const;
};
