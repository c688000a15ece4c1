// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SettingsPage.h"

#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/DatabaseLocation.h"
#include "base/DisplayFormat.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "dataadmin/AutoBackup.h"
#include "mainwindow/CalendarFolderSync.h"
#include "mainwindow/PlannerSettings.h"
#include "mainwindow/SalonSettings.h"
#include "mainwindow/SettingsFields.h"
#include "mainwindow/UpDown.h"
#include "widgets/LsAlignEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SettingsFields;

namespace {

// Builds a settings form and keeps it in step with the text settings held by the data module. The
// constructor makes the controls and then ties them to handlers, while the public Fill and Show
// methods put the current values in and ApplyTexts supplies the captions. When the user finishes
// with a control, its handler cleans or checks the value, stores it through SetSetting and, where
// the rest of the window has to react, emits a signal afterwards. Values that cannot be used are
// turned down before they are stored, as with a database address or a folder. The folder of the
// automatic backups is worked out anew from the database in use each time it is shown.
const QString DbFileKey = QStringLiteral("DBFILE");
const QString BackupDirKey = QStringLiteral("BACKUPDIR");
const QString CalendarDirKey = QStringLiteral("CALENDARDIR");

} // namespace

// The order counts: ConnectControls copies the control pointers into its lambdas, so
// CreateControls must have filled them first. m_calendarSync has no initial value and is set last,
// so nothing may use CalendarSync or leave the calendar box before the constructor is done. The
// page is the sync object's parent and deletes it.
TSettingsPage::TSettingsPage(TDataModule1 &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("Settings"));
    CreateControls();
    ConnectControls();
    m_calendarSync = new TCalendarFolderSync(m_data, this);
}

// Lays out one grid from top to bottom with a running row counter. Controls that share a row pass
// row as it is, and the last one of that row passes row++; a control added after it would land one
// row lower.
void TSettingsPage::CreateControls()
{
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the group box follow the width of the viewport; without it the group would keep its own
    // size and the stretch column would have nothing to share out.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(scroll);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it. The controls made further on without a parent get theirs when they are put into the
    // grid.
    auto *group = new QGroupBox;
    group->setObjectName(QStringLiteral("GroupBox1"));
    scroll->setWidget(group);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(16, 4, 16, 16);
    grid->setColumnStretch(3, 1);
    // Row 99 lies far below the last row in use and takes all spare height, so the fields stay
    // together at the top. Column 3 does the same for spare width.
    grid->setRowStretch(99, 1);

    int row = 0;
    m_generalTitle = SectionTitle(QStringLiteral("line1"), grid, row++);
    m_languageBox = new QComboBox;
    m_languageBox->setObjectName(QStringLiteral("ComboBox1"));
    // The positions are fixed: 0 is English and 1 is Nederlands. ShowLanguageChoice and
    // ComboBox1Change work with these indexes, so a language put in or moved here must be changed
    // there too.
    m_languageBox->addItems({QStringLiteral("English"), QStringLiteral("Nederlands")});
    m_languageLabel = Labelled(m_languageBox, QStringLiteral("Label6"), grid, row, 0);
    lDB = TextEdit(QStringLiteral("lDB"), 360);
    RefuseControlCharacters(lDB);
    cbDB = new QToolButton;
    cbDB->setObjectName(QStringLiteral("cbDB"));
    cbDB->setText(QStringLiteral("..."));
    // The button can be reached with Tab, but a mouse click does not give it the focus, so the box
    // being edited keeps the focus while the button is clicked.
    cbDB->setFocusPolicy(Qt::TabFocus);
    Labelled(lDB, QStringLiteral("lDBLabel"), grid, row++, 1, cbDB, 2);
    lBackupDir = TextEdit(QStringLiteral("lBackupDir"), 360);
    RefuseControlCharacters(lBackupDir);
    lLastBackup = new QLabel;
    lLastBackup->setObjectName(QStringLiteral("lLastBackup"));
    Labelled(lBackupDir, QStringLiteral("lBackupDirLabel"), grid, row, 1, nullptr, 2);
    // Shares the row of the backup folder, whose box starts in column 1, and so fills the free
    // column 0. Only here does the counter move on.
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
        // fills lTreat, lTreats and the others. For column 1, for example, singular is lEmp at row
        // and plural is lEmps at row + 1, which is why row goes up by 2 after the loop.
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
    // The tuples copy the pointers, so both boxes and both arrow pairs must exist before this
    // loop. Two characters are enough for the highest hour, 23.
    for (auto [box, upDown, name] : {std::tuple{eStart, udStart, "udStart"}, std::tuple{eEnd, udEnd, "udEnd"}}) {
        box->setMaxLength(2);
        box->setFixedWidth(36);
        upDown->setObjectName(QLatin1String(name));
        upDown->SetAssociate(box);
        upDown->SetRange(0, 23);
    }
    Labelled(eStart, QStringLiteral("lStart"), grid, row, 0, udStart);
    Labelled(eEnd, QStringLiteral("lEnd"), grid, row++, 1, udEnd);

    m_appointmentsTitle = SectionTitle(QStringLiteral("line2"), grid, row++);
    cbxdragapp = new QCheckBox;
    cbxdragapp->setObjectName(QStringLiteral("cbxdragapp"));
    grid->addWidget(cbxdragapp, row++, 0, 1, 3);
    eheadscale = NumberEdit(QStringLiteral("eheadscale"), TKeys::PositiveNumber);
    edescscale = NumberEdit(QStringLiteral("edescscale"), TKeys::PositiveNumber);
    Labelled(eheadscale, QStringLiteral("lheadscale"), grid, row, 0);
    Labelled(edescscale, QStringLiteral("ldescscale"), grid, row++, 1);

    m_printTitle = SectionTitle(QStringLiteral("line3"), grid, row++);
    // These two boxes belong to printing and differ by one letter from eheadscale and edescscale
    // of the appointments view. Their setting keys differ in the same way, HEAD_SCALR against
    // HEAD_SCALE, so take care when copying a line.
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
}

