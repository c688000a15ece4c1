// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/formPerson.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "data/PersonTypes.h"
#include "dialogs/BirthdayFormat.h"
#include "planner/VpContact.h"
#include "planner/VpDataStore.h"
#include "widgets/KeyPreview.h"
#include "widgets/LengthLimit.h"
#include "widgets/LimitedTextBox.h"
#include "widgets/LsAlignEdit.h"
#include "widgets/WholeCharacters.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Moves one person's values between a planner contact and the boxes of a modal form. EditPerson
// opens the form, fills it and, once OK has passed the checks, writes the boxes back, posts the
// contacts through DataStore and then stores the card points or the colour through DataModule1.
// AddPerson takes the same path with a contact it has just created, and drops that contact if it
// was not stored. The form saves nothing: it checks the input and keeps a cancelled flag that
// EditPerson reads. The person type decides which of the colour and bonus fields is shown, filled,
// checked and stored.
struct TColourEntry
{
    const char *name;
    QColor colour;
};

// The position in this table is the value stored as a specialist's category: Teal is stored as 5.
// Reordering or removing entries would change the colour of people already saved; a new colour
// belongs at the end.
const TColourEntry Colours[] = {
    {"Navy", QColor(0, 0, 128)},     {"Red", QColor(255, 0, 0)},     {"Yellow", QColor(255, 255, 0)},
    {"Lime", QColor(0, 255, 0)},     {"Purple", QColor(128, 0, 128)}, {"Teal", QColor(0, 128, 128)},
    {"Fuchsia", QColor(255, 0, 255)}, {"Olive", QColor(128, 128, 0)}, {"Aqua", QColor(0, 255, 255)},
    {"Maroon", QColor(128, 0, 0)}};

// The fields that are plain text boxes, with the contact field each edits.
struct TTextField
{
    QLineEdit *TDialogPerson::*box;
    TVpContactField field;
};

// Fill and WriteBack both run over this table, so a box listed here is loaded and saved without
// further code. Title, Note, Birthday, Color and Bonus need their own conversion and are handled
// apart.
const TTextField TextFields[] = {
    {&TDialogPerson::LastName, TVpContactField::LastName},
    {&TDialogPerson::FirstName, TVpContactField::FirstName},
    {&TDialogPerson::prefix, TVpContactField::Prefix},
    {&TDialogPerson::Initials, TVpContactField::Custom1},
    {&TDialogPerson::Address, TVpContactField::Address},
    {&TDialogPerson::City, TVpContactField::City},
    {&TDialogPerson::Zip, TVpContactField::Zip},
    {&TDialogPerson::Country, TVpContactField::Country},
    {&TDialogPerson::State, TVpContactField::State},
    {&TDialogPerson::PrivatePhone, TVpContactField::Phone1},
    {&TDialogPerson::PrivateFax, TVpContactField::Phone2},
    {&TDialogPerson::WorkPhone, TVpContactField::Phone3},
    {&TDialogPerson::WorkFax, TVpContactField::Phone4},
    {&TDialogPerson::MobilePhone, TVpContactField::Phone5},
    {&TDialogPerson::Email, TVpContactField::EMail},
    {&TDialogPerson::Website, TVpContactField::Custom2}};

QPixmap Swatch(const QColor &colour)
{
    QPixmap swatch(16, 12);
    swatch.fill(colour);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so 15 by 11
    // is drawn to keep the frame inside the 16 by 12 picture.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return swatch;
}

QFrame *Panel(const char *name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    return panel;
}

} // namespace

