// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings page of the main window: every control stores its setting
// when it is left or clicked, and ApplySalonSettings puts the stored salon
// settings into effect in the window, the planner and the print engine.

#include "mainwindow/formMain.h"

#include "dataadmin/AutoBackup.h"
#include "data/DataModule.h"
#include "base/DatabaseAddress.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/CalendarFolderSync.h"
#include "mainwindow/FocusExit.h"
#include "mainwindow/PlannerSettings.h"
#include "mainwindow/SalonSettings.h"
#include "mainwindow/UpDown.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayView.h"
#include "planner/VpFlexDataStore.h"
#include "base/Catalogue.h"
#include "base/DisplayFormat.h"
#include "base/DatabaseLocation.h"
#include "base/UiServices.h"
#include "widgets/LengthLimit.h"
#include "widgets/LsAlignEdit.h"
#include "widgets/WholeCharacters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// BACKUPDIR and CALENDARDIR hold a single blank after their box is emptied, because the store
// drops an empty value. Code that reads CALENDARDIR here trims it, so the blank counts as no
// folder.
const QString DbFileKey = QStringLiteral("DBFILE");
const QString BackupDirKey = QStringLiteral("BACKUPDIR");
const QString CalendarDirKey = QStringLiteral("CALENDARDIR");

// A bold centred title between two horizontal lines; the title is returned.
QLabel *SectionTitle(const QString &name, QGridLayout *grid, int row)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 12, 0, 4);
    const auto line = [holder] {
        auto *frame = new QFrame(holder);
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    };
    auto *title = new QLabel(holder);
    title->setObjectName(name);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(line(), 1);
    layout->addWidget(title);
    layout->addWidget(line(), 1);
    grid->addWidget(holder, row, 0, 1, 3);
    return title;
}

// A control with its label above it, in one cell of the grid.
QLabel *Labelled(QWidget *control, const QString &labelName, QGridLayout *grid, int row, int column,
                 QWidget *beside = nullptr, int columnSpan = 1)
{
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 12, 4);
    layout->setSpacing(2);
    auto *label = new QLabel(cell);
    label->setObjectName(labelName);
    label->setBuddy(control);
    layout->addWidget(label);
    auto *line = new QHBoxLayout;
    line->setSpacing(2);
    line->addWidget(control);
    if (beside)
        line->addWidget(beside);
    line->addStretch(1);
    // Adding the row to the cell's layout makes cell the parent of control and beside.
    // SetLabelText depends on that: it looks for the label among the children of the control's
    // parent.
    layout->addLayout(line);
    grid->addWidget(cell, row, column, 1, columnSpan);
    return label;
}

QLineEdit *TextEdit(const QString &name, int width)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    KeepWholeCharacters(edit);
    SayLengthLimitOf(edit);
    return edit;
}

// For boxes stored in the machine settings file, which keeps one value a
// line and must stay text: a control character is refused as typed or pasted.
void RefuseControlCharacters(QLineEdit *edit)
{
    // The validator matches the whole text, so a single tab or line break anywhere makes it
    // invalid. The star still accepts an empty box.
    const QRegularExpression noControls(QStringLiteral("[^\\x00-\\x1f]*"));
    edit->setValidator(new QRegularExpressionValidator(noControls, edit));
}

enum class TKeys { Any, Number, PositiveNumber };

// The longest value the Settings table keeps.
constexpr int SettingValueLength = 50;

// Leaving box stores it only when the user changed it: a box showing what
// the page put there (say 17 after a refused hour) must not overwrite what
// is stored.
void OnEdited(QLineEdit *box, std::function<void()> handler)
{
    OnExit(box, [box, handler = std::move(handler)] {
        // setText clears the modified mark and typing sets it, so text put in by the page is
        // passed over here.
        if (!box->isModified())
            return;
        // Cleared before the handler runs: if the handler shows an error and the box loses the
        // focus again, that exit finds nothing to store.
        box->setModified(false);
        handler();
    });
}