// The check boxes and the language list are tied to clicked and activated, which Qt sends only for
// an action of the user. Filling them with setChecked or setCurrentIndex therefore does not store
// the value again or announce a change.
void TSettingsPage::ConnectControls()
{
    connect(m_languageBox, &QComboBox::activated, this, &TSettingsPage::ComboBox1Change);
    OnEdited(lDB, [this] { lDBExit(); });
    connect(cbDB, &QToolButton::clicked, this, &TSettingsPage::cbDBClick);
    OnEdited(lBackupDir, [this] { lBackupDirExit(); });
    OnEdited(lCalendarDir, [this] { lCalendarDirExit(); });
    OnEdited(lCompName, [this] { lCompNameExit(); });
    connect(cbxautobonus, &QCheckBox::clicked, this, &TSettingsPage::cbxautobonusClick);
    const std::pair<QLineEdit *, Term> termEdits[] = {{lTreat, Term::TREAT}, {lTreats, Term::TREATS},
                                                      {lEmp, Term::EMP},     {lEmps, Term::EMPS},
                                                      {lCust, Term::CUST},   {lCusts, Term::CUSTS}};
    // The captures copy the pointer and the term, because the lambda runs long after this loop and
    // its local array are gone.
    for (const auto &[edit, term] : termEdits)
        OnEdited(edit, [this, edit = edit, term = term] { TermExit(edit, int(term)); });
    OnEdited(eStart, [this] { HourExit(eStart, QStringLiteral("DAY_START")); });
    OnEdited(eEnd, [this] { HourExit(eEnd, QStringLiteral("DAY_END")); });
    // The arrows take the same path as typing: HourExit reads the text of the box, so the box is
    // the one source of the stored hour.
    connect(udStart, &TUpDown::Click, this, [this] { HourExit(eStart, QStringLiteral("DAY_START")); });
    connect(udEnd, &TUpDown::Click, this, [this] { HourExit(eEnd, QStringLiteral("DAY_END")); });
    connect(cbxdragapp, &QCheckBox::clicked, this, &TSettingsPage::cbxdragappClick);
    // The last value tells ScaleExit whether to emit SalonSettingChanged after storing. Only the
    // two print font sizes have false: they are stored without a signal.
    const std::tuple<QLineEdit *, const char *, bool> scales[] = {
        {eheadscale, "HEAD_SCALE", true}, {edescscale, "DESC_SCALE", true},
        {eheadscalr, "HEAD_SCALR", false}, {edescscalr, "DESC_SCALR", false},
        {etmargin, "TMARGIN", true},      {ebmargin, "BMARGIN", true},
        {elmargin, "LMARGIN", true},      {ermargin, "RMARGIN", true}};
    for (const auto &[box, key, apply] : scales)
        OnEdited(box, [this, box = box, key = QLatin1String(key), apply = apply] { ScaleExit(box, key, apply); });
}