// Every widget is created whatever the type, and the type only hides some, so Fill and WriteBack
// can reach all of them without null tests. Panels come before their fields, and fields before the
// grids, because each step uses the one before it as parent or content.
TDialogPerson::TDialogPerson(int personType, QWidget *parent)
    : QDialog(parent), m_personType(personType)
{
    setObjectName(QStringLiteral("DialogPerson"));
    resize(482, 460);
    setMinimumWidth(437);

    // Limits are the widths of the columns the values go to, so nothing
    // typed or pasted is ever cut when it is stored.
    const auto edit = [this](QLineEdit *&member, const char *name, int limit, QWidget *parent) {
        member = new QLineEdit(parent);
        member->setObjectName(QLatin1String(name));
        // A limit of 0 means none is set here: the birthday gets its length from the input mask,
        // and the timestamp cannot be typed in.
        if (limit > 0) {
            member->setMaxLength(limit);
            KeepWholeCharacters(member);
            SayLengthLimitOf(member);
        }
    };
    QFrame *general = Panel("pnlGeneral", this);
    edit(LastName, "LastName", 50, general);
    edit(FirstName, "FirstName", 25, general);
    edit(prefix, "prefix", 10, general);
    edit(Initials, "Initials", 10, general);
    edit(Birthday, "Birthday", 0, general);
    // The mask is built from the same DateFormat that TypedBirthday parses with. A mask from
    // another format would let in text that can never be read as a date.
    Birthday->setInputMask(BirthdayMask());
    Title = new QComboBox(general);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setEditable(true);
    // A title typed by hand stays out of the list; WriteBack takes the current text, so it is
    // saved all the same.
    Title->setInsertPolicy(QComboBox::NoInsert);
    Title->lineEdit()->setMaxLength(15);
    KeepWholeCharacters(Title->lineEdit());
    SayLengthLimitOf(Title->lineEdit());

    QFrame *address = Panel("pnlAddress", this);
    edit(Address, "Address", 50, address);
    edit(City, "City", 50, address);
    edit(Zip, "Zip", 10, address);
    edit(Country, "Country", 50, address);
    edit(State, "State", 30, address);

    QFrame *contact = Panel("pnlContact", this);
    edit(PrivatePhone, "PrivatePhone", 18, contact);
    edit(PrivateFax, "PrivateFax", 18, contact);
    edit(WorkPhone, "WorkPhone", 18, contact);
    edit(WorkFax, "WorkFax", 18, contact);
    edit(MobilePhone, "MobilePhone", 18, contact);
    edit(Email, "Email", 254, contact);
    edit(Website, "Website", 50, contact);
    btnEmail = new QToolButton(contact);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnEmail->setAutoRaise(true);
    btnEmail->setFocusPolicy(Qt::NoFocus);
    btnEmail->setIcon(QIcon::fromTheme(QStringLiteral("mail-message-new")));
    btnEmail->setText(QStringLiteral("@"));
    btnEmail->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    Note = new TLimitedTextBox(TLimitedTextBox::UnlimitedColumn, this);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QFrame *bottom = Panel("pnlBottom", this);
    edit(Timestamp, "Timestamp", 0, bottom);
    Timestamp->setReadOnly(true);
    Timestamp->setFocusPolicy(Qt::NoFocus);
    lblColor = new QLabel(bottom);
    Color = new QComboBox(bottom);
    Color->setObjectName(QStringLiteral("Color"));
    // Items are added in table order, so the box's current index is also the index into Colours,
    // which is what gets stored.
    for (const TColourEntry &entry : Colours)
        Color->addItem(QIcon(Swatch(entry.colour)), QLatin1String(entry.name));
    lblBonus = new QLabel(bottom);
    Bonus = new TLsAlignEdit(bottom);
    Bonus->setObjectName(QStringLiteral("Bonus"));
    Bonus->SetAlignment(TLsAlignEdit::TAlignment::Right);

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    // Labels beside their fields; the label names the field for screen readers.
    const auto labelled = [](QGridLayout *grid, int row, int column, QWidget *field, int textId) {
        // The label gets the field's own parent, so the field must already sit in the right panel.
        // Each call fills two grid columns, the label's and the next, which is why the second pair
        // of a row starts at column 2.
        auto *label = new QLabel(GetText(textId), field->parentWidget());
        label->setBuddy(field);
        field->setAccessibleName(label->text());
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
    };
    auto *generalGrid = new QGridLayout(general);
    labelled(generalGrid, 0, 0, LastName, Txt::PersonLastName);
    labelled(generalGrid, 0, 2, FirstName, Txt::PersonFirstName);
    labelled(generalGrid, 1, 0, prefix, Txt::Prefix);
    labelled(generalGrid, 1, 2, Initials, Txt::PersonInitials);
    labelled(generalGrid, 2, 0, Birthday, Txt::Birthday);
    labelled(generalGrid, 2, 2, Title, Txt::Title);
    auto *addressGrid = new QGridLayout(address);
    labelled(addressGrid, 0, 0, Address, Txt::Address);
    labelled(addressGrid, 0, 2, City, Txt::City);
    labelled(addressGrid, 1, 0, Zip, Txt::Zip);
    labelled(addressGrid, 1, 2, Country, Txt::Country);
    labelled(addressGrid, 2, 0, State, Txt::State);
    auto *contactGrid = new QGridLayout(contact);
    labelled(contactGrid, 0, 0, PrivatePhone, Txt::PrivatePhone);
    labelled(contactGrid, 1, 0, PrivateFax, Txt::PrivateFax);
    labelled(contactGrid, 2, 0, WorkPhone, Txt::WorkPhone);
    labelled(contactGrid, 3, 0, WorkFax, Txt::PersonWorkFax);
    labelled(contactGrid, 4, 0, MobilePhone, Txt::MobilePhone);
    labelled(contactGrid, 0, 2, Email, Txt::Email);
    contactGrid->addWidget(btnEmail, 0, 4);
    labelled(contactGrid, 1, 2, Website, Txt::Website);
    auto *bottomGrid = new QGridLayout(bottom);
    labelled(bottomGrid, 0, 0, Timestamp, Txt::TreatmentCreated);
    // The empty third column takes the spare width and pushes the colour and bonus fields to the
    // right edge.
    bottomGrid->setColumnStretch(2, 1);
    bottomGrid->addWidget(lblColor, 0, 3);
    bottomGrid->addWidget(Color, 0, 4);
    bottomGrid->addWidget(lblBonus, 0, 5);
    bottomGrid->addWidget(Bonus, 0, 6);
    lblColor->setBuddy(Color);
    lblBonus->setBuddy(Bonus);

    auto *noteLabel = new QLabel(GetText(Txt::HistoryNote), this);
    noteLabel->setBuddy(Note);
    Note->setAccessibleName(noteLabel->text());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(address);
    layout->addWidget(contact);
    layout->addWidget(noteLabel);
    layout->addWidget(Note, 1);
    layout->addWidget(bottom);
    layout->addLayout(buttons);

    // A specialist has a colour, a client has bonus points, and a person of another type shows
    // neither.
    lblColor->setVisible(personType == SpecialistType);
    Color->setVisible(personType == SpecialistType);
    lblBonus->setVisible(personType == ClientType);
    Bonus->setVisible(personType == ClientType);

    // The focus events of these two boxes reach InitialsEnter and BirthdayExit through
    // eventFilter.
    Initials->installEventFilter(this);
    Birthday->installEventFilter(this);
    connect(btnEmail, &QToolButton::clicked, this, &TDialogPerson::btnEmailClick);
    connect(OKBtn, &QPushButton::clicked, this, &TDialogPerson::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    new TKeyPreview(this, [this](QKeyEvent *event) { return FormKeyDown(event->key()); });
    // Comes last, since it sets texts on widgets that must all exist by now.
    FormCreate();
}

void TDialogPerson::FormCreate()
{
    Title->addItems({GetText(Txt::Mr), GetText(Txt::Ms), GetText(Txt::Mrs)});
    // Qt selects the first item added to an empty combo box. Without this a new person would start
    // with the first title instead of none.
    Title->setCurrentIndex(-1);
    btnEmail->setToolTip(GetText(Txt::CreateEmail));
    btnEmail->setAccessibleName(GetText(Txt::CreateEmail));
    lblColor->setText(GetText(Txt::Colour));
    Color->setAccessibleName(lblColor->text());
    lblBonus->setText(GetText(Txt::BonusPoints));
    Bonus->setAccessibleName(lblBonus->text());
    OKBtn->setText(QStringLiteral("OK"));
    CancelBtn->setText(GetText(Txt::DialogCancel));
}

// The one source of the format for the mask, for parsing and for showing. It is read from the
// default locale at each call, while the mask is set once, so the locale has to stay the same
// while a dialog is open.
QString TDialogPerson::DateFormat() const
{
    return BirthdayDateFormat(QLocale().dateFormat(QLocale::ShortFormat));
}

QString TDialogPerson::BirthdayMask() const
{
    return BirthdayInputMask(DateFormat());
}

std::optional<QDate> TDialogPerson::TypedBirthday() const
{
    // The display text keeps the separators of the mask, so a field nobody filled in is not an
    // empty string. Looking for a digit is what tells "left empty" from "typed wrongly".
    const QString shown = Birthday->displayText();
    if (!shown.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    // A blank inside a part is a digit not typed: no date.
    const QDate date = QDate::fromString(shown, DateFormat());
    // A date such as 31 February comes back as an invalid date inside the optional, which
    // OKBtnClick refuses, while an empty optional is accepted as no birthday.
    return date.isValid() ? date : QDate();
}

// An invalid date clears the field to the bare mask, which TypedBirthday reads back as no
// birthday.
void TDialogPerson::ShowBirthday(const QDate &date)
{
    Birthday->setText(date.isValid() ? date.toString(DateFormat()) : QString());
}

bool TDialogPerson::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Initials && event->type() == QEvent::FocusIn)
        InitialsEnter();
    if (watched == Birthday && event->type() == QEvent::FocusOut)
        BirthdayExit();
    // The filter only looks on: both events go further, so the boxes still do their own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

// Proposes initials on entering the field, and only into an empty one, so what the user typed is
// kept. Anna Berg gives AB; with no first name yet it gives B.
void TDialogPerson::InitialsEnter()
{
    if (!Initials->text().isEmpty())
        return;
    const QString first = FirstName->text().trimmed();
    const QString last = LastName->text().trimmed();
    Initials->setText(first.left(1) + last.left(1));
}

// Only warns with a beep and lets the focus go. An empty field is silent, and the refusal itself
// comes from OKBtnClick.
void TDialogPerson::BirthdayExit()
{
    const std::optional<QDate> date = TypedBirthday();
    if (date && !date->isValid())
        Ui().Beep();
}

// Hands the address as it stands in the box, saved or not, to the system as a mailto link; a box
// with only blanks does nothing.
void TDialogPerson::btnEmailClick()
{
    const QString address = Email->text().trimmed();
    if (!address.isEmpty())
        Ui().OpenUrl(QUrl(QStringLiteral("mailto:") + address));
}

// The checks run in a fixed order, last name, bonus, birthday, and stop at the first that fails.
// The focus moves to the field at fault and the dialog stays open with everything typed.
void TDialogPerson::OKBtnClick()
{
    if (LastName->text().isEmpty()) {
        LastName->setFocus();
        Ui().MessageBox(GetText(Txt::Error), GetText(Txt::PersonLastNameCannotEmpty), TUiServices::Icon::Error,
                        TUiServices::Buttons::Ok);
        return;
    }
    // Only the success of the conversion matters here; EditPerson converts the text again for the
    // value. An empty box or 12.5 fails, but that stops only a client, because others cannot see
    // the field to correct it.
    bool whole = false;
    Bonus->text().trimmed().toInt(&whole);
    if (m_personType == ClientType && !whole) {
        Bonus->setFocus();
        Ui().MessageBox(GetText(Txt::Error), GetText(Txt::BonusMustNumber), TUiServices::Icon::Error,
                        TUiServices::Buttons::Ok);
        return;
    }
    const std::optional<QDate> birthday = TypedBirthday();
    // No birthday at all passes. The message asks nothing despite its icon: it has just an OK
    // button, and the date must be corrected or cleared.
    if (birthday && !birthday->isValid()) {
        Birthday->setFocus();
        Ui().MessageBox(GetText(Txt::PossibleError), GetText(Txt::BirthdayDateDefinedIncorrectly),
                        TUiServices::Icon::Question, TUiServices::Buttons::Ok);
        return;
    }
    // EditPerson decides by this flag and not by the result of exec, so it may be cleared on this
    // path alone.
    m_cancelled = false;
    accept();
}

// The confirming key runs OKBtnClick and not accept, so the keyboard cannot get round the checks.
// The result tells the key preview whether the key was used.
bool TDialogPerson::FormKeyDown(int key)
{
    return ConfirmOrCancelKey(key, [this] { OKBtnClick(); }, [this] { reject(); });
}

// --- TMyContactEditDialog ---

TMyContactEditDialog::TMyContactEditDialog(QObject *parent) : QObject(parent) {}

// Loads the contact into a dialog made for the same PersonType. The points are not part of the
// contact and are asked from the data module by record id.
void TMyContactEditDialog::Fill(TDialogPerson &dialog, const TVpContact &contact) const
{
    // Each box shows the start of its text, as a card does.
    for (const TTextField &text : TextFields) {
        (dialog.*text.box)->setText(contact.Text(text.field));
        (dialog.*text.box)->setCursorPosition(0);
    }
    // Set as text and not by index, so a title outside the list is shown unchanged.
    dialog.Title->setEditText(contact.Text(TVpContactField::Title));
    dialog.Note->setPlainText(contact.Text(TVpContactField::Note));
    dialog.ShowBirthday(contact.Value(TVpContactField::Birthdate).toDate());
    const QVariant stamp = contact.Value(TVpContactField::Custom3);
    dialog.Timestamp->setText(stamp.isNull() ? QString()
                                             : QLocale().toString(stamp.toDateTime(), QLocale::ShortFormat));
    // Read-only, so it must be wide enough to show the whole moment.
    const QFontMetrics metrics = dialog.Timestamp->fontMetrics();
    // The text must be set first, as the width is measured from it. Text 100 pixels wide with an
    // average character of 7 gives a minimum of 114.
    dialog.Timestamp->setMinimumWidth(metrics.horizontalAdvance(dialog.Timestamp->text()) + 2 * metrics.averageCharWidth());
    if (PersonType == ClientType && DataModule1())
        dialog.Bonus->setText(QString::number(DataModule1()->GetCardPoints(contact.RecordID())));
    // A client's bonus must be a whole number at OK, so an empty box starts as 0 rather than
    // blocking the dialog.
    if (dialog.Bonus->text().isEmpty())
        dialog.Bonus->setText(QStringLiteral("0"));
    // The index is held inside the list: with ten colours a stored 12 shows the last one, index 9,
    // and a missing value shows the first. Confirming the dialog then stores the index shown.
    if (PersonType == SpecialistType)
        dialog.Color->setCurrentIndex(qBound(0, contact.Value(TVpContactField::Category).toInt(), dialog.Color->count() - 1));
}

// The counterpart of Fill, run only after the checks have passed. The timestamp is for display and
// is not written, and the points are left to EditPerson.
void TMyContactEditDialog::WriteBack(const TDialogPerson &dialog, TVpContact &contact) const
{
    for (const TTextField &text : TextFields)
        contact.SetValue(text.field, (dialog.*text.box)->text());
    contact.SetValue(TVpContactField::Title, dialog.Title->currentText());
    contact.SetValue(TVpContactField::Note, dialog.Note->toPlainText());
    // No birthday typed is written as an invalid date, so clearing the field removes an earlier
    // birthday from the contact.
    contact.SetValue(TVpContactField::Birthdate, dialog.TypedBirthday().value_or(QDate()));
    contact.SetValue(TVpContactField::Custom4, QString::number(PersonType));
    // Elsewhere the colour box is hidden and means nothing, so its index must not replace the
    // contact's category.
    if (PersonType == SpecialistType)
        contact.SetValue(TVpContactField::Category, dialog.Color->currentIndex());
}

// False after a cancel, which leaves the contact as it was, and also after a refused save, when
// the contact already holds the new values.
bool TMyContactEditDialog::EditPerson(TVpContact &contact)
{
    // Copied out of the dialog, which is destroyed at the end of the inner block, because both are
    // stored only after the contact has been posted.
    int bonus = 0;
    int category = 0;
    {
        TDialogPerson dialog(PersonType);
        const QString first = contact.Text(TVpContactField::FirstName);
        const QString last = contact.Text(TVpContactField::LastName);
        const QString name
            = first.isEmpty() && last.isEmpty() ? GetText(Txt::PlannerNew) : first + QLatin1Char(' ') + last;
        const QString term = PersonType == SpecialistType ? TermValue(Term::EMP)
                             : PersonType == ClientType  ? TermValue(Term::CUST)
                                                         : QStringLiteral("Contact");
        dialog.setWindowTitle(name + QStringLiteral(" - ") + term);
        Fill(dialog, contact);
        dialog.exec();
        // The flag starts as true, so Cancel, Escape and closing the window all end here.
        if (dialog.Cancelled())
            return false;
        WriteBack(dialog, contact);
        bonus = dialog.Bonus->text().trimmed().toInt();
        category = dialog.Color->currentIndex();
    }
    contact.Changed = true;
    // A refused save has been reported; there is no person to give points or a colour to.
    if (!DataStore || !DataStore->PostContacts())
        return false;
    // Points and colour are stored under the record id, which a new contact has only after the
    // save above.
    if (DataModule1()) {
        // The contact was read back before the colour was stored: it takes
        // the stored one, or the dialog opened again would show the old one.
        if (PersonType == SpecialistType) {
            // The contact takes the colour only when it was stored, so the planner does not show
            // one the database lacks.
            if (DataModule1()->SetEmployeeCategory(contact.RecordID(), category))
                contact.Take(TVpContactField::Category, category);
        } else if (PersonType == ClientType)
            DataModule1()->SetCardPoints(contact.RecordID(), bonus);
    }
    // Sent last, so whoever reloads on this signal finds the points and the colour already stored.
    emit DataStore->ContactsChanged();
    return true;
}

// Does nothing without a store or while the store has no resource selected, which a negative id
// stands for.
bool TMyContactEditDialog::AddPerson(int *id)
{
    if (!DataStore || DataStore->ResourceID() < 0)
        return false;
    // The modal dialog runs an event loop in which the store could be destroyed; the guarded
    // pointer then turns null instead of dangling.
    QPointer<TVpCustomDataStore> store = DataStore;
    TVpContact *contact = store->AddContact();
    contact->SetValue(TVpContactField::Custom4, QString::number(PersonType));
    if (!EditPerson(*contact)) {
        // The order of the tests matters: the store must still exist and still list the contact
        // before the contact itself is read. A contact that did get an id was stored, and stays.
        if (store && store->Contacts().contains(contact) && contact->RecordID() == -1)
            store->DropContact(contact);
        return false;
    }
    store->PostContacts();
    // Set on success only; after a failure the caller's variable keeps its old value.
    if (id)
        *id = contact->RecordID();
    return true;
}