// The numeric boxes: left-aligned, the info-tip colour while focused. A
// paste through the window's Edit menu passes the key filter.
TLsAlignEdit *NumberEdit(const QString &name, TKeys keys)
{
    auto *edit = new TLsAlignEdit;
    edit->setObjectName(name);
    edit->setFixedWidth(60);
    edit->SetRealValueOnly(keys != TKeys::Any);
    edit->SetPositiveOnly(keys == TKeys::PositiveNumber);
    KeepWholeCharacters(edit);
    SayLengthLimitOf(edit);
    RefuseControlCharacters(edit);
    return edit;
}

// The label of a control, as its accessible name.
void SetLabelText(QWidget *control, const QString &text)
{
    // Expects a control that Labelled placed, with its caption as the only label in the cell. A
    // control put straight into the grid has the whole group as its parent, and findChild could
    // then return another control's label.
    if (auto *label = control->parentWidget()->findChild<QLabel *>())
        label->setText(text);
    control->setAccessibleName(text);
}

} // namespace

// Builds the controls row by row, then connects them; the values come later from FillSettingsPage
// and ApplySalonSettings. row moves on only with the last control of a row, so a call without
// row++ shares its row with the next one.
void TMain::CreateSettingsPage()
{
    auto *pageLayout = new QVBoxLayout(Settings);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(Settings);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(scroll);
    auto *group = new QGroupBox;
    group->setObjectName(QStringLiteral("GroupBox1"));
    scroll->setWidget(group);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(16, 4, 16, 16);
    // Column 3 and row 99 stay empty and take the spare space, which keeps the controls together
    // at the top left. The rows used are 0 to 14, so there is room for more before row 99.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(99, 1);

    int row = 0;
    line1 = SectionTitle(QStringLiteral("line1"), grid, row++);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order counts: ShowLanguageChoice and ComboBox1Change take index 0 as language code E and
    // index 1 as N.
    ComboBox1->addItems({QStringLiteral("English"), QStringLiteral("Nederlands")});
    Label6 = Labelled(ComboBox1, QStringLiteral("Label6"), grid, row, 0);
    lDB = TextEdit(QStringLiteral("lDB"), 360);
    RefuseControlCharacters(lDB);
    auto *dbButton = new QToolButton;
    dbButton->setObjectName(QStringLiteral("cbDB"));
    dbButton->setText(QStringLiteral("..."));
    dbButton->setFocusPolicy(Qt::TabFocus);
    cbDB = dbButton;
    Labelled(lDB, QStringLiteral("lDBLabel"), grid, row++, 1, cbDB, 2);
    lBackupDir = TextEdit(QStringLiteral("lBackupDir"), 360);
    RefuseControlCharacters(lBackupDir);
    lLastBackup = new QLabel;
    lLastBackup->setObjectName(QStringLiteral("lLastBackup"));
    Labelled(lBackupDir, QStringLiteral("lBackupDirLabel"), grid, row, 1, nullptr, 2);
    grid->addWidget(lLastBackup, row++, 0, Qt::AlignBottom);
    lCalendarDir = TextEdit(QStringLiteral("lCalendarDir"), 360);
    RefuseControlCharacters(lCalendarDir);
    Labelled(lCalendarDir, QStringLiteral("lCalendarDirLabel"), grid, row++, 1, nullptr, 2);

    lCompName = TextEdit(QStringLiteral("lCompName"), 200);
    lCompName->setMaxLength(SettingValueLength);
    Labelled(lCompName, QStringLiteral("lCompNameLabel"), grid, row, 0);
    cbxautobonus = new QCheckBox;
    cbxautobonus->setObjectName(QStringLiteral("cbxautobonus"));
    grid->addWidget(cbxautobonus, row++, 1, 1, 2, Qt::AlignBottom);

    // Singular above plural: treatment, specialist, client.
    const std::tuple<QLineEdit *&, QLineEdit *&, const char *, const char *> terms[] = {
        {lTreat, lTreats, "lTreat", "lTreats"},
        {lEmp, lEmps, "lEmp", "lEmps"},
        {lCust, lCusts, "lCust", "lCusts"}};
    for (int column = 0; column < 3; ++column) {
        // The tuples hold references to the member pointers, so assigning to singular and plural
        // fills lTreat, lTreats and the others. Plain pointers in the tuple would leave the
        // members unset.
        auto &[singular, plural, singularName, pluralName] = terms[column];
        singular = TextEdit(QLatin1String(singularName), 200);
        plural = TextEdit(QLatin1String(pluralName), 200);
        singular->setMaxLength(SettingValueLength);
        plural->setMaxLength(SettingValueLength);
        Labelled(singular, QLatin1String(singularName) + QStringLiteral("Label"), grid, row, column);
        Labelled(plural, QLatin1String(pluralName) + QStringLiteral("Label"), grid, row + 1, column);
    }
    row += 2;

    // The hour boxes take any character; what is stored is cut to size.
    eStart = NumberEdit(QStringLiteral("eStart"), TKeys::Any);
    eEnd = NumberEdit(QStringLiteral("eEnd"), TKeys::Any);
    udStart = new TUpDown;
    udEnd = new TUpDown;
    for (auto [box, upDown, name] : {std::tuple{eStart, udStart, "udStart"}, std::tuple{eEnd, udEnd, "udEnd"}}) {
        box->setMaxLength(2);
        box->setFixedWidth(36);
        upDown->setObjectName(QLatin1String(name));
        upDown->SetAssociate(box);
        upDown->SetRange(0, 23);
    }
    Labelled(eStart, QStringLiteral("lStart"), grid, row, 0, udStart);
    Labelled(eEnd, QStringLiteral("lEnd"), grid, row++, 1, udEnd);

    line2 = SectionTitle(QStringLiteral("line2"), grid, row++);
    cbxdragapp = new QCheckBox;
    cbxdragapp->setObjectName(QStringLiteral("cbxdragapp"));
    grid->addWidget(cbxdragapp, row++, 0, 1, 3);
    eheadscale = NumberEdit(QStringLiteral("eheadscale"), TKeys::PositiveNumber);
    edescscale = NumberEdit(QStringLiteral("edescscale"), TKeys::PositiveNumber);
    Labelled(eheadscale, QStringLiteral("lheadscale"), grid, row, 0);
    Labelled(edescscale, QStringLiteral("ldescscale"), grid, row++, 1);

    line3 = SectionTitle(QStringLiteral("line3"), grid, row++);
    eheadscalr = NumberEdit(QStringLiteral("eheadscalr"), TKeys::Number);
    edescscalr = NumberEdit(QStringLiteral("edescscalr"), TKeys::Number);
    Labelled(eheadscalr, QStringLiteral("lheadscalr"), grid, row, 0);
    Labelled(edescscalr, QStringLiteral("ldescscalr"), grid, row++, 1);
    etmargin = NumberEdit(QStringLiteral("etmargin"), TKeys::Number);
    ebmargin = NumberEdit(QStringLiteral("ebmargin"), TKeys::Number);
    elmargin = NumberEdit(QStringLiteral("elmargin"), TKeys::Number);
    ermargin = NumberEdit(QStringLiteral("ermargin"), TKeys::Number);
    Labelled(etmargin, QStringLiteral("ltmargin"), grid, row, 0);
    Labelled(ebmargin, QStringLiteral("lbmargin"), grid, row++, 1);
    Labelled(elmargin, QStringLiteral("llmargin"), grid, row, 0);
    Labelled(ermargin, QStringLiteral("lrmargin"), grid, row++, 1);

    // activated and, for the check boxes, clicked are sent when the user acts, not by
    // setCurrentIndex or setChecked. Showing a stored value therefore does not write it back.
    connect(ComboBox1, &QComboBox::activated, this, &TMain::ComboBox1Change);
    OnEdited(lDB, [this] { lDBExit(); });
    connect(dbButton, &QToolButton::clicked, this, &TMain::cbDBClick);
    OnEdited(lBackupDir, [this] { lBackupDirExit(); });
    OnEdited(lCalendarDir, [this] { lCalendarDirExit(); });
    OnEdited(lCompName, [this] { lCompNameExit(); });
    connect(cbxautobonus, &QCheckBox::clicked, this, &TMain::cbxautobonusClick);
    const std::pair<QLineEdit *, Term> termEdits[] = {{lTreat, Term::TREAT}, {lTreats, Term::TREATS},
                                                      {lEmp, Term::EMP},     {lEmps, Term::EMPS},
                                                      {lCust, Term::CUST},   {lCusts, Term::CUSTS}};
    // The handlers outlive this loop and its table, so each lambda captures its own copies of the
    // pointer and the term. The number passed on serves TermExit both as Term and as index into
    // TermKeys().
    for (const auto &[edit, term] : termEdits)
        OnEdited(edit, [this, edit = edit, term = term] { TermExit(edit, int(term)); });
    OnEdited(eStart, [this] { HourExit(eStart, QStringLiteral("DAY_START")); });
    OnEdited(eEnd, [this] { HourExit(eEnd, QStringLiteral("DAY_END")); });
    // A click on the arrows goes straight to HourExit, past the modified check in OnEdited, so it
    // is stored even when the box's mark is not set.
    connect(udStart, &TUpDown::Click, this, [this] { HourExit(eStart, QStringLiteral("DAY_START")); });
    connect(udEnd, &TUpDown::Click, this, [this] { HourExit(eEnd, QStringLiteral("DAY_END")); });
    connect(cbxdragapp, &QCheckBox::clicked, this, &TMain::cbxdragappClick);
    // The last value says whether ScaleExit also calls ApplySalonSettings. HEAD_SCALR and
    // DESC_SCALR pass false: their text is stored, and the box shows the whole number read from it
    // only at the next ApplySalonSettings.
    const std::tuple<QLineEdit *, const char *, bool> scales[] = {
        {eheadscale, "HEAD_SCALE", true}, {edescscale, "DESC_SCALE", true},
        {eheadscalr, "HEAD_SCALR", false}, {edescscalr, "DESC_SCALR", false},
        {etmargin, "TMARGIN", true},      {ebmargin, "BMARGIN", true},
        {elmargin, "LMARGIN", true},      {ermargin, "RMARGIN", true}};
    for (const auto &[box, key, apply] : scales)
        OnEdited(box, [this, box = box, key = QLatin1String(key), apply = apply] { ScaleExit(box, key, apply); });
}