// Covers the database, the folders, the terms and the check boxes. The hours, salon name and font
// sizes come from ShowSalonSettings, the margins from ShowPrintMargins and the language from
// ShowLanguageChoice.
void TSettingsPage::FillSettingsPage()
{
    lDB->setText(m_data.GetSetting(DbFileKey));
    ShowLastBackup();
    // Trimming turns the single blank that lCalendarDirExit stores for an emptied box back into an
    // empty box.
    lCalendarDir->setText(QDir::toNativeSeparators(m_data.GetSetting(CalendarDirKey).trimmed()));
    // The order must be that of TermKeys, because the loop pairs box and key by index. TermExit
    // uses the Term value as an index into the same list, so the three have to stay in line, and
    // each key needs a box here.
    QLineEdit *const edits[] = {lTreat, lTreats, lEmp, lEmps, lCust, lCusts};
    for (int term = 0; term < TermKeys().size(); ++term)
        edits[term]->setText(m_data.GetSetting(TermKeys().at(term)));
    // Only "1" counts as on; a setting that is absent or holds something else shows an unchecked
    // box.
    cbxautobonus->setChecked(m_data.GetSetting(QStringLiteral("AUTO_BONUS")) == QLatin1String("1"));
    cbxdragapp->setChecked(m_data.GetSetting(QStringLiteral("APPDRAG")) == QLatin1String("1"));
    // setChecked does not send clicked, so the stored choice has to be announced here for the
    // window to learn it on loading.
    emit DraggingAllowedChanged(cbxdragapp->isChecked());
}

