// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMarginsF>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TCalendarFolderSync;
class TDataModule1;
class TLsAlignEdit;
class TUpDown;

// The Settings page: every control stores its setting when it is left or
// clicked; what the window must do about a change it is told by a signal.
class TSettingsPage : public QWidget
{
    Q_OBJECT

public:
    TSettingsPage(TDataModule1 &data, QWidget *parent);

    // Puts the stored settings into the boxes (DraggingAllowedChanged included).
    void FillSettingsPage();
    void ApplyTexts();
    // The language list shows the language in use.
    void ShowLanguageChoice();
    // The line on the newest automatic backup, read anew.
    void ShowLastBackup();
    // The opening hours, the salon name and the font sizes as stored.
    void ShowSalonSettings();
    void ShowPrintMargins(const QMarginsF &millimetres);
    // Keeps the calendar folder's files up to date.
    TCalendarFolderSync &CalendarSync() const { return *m_calendarSync; }

signals:
    // The language has been chosen and stored; the texts are to follow it.
    void LanguageChanged();
    // A term (a Term value) has been stored and taken into use.
    void TermChanged(int term);
    // A setting that ApplySalonSettings puts into effect has been stored.
    void SalonSettingChanged();
    void DraggingAllowedChanged(bool allowed);

private:
    void CreateControls();
    void ConnectControls();
    void ComboBox1Change(int index);
    void lDBExit();
    void cbDBClick();
    void lBackupDirExit();
    void lCalendarDirExit();
    // False, with the user told, when folder cannot be made or written in.
    bool FolderUsable(const QString &folder);
    void StoreDatabaseAddress(const QString &address);
    void lCompNameExit();
    void cbxautobonusClick();
    void TermExit(QLineEdit *edit, int term);
    void HourExit(QLineEdit *box, const QString &key);
    void cbxdragappClick();
    void ScaleExit(QLineEdit *box, const QString &key, bool apply);

    TDataModule1 &m_data;
    TCalendarFolderSync *m_calendarSync;
    QLabel *m_generalTitle = nullptr;
    QLabel *m_appointmentsTitle = nullptr;
    QLabel *m_printTitle = nullptr;
    QLabel *m_languageLabel = nullptr;
    QComboBox *m_languageBox = nullptr;
    QLineEdit *lDB = nullptr;
    QToolButton *cbDB = nullptr;
    QLineEdit *lBackupDir = nullptr;
    QLabel *lLastBackup = nullptr;
    QLineEdit *lCalendarDir = nullptr;
    QLineEdit *lCompName = nullptr;
    QCheckBox *cbxautobonus = nullptr;
    QLineEdit *lTreat = nullptr;
    QLineEdit *lTreats = nullptr;
    QLineEdit *lEmp = nullptr;
    QLineEdit *lEmps = nullptr;
    QLineEdit *lCust = nullptr;
    QLineEdit *lCusts = nullptr;
    TLsAlignEdit *eStart = nullptr;
    TUpDown *udStart = nullptr;
    TLsAlignEdit *eEnd = nullptr;
    TUpDown *udEnd = nullptr;
    QCheckBox *cbxdragapp = nullptr;
    TLsAlignEdit *eheadscale = nullptr;
    TLsAlignEdit *edescscale = nullptr;
    TLsAlignEdit *eheadscalr = nullptr;
    TLsAlignEdit *edescscalr = nullptr;
    TLsAlignEdit *etmargin = nullptr;
    TLsAlignEdit *ebmargin = nullptr;
    TLsAlignEdit *elmargin = nullptr;
    TLsAlignEdit *ermargin = nullptr;
};