// Fills the paths, terms and switches; ApplySalonSettings shows the salon name, hours, font sizes
// and margins. Nothing is stored by it, since setText leaves the boxes unmodified and setChecked
// sends no click.
void TMain::FillSettingsPage()
{
    lDB->setText(m_data.GetSetting(DbFileKey));
    ShowLastBackup();
    // Trimming turns the blank stored for an emptied box back into an empty box.
    lCalendarDir->setText(QDir::toNativeSeparators(m_data.GetSetting(CalendarDirKey).trimmed()));
    // Must follow the order of TermKeys(), as the loop pairs the two by index; a seventh key would
    // need a seventh box here.
    QLineEdit *const edits[] = {lTreat, lTreats, lEmp, lEmps, lCust, lCusts};
    for (int term = 0; term < TermKeys().size(); ++term)
        edits[term]->setText(m_data.GetSetting(TermKeys().at(term)));
    cbxautobonus->setChecked(m_data.GetSetting(QStringLiteral("AUTO_BONUS")) == QLatin1String("1"));
    cbxdragapp->setChecked(m_data.GetSetting(QStringLiteral("APPDRAG")) == QLatin1String("1"));
    // setChecked does not run cbxdragappClick, so the planner is told here as well.
    m_appointments->DayView()->SetDraggingAllowed(cbxdragapp->isChecked());
}