// May be called again after each change of language: it only replaces texts and leaves what the
// user typed in the boxes, apart from the backup folder, which ShowLastBackup may set anew.
void TSettingsPage::ApplyTexts()
{
    m_generalTitle->setText(GetText(Txt::GeneralSettings));
    m_appointmentsTitle->setText(GetText(Txt::SettingsAppointmentsView));
    m_printTitle->setText(GetText(Txt::SettingsPrinting));
    m_languageLabel->setText(GetText(Txt::Language));
    m_languageBox->setAccessibleName(GetText(Txt::Language));
    const std::pair<QWidget *, int> labels[] = {{lDB, Txt::Database},
                                                {lBackupDir, Txt::BackupFolder},
                                                {lCalendarDir, Txt::CalendarFolder},
                                                {lCompName, Txt::CompanyName},
                                                {lTreat, Txt::TermUsedTreatment},
                                                {lTreats, Txt::SettingsPluralTreatment},
                                                {lEmp, Txt::TermUsedEmployee},
                                                {lEmps, Txt::SettingsPluralSpecialist},
                                                {lCust, Txt::TermUsedCustomer},
                                                {lCusts, Txt::SettingsPluralClient},
                                                {eStart, Txt::OpeningHour},
                                                {eEnd, Txt::ClosingHour},
                                                {eheadscale, Txt::FontsizeAppointmentHeader},
                                                {edescscale, Txt::FontsizeAppointmentDescription},
                                                {eheadscalr, Txt::FontsizeHeader},
                                                {edescscalr, Txt::FontsizeDescription},
                                                {etmargin, Txt::TopMargin},
                                                {ebmargin, Txt::BottomMargin},
                                                {elmargin, Txt::LeftMargin},
                                                {ermargin, Txt::RightMargin}};
    for (const auto &[control, id] : labels)
        SetLabelText(control, GetText(id));
    cbDB->setAccessibleName(GetText(Txt::Database) + QStringLiteral(" ..."));
    cbxautobonus->setText(GetText(Txt::IncreasePointsClientCard));
    // The line on the last backup is put together from a translated text and a date, so it has to
    // be built again in the new language.
    ShowLastBackup();
    cbxdragapp->setText(GetText(Txt::AllowDragDropAppointments));

    const std::pair<QWidget *, int> hints[] = {{m_languageBox, Txt::LanguageHint},
                                               {lDB, Txt::DatabaseFileHint},
                                               {cbDB, Txt::DatabaseButtonHint},
                                               {lBackupDir, Txt::BackupFolderHint},
                                               {lCalendarDir, Txt::CalendarFolderHint},
                                               {lCompName, Txt::CompanyNameHint},
                                               {cbxautobonus, Txt::AutoBonusHint},
                                               {lEmp, Txt::SpecialistTermHint},
                                               {lTreat, Txt::TreatmentTermHint},
                                               {lCust, Txt::ClientTermHint},
                                               {eStart, Txt::OpeningHourHint},
                                               {udStart, Txt::OpeningHourHint},
                                               {eEnd, Txt::ClosingHourHint},
                                               {udEnd, Txt::ClosingHourHint},
                                               {cbxdragapp, Txt::DraggingHint}};
    for (const auto &[control, id] : hints)
        control->setToolTip(GetText(id));
    for (TUpDown *upDown : {udStart, udEnd}) {
        const QString name = upDown == udStart ? GetText(Txt::OpeningHour) : GetText(Txt::ClosingHour);
        // The arrow buttons are told apart for screen readers by a sign after the name of the hour
        // they change.
        upDown->UpButton()->setAccessibleName(name + QStringLiteral(" +"));
        upDown->DownButton()->setAccessibleName(name + QStringLiteral(" -"));
    }
}

// A code other than E or N leaves the list on the entry it had.
void TSettingsPage::ShowLanguageChoice()
{
    if (LanguageCode() == QLatin1String("E"))
        m_languageBox->setCurrentIndex(0);
    else if (LanguageCode() == QLatin1String("N"))
        m_languageBox->setCurrentIndex(1);
}

void TSettingsPage::ComboBox1Change(int index)
{
    const QString code = index == 1 ? QStringLiteral("N") : QStringLiteral("E");
    // The language is switched before the signal goes out, so that a receiver calling GetText
    // already gets the new texts.
    SetLanguageCode(code);
    m_data.SetSetting(QStringLiteral("LANGUAGE"), code);
    emit LanguageChanged();
}

void TSettingsPage::lDBExit()
{
    StoreDatabaseAddress(lDB->text().trimmed());
}

// Starts the file dialog from the address in the box. A chosen file replaces that text first;
// after a cancelled dialog the text in the box is stored as it stands. Either way the address
// passes the check in StoreDatabaseAddress.
void TSettingsPage::cbDBClick()
{
    const QString chosen = Ui().OpenFileName(QString(), lDB->text().trimmed(),
                                             GetText(Txt::DatabaseFiles) + QStringLiteral(" (*.db)"));
    if (!chosen.isEmpty())
        lDB->setText(chosen);
    StoreDatabaseAddress(lDB->text());
}

// An address the next start would refuse (a password in it) is never
// written to the machine settings, which anyone may read.
void TSettingsPage::StoreDatabaseAddress(const QString &address)
{
    // The refusal is the message itself, and an empty one means the address is accepted. The box
    // is put back before the message appears, so if the message takes the focus away, the box
    // already holds the stored address and not the refused one.
    if (const QString refusal = DatabaseAddressRefusal(address); !refusal.isEmpty()) {
        lDB->setText(m_data.GetSetting(DbFileKey));
        Ui().ShowError(refusal);
        return;
    }
    m_data.SetSetting(DbFileKey, address);
}