void TMain::ApplySettingsTexts()
{
    // ComboBox1 stands for the whole page: while it is null the controls below have not been made.
    if (!ComboBox1)
        return;
    line1->setText(GetText(601));
    line2->setText(GetText(602));
    line3->setText(GetText(603));
    Label6->setText(GetText(197));
    ComboBox1->setAccessibleName(GetText(197));
    const std::pair<QWidget *, int> labels[] = {
        {lDB, 705},        {lBackupDir, 3751}, {lCalendarDir, 3799}, {lCompName, 604},   {lTreat, 605},
        {lTreats, 606},    {lEmp, 607},        {lEmps, 608},         {lCust, 625},       {lCusts, 626},
        {eStart, 609},     {eEnd, 610},        {eheadscale, 611},    {edescscale, 612},  {eheadscalr, 613},
        {edescscalr, 614}, {etmargin, 615},    {ebmargin, 616},      {elmargin, 617},    {ermargin, 618}};
    for (const auto &[control, id] : labels)
        SetLabelText(control, GetText(id));
    cbDB->setAccessibleName(GetText(705) + QStringLiteral(" ..."));
    cbxautobonus->setText(GetText(600));
    // The line about the last backup is built from catalogue texts, so it has to be composed again
    // in the new language.
    ShowLastBackup();
    cbxdragapp->setText(GetText(634));

    const std::pair<QWidget *, int> hints[] = {
        {ComboBox1, 570}, {lDB, 571},          {cbDB, 572},          {lBackupDir, 3754}, {lCalendarDir, 3801},
        {lCompName, 573}, {cbxautobonus, 574}, {lEmp, 575},          {lTreat, 576},      {lCust, 577},
        {eStart, 578},    {udStart, 578},      {eEnd, 579},          {udEnd, 579},       {cbxdragapp, 580}};
    for (const auto &[control, id] : hints)
        control->setToolTip(GetText(id));
    for (TUpDown *upDown : {udStart, udEnd}) {
        const QString name = upDown == udStart ? GetText(609) : GetText(610);
        upDown->UpButton()->setAccessibleName(name + QStringLiteral(" +"));
        upDown->DownButton()->setAccessibleName(name + QStringLiteral(" -"));
    }
}

// Selects the entry for the language in use without running ComboBox1Change; a code other than E
// or N leaves the choice as it was.
void TMain::ShowLanguageChoice()
{
    if (LanguageCode() == QLatin1String("E"))
        ComboBox1->setCurrentIndex(0);
    else if (LanguageCode() == QLatin1String("N"))
        ComboBox1->setCurrentIndex(1);
}

// Index 1 gives N, every other index E. The code is set before ApplyTexts and BuildNavigationBar,
// which fetch their texts anew; the bar needs its own call, as ApplyTexts does not rebuild it.
void TMain::ComboBox1Change(int index)
{
    const QString code = index == 1 ? QStringLiteral("N") : QStringLiteral("E");
    SetLanguageCode(code);
    m_data.SetSetting(QStringLiteral("LANGUAGE"), code);
    ApplyTexts();
    BuildNavigationBar();
    // The planner's descriptions are joined with "for" and "by" as they are read.
    m_appointments->DataStore()->RefreshEvents();
}

void TMain::lDBExit()
{
    StoreDatabaseAddress(lDB->text().trimmed());
}

void TMain::cbDBClick()
{
    const QString chosen = Ui().OpenFileName(QString(), lDB->text().trimmed(),
                                             GetText(3703) + QStringLiteral(" (*.db)"));
    if (!chosen.isEmpty())
        lDB->setText(chosen);
    // Reached when no file was chosen too: whatever was typed in lDB is then checked and stored.
    // The button takes no focus on a mouse click, so the click by itself does not leave the box.
    StoreDatabaseAddress(lDB->text());
}

// An address the next start would refuse (a password in it) is never
// written to the machine settings, which anyone may read.
void TMain::StoreDatabaseAddress(const QString &address)
{
    if (const QString refusal = DatabaseAddressRefusal(address); !refusal.isEmpty()) {
        // The box is put back before the message appears. setText also clears its modified mark,
        // so after a call from cbDBClick, losing the focus to the message does not start the same
        // check again.
        lDB->setText(m_data.GetSetting(DbFileKey));
        Ui().ShowError(refusal);
        return;
    }
    m_data.SetSetting(DbFileKey, address);
}