void TSettingsPage::ShowLastBackup()
{
    // Goes by the database in use, not by the address in lDB, which may have been changed since.
    // With a server the folder box is emptied and disabled and no folder is looked at.
    const bool onServer = IsServerAddress(m_data.DatabaseFile());
    lBackupDir->setEnabled(!onServer);
    if (onServer) {
        lBackupDir->clear();
        lLastBackup->setText(GetText(Txt::DatabaseServerKeepsOwn));
        return;
    }
    const QString folder = AutomaticBackupFolder(m_data.DatabaseFile(), m_data.GetSetting(BackupDirKey));
    // While the user is in the box its text is left alone, so a refresh from elsewhere does not
    // wipe out a half typed path.
    if (!lBackupDir->hasFocus())
        lBackupDir->setText(QDir::toNativeSeparators(folder));
    // An invalid date stands for a folder in which no automatic backup was found.
    const QDateTime last = LastAutomaticBackup(folder);
    lLastBackup->setText(last.isValid() ? GetText(Txt::LastBackup).arg(QLocale().toString(last, QLocale::ShortFormat))
                                        : GetText(Txt::NoBackupMadeYet));
}

// An emptied box goes back to the folder beside the database, wherever that
// moves; the store drops an empty value, so a blank marks it.
void TSettingsPage::lBackupDirExit()
{
    const QString typed = QDir::fromNativeSeparators(lBackupDir->text().trimmed());
    const QString folder = AutomaticBackupFolder(m_data.DatabaseFile(), typed);
    // Compares the folders that result, not the texts, so nothing is written when the typed text
    // and the stored setting lead to the same place. An emptied box skips the check of
    // FolderUsable, as no folder of the user's own is asked for then.
    if (folder != AutomaticBackupFolder(m_data.DatabaseFile(), m_data.GetSetting(BackupDirKey))
        && (typed.isEmpty() || FolderUsable(folder)))
        m_data.SetSetting(BackupDirKey, typed.isEmpty() ? QStringLiteral(" ") : folder);
    // Runs after a refusal as well: unless the box still has the focus, it then shows the folder
    // that is really in force, together with the backup found there.
    ShowLastBackup();
}

// An emptied box keeps no calendars.
void TSettingsPage::lCalendarDirExit()
{
    // Paths are compared and stored with forward slashes and shown with those of the platform. The
    // stored blank is trimmed to nothing, so leaving a box that was already empty counts as no
    // change and writes no files.
    const QString folder = QDir::fromNativeSeparators(lCalendarDir->text().trimmed());
    const QString stored = m_data.GetSetting(CalendarDirKey).trimmed();
    if (folder == stored)
        return;
    if (!folder.isEmpty() && !FolderUsable(folder)) {
        lCalendarDir->setText(QDir::toNativeSeparators(stored));
        return;
    }
    // cleanPath drops doubled and closing slashes: "C:/Salon//Agenda/" is stored as
    // "C:/Salon/Agenda".
    m_data.SetSetting(CalendarDirKey, folder.isEmpty() ? QStringLiteral(" ") : QDir::cleanPath(folder));
    // Comes after the setting has been stored, and is also reached when the box was emptied.
    m_calendarSync->WriteNow();
}

// A whole path whose nearest existing part is a folder this user may write
// in; what is missing is made when first written.
bool TSettingsPage::FolderUsable(const QString &folder)
{
    QFileInfo existing(folder);
    // Climbs until something exists. For "D:/Salon/Backup/New" with only "D:/Salon" present it
    // passes New and Backup and then judges Salon. A root, or a path that is its own parent, ends
    // the loop even when it does not exist, so a missing drive cannot keep it going.
    while (!existing.exists() && !existing.isRoot() && existing.absolutePath() != existing.absoluteFilePath())
        existing = QFileInfo(existing.absolutePath());
    // A relative path is refused here even if its parent exists, since it would depend on the
    // current directory. If the climb stopped at a file, isDir refuses it.
    if (QDir::isAbsolutePath(folder) && existing.isDir() && existing.isWritable())
        return true;
    Ui().ShowError(GetText(Txt::NotFolderVeltranoWrite).arg(QDir::toNativeSeparators(folder)));
    return false;
}