void TMain::ShowLastBackup()
{
    if (!lBackupDir)
        return;
    const bool onServer = IsServerAddress(m_data.DatabaseFile());
    lBackupDir->setEnabled(!onServer);
    if (onServer) {
        lBackupDir->clear();
        lLastBackup->setText(GetText(3755));
        return;
    }
    const QString folder = AutomaticBackupFolder(m_data.DatabaseFile(), m_data.GetSetting(BackupDirKey));
    // While the box has the focus the user may be typing in it, so only the line about the backup
    // is renewed.
    if (!lBackupDir->hasFocus())
        lBackupDir->setText(QDir::toNativeSeparators(folder));
    const QDateTime last = LastAutomaticBackup(folder);
    lLastBackup->setText(last.isValid() ? GetText(3752).arg(QLocale().toString(last, QLocale::ShortFormat))
                                        : GetText(3753));
}

// An emptied box goes back to the folder beside the database, wherever that
// moves; the store drops an empty value, so a blank marks it.
void TMain::lBackupDirExit()
{
    const QString typed = QDir::fromNativeSeparators(lBackupDir->text().trimmed());
    const QString folder = AutomaticBackupFolder(m_data.DatabaseFile(), typed);
    // Compares the folders in effect, not the texts: typing the default folder while nothing is
    // stored changes nothing, and the setting goes on following the database. FolderUsable comes
    // last because it shows an error; an emptied box skips it.
    if (folder != AutomaticBackupFolder(m_data.DatabaseFile(), m_data.GetSetting(BackupDirKey))
        && (typed.isEmpty() || FolderUsable(folder)))
        m_data.SetSetting(BackupDirKey, typed.isEmpty() ? QStringLiteral(" ") : folder);
    // Runs whatever the outcome: a refused path gives way to the folder in effect, an accepted one
    // is shown with the platform's separators.
    ShowLastBackup();
}

// An emptied box keeps no calendars.
void TMain::lCalendarDirExit()
{
    const QString folder = QDir::fromNativeSeparators(lCalendarDir->text().trimmed());
    // An emptied box and a stored blank both become an empty text, so leaving an empty box empty
    // stores nothing and writes no calendars.
    const QString stored = m_data.GetSetting(CalendarDirKey).trimmed();
    if (folder == stored)
        return;
    if (!folder.isEmpty() && !FolderUsable(folder)) {
        lCalendarDir->setText(QDir::toNativeSeparators(stored));
        return;
    }
    // cleanPath drops a closing or doubled slash, so /data/cal/ is stored as /data/cal.
    m_data.SetSetting(CalendarDirKey, folder.isEmpty() ? QStringLiteral(" ") : QDir::cleanPath(folder));
    // Called after the setting is stored, and for an emptied box too, so the sync can act on the
    // new setting.
    CalendarSync->WriteNow();
}

// A whole path whose nearest existing part is a folder this user may write
// in; what is missing is made when first written.
bool TMain::FolderUsable(const QString &folder)
{
    // Climbs from the folder to its nearest existing part. With only /data present,
    // /data/salon/cal goes to /data/salon and then /data, where the loop stops. The root test and
    // the comparison of a path with its own parent keep it from running for ever when nothing
    // exists, as with a missing drive.
    QFileInfo existing(folder);
    while (!existing.exists() && !existing.isRoot() && existing.absolutePath() != existing.absoluteFilePath())
        existing = QFileInfo(existing.absolutePath());
    // The folder itself must be absolute, since QFileInfo would resolve a relative path against
    // the current directory and could find a writable folder there. A file in the path, as in
    // /data/list.txt/cal, ends the climb at the file and fails isDir.
    if (QDir::isAbsolutePath(folder) && existing.isDir() && existing.isWritable())
        return true;
    Ui().ShowError(GetText(3768).arg(QDir::toNativeSeparators(folder)));
    return false;
}

void TMain::lCompNameExit()
{
    m_data.SetSetting(QStringLiteral("TRADENAME"), lCompName->text().trimmed());
    ApplySalonSettings();
}

void TMain::cbxautobonusClick()
{
    m_data.SetSetting(QStringLiteral("AUTO_BONUS"), cbxautobonus->isChecked() ? QStringLiteral("1")
                                                                              : QStringLiteral("0"));
}

// The term is taken into use only once it is stored: a value the database
// refuses (too long) leaves the term and the window's texts as they were.
void TMain::TermExit(QLineEdit *edit, int termIndex)
{
    const Term term = Term(termIndex);
    if (edit->text().trimmed() == TermValue(term))
        return;
    const QString normalised = NormalisedTerm(edit->text());
    if (!m_data.SetSetting(TermKeys().at(termIndex), normalised))
        return;
    SetTerm(term, normalised);
    ApplyTexts();
    // BuildNavigationBar puts the three plural terms on the bar; a new singular for treatment or
    // specialist is not among them, so the bar is left alone.
    if (term != Term::TREAT && term != Term::EMP)
        BuildNavigationBar();
}

// ApplySalonSettings reads both hours back after the store. An end hour of 99 is not one of the
// day, so WorkingRange gives 17 and the arrows are set to that.
void TMain::HourExit(QLineEdit *box, const QString &key)
{
    m_data.SetSetting(key, StoredHourText(box->text()));
    ApplySalonSettings();
}

void TMain::cbxdragappClick()
{
    const bool allowed = cbxdragapp->isChecked();
    m_data.SetSetting(QStringLiteral("APPDRAG"), allowed ? QStringLiteral("1") : QStringLiteral("0"));
    m_appointments->DayView()->SetDraggingAllowed(allowed);
}

void TMain::ScaleExit(QLineEdit *box, const QString &key, bool apply)
{
    m_data.SetSetting(key, box->text().trimmed());
    if (apply)
        ApplySalonSettings();
}

// Opening hours, salon name, print font sizes, screen font sizes, margins:
// in this order, each from what is stored.
void TMain::ApplySalonSettings()
{
    // Boxes and planner agree: an hour that is not one of the day gives 8 and 17 in both.
    const TWorkingRange range = WorkingRange(m_data.GetSetting(QStringLiteral("DAY_START")),
                                             m_data.GetSetting(QStringLiteral("DAY_END")));
    udStart->SetPosition(range.startHour);
    udEnd->SetPosition(range.endHour);

    const QString salonName = m_data.GetSetting(QStringLiteral("TRADENAME"));
    setWindowTitle(QStringLiteral("Veltrano  -  ") + salonName);
    lCompName->setText(salonName);

    // Shows the number the stored text is read as, not the text itself. The box stays unmodified,
    // so leaving it does not store the shown number.
    const auto showWhole = [this](QLineEdit *box, const char *key) {
        box->setText(QString::number(StoredWholeNumber(m_data.GetSetting(QLatin1String(key)), 10)));
    };
    showWhole(eheadscalr, "HEAD_SCALR");
    showWhole(edescscalr, "DESC_SCALR");
    showWhole(eheadscale, "HEAD_SCALE");
    showWhole(edescscale, "DESC_SCALE");
    m_appointments->ApplySalonSettings();

    ShowPrintSettings();
}

void TMain::ShowPrintSettings()
{
    // Must come before the table: it puts the print settings into effect, and the table copies the
    // values of PrintMargins as they are at that moment.
    ApplyPrintSalonSettings();
    const std::pair<QLineEdit *, double> margins[] = {{ebmargin, PrintMargins.bottom()},
                                                      {etmargin, PrintMargins.top()},
                                                      {elmargin, PrintMargins.left()},
                                                      {ermargin, PrintMargins.right()}};
    for (const auto &[box, millimetres] : margins)
        box->setText(FormatDisplay(millimetres, QStringLiteral("##.00")));
}