void TSettingsPage::lCompNameExit()
{
    // Stored and announced each time the box is finished with, also when the name is the same.
    m_data.SetSetting(QStringLiteral("TRADENAME"), lCompName->text().trimmed());
    emit SalonSettingChanged();
}

void TSettingsPage::cbxautobonusClick()
{
    m_data.SetSetting(QStringLiteral("AUTO_BONUS"), cbxautobonus->isChecked() ? QStringLiteral("1")
                                                                              : QStringLiteral("0"));
}

// The term is taken into use only once it is stored: a value the database
// refuses (too long) leaves the term and the window's texts as they were.
void TSettingsPage::TermExit(QLineEdit *edit, int termIndex)
{
    const Term term = Term(termIndex);
    // Leaving the box without a real change neither writes nor makes the window renew its texts;
    // blanks around the term do not count as a change.
    if (edit->text().trimmed() == TermValue(term))
        return;
    const QString normalised = NormalisedTerm(edit->text());
    if (!m_data.SetSetting(TermKeys().at(termIndex), normalised))
        return;
    // Set before the signal, so that receivers which read the term find the new one.
    SetTerm(term, normalised);
    emit TermChanged(termIndex);
}

// Only cuts the text to what may be stored; whether it is an hour of the day is decided on
// reading, by WorkingRange in ShowSalonSettings.
void TSettingsPage::HourExit(QLineEdit *box, const QString &key)
{
    m_data.SetSetting(key, StoredHourText(box->text()));
    emit SalonSettingChanged();
}

void TSettingsPage::cbxdragappClick()
{
    const bool allowed = cbxdragapp->isChecked();
    m_data.SetSetting(QStringLiteral("APPDRAG"), allowed ? QStringLiteral("1") : QStringLiteral("0"));
    // The same signal as on loading, so the window needs one receiver for both cases.
    emit DraggingAllowedChanged(allowed);
}

// Stores the trimmed text without reading it as a number. For the font sizes that happens in
// ShowSalonSettings, so what the box shows later can differ from what was typed.
void TSettingsPage::ScaleExit(QLineEdit *box, const QString &key, bool apply)
{
    m_data.SetSetting(key, box->text().trimmed());
    if (apply)
        emit SalonSettingChanged();
}

void TSettingsPage::ShowSalonSettings()
{
    // Boxes and planner agree: an hour that is not one of the day gives 8 and 17 in both.
    const TWorkingRange range = WorkingRange(m_data.GetSetting(QStringLiteral("DAY_START")),
                                             m_data.GetSetting(QStringLiteral("DAY_END")));
    // The hours are set through the arrows, which have eStart and eEnd as their associated boxes,
    // so that the position and the text start out the same.
    udStart->SetPosition(range.startHour);
    udEnd->SetPosition(range.endHour);
    lCompName->setText(m_data.GetSetting(QStringLiteral("TRADENAME")));
    const auto showWhole = [this](QLineEdit *box, const char *key) {
        box->setText(QString::number(StoredWholeNumber(m_data.GetSetting(QLatin1String(key)), 10)));
    };
    showWhole(eheadscalr, "HEAD_SCALR");
    showWhole(edescscalr, "DESC_SCALR");
    showWhole(eheadscale, "HEAD_SCALE");
    showWhole(edescscale, "DESC_SCALE");
}

// Shows the margins the caller passes in and does not read the margin settings itself. They are
// taken as millimetres, and no conversion takes place here.
void TSettingsPage::ShowPrintMargins(const QMarginsF &millimetres)
{
    const std::pair<QLineEdit *, double> margins[] = {{ebmargin, millimetres.bottom()},
                                                      {etmargin, millimetres.top()},
                                                      {elmargin, millimetres.left()},
                                                      {ermargin, millimetres.right()}};
    for (const auto &[box, value] : margins)
        box->setText(FormatDisplay(value, QStringLiteral("##.00")));
}
