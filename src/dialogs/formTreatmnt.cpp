// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/formTreatmnt.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/TypedNumber.h"
#include "base/UiServices.h"
#include "widgets/KeyPreview.h"
#include "widgets/LengthLimit.h"
#include "widgets/LimitedTextBox.h"
#include "widgets/LsAlignEdit.h"
#include "widgets/WholeCharacters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Builds the treatment dialog, loads a stored treatment into it and checks the entries before it
// closes with OK. Fill puts the values into the boxes and keeps a copy of each as a baseline,
// which the Changed methods compare with what the boxes hold later. OKBtnClick, reached from the
// button or through FormKeyDown, turns emptied number boxes into zeros, checks name, duration and
// price in that order, and accepts only when all three pass. The getters read the boxes directly,
// so their values are checked ones only after that.
constexpr int MaxPriceDecimals = 2;

TLsAlignEdit *NumberBox(const QString &name, bool integerOnly, QWidget *parent)
{
    auto *box = new TLsAlignEdit(parent);
    box->setObjectName(name);
    box->SetAlignment(TLsAlignEdit::TAlignment::Right);
    box->SetRealValueOnly(true);
    box->SetIntegerOnly(integerOnly);
    box->SetPositiveOnly(true);
    return box;
}

// The buddy has to exist already, so the constructor makes the boxes before their labels.
QLabel *FieldLabel(const QString &name, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// Moves the permitted decimals in front of the point and looks for a remainder. 12.345 with 2
// decimals gives 1234.5, half a unit from a whole number, so the answer is true; 19.99 may come
// out a hair below 1999, which the relative tolerance lets pass.
bool HasMoreDecimals(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    return std::abs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::abs(scaled));
}

// Digits 0-9 only: a whole number, however large.
bool IsDigits(const QString &text)
{
    // all_of is true for an empty range, so empty text needs its own test.
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

TTreatmnts::TTreatmnts(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Treatmnts"));
    resize(400, 243);

    treatm = new QLineEdit(this);
    treatm->setObjectName(QStringLiteral("treatm"));
    treatm->setMaxLength(NameLength);
    KeepWholeCharacters(treatm);
    SayLengthLimitOf(treatm);
    min = NumberBox(QStringLiteral("min"), true, this);
    price = NumberBox(QStringLiteral("price"), false, this);
    Memo1 = new TLimitedTextBox(TLimitedTextBox::UnlimitedColumn, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Label1 = FieldLabel(QStringLiteral("Label1"), treatm, this);
    Label2 = FieldLabel(QStringLiteral("Label2"), min, this);
    Label3 = FieldLabel(QStringLiteral("Label3"), price, this);
    Label4 = FieldLabel(QStringLiteral("Label4"), Memo1, this);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(treatm, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(min, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(price, 2, 1);
    grid->addWidget(Label4, 3, 0, Qt::AlignTop);
    grid->addWidget(Memo1, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(OKBtn, &QPushButton::clicked, this, &TTreatmnts::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    new TKeyPreview(this, [this](QKeyEvent *event) { return FormKeyDown(event->key()); });
    // Comes last, as it sets texts on the labels, boxes and buttons made above.
    FormCreate();
}

void TTreatmnts::FormCreate()
{
    Label1->setText(TermValue(Term::TREAT));
    Label2->setText(GetText(Txt::DurationMinutes));
    Label3->setText(GetText(Txt::TreatmentPrice));
    Label4->setText(GetText(Txt::TreatmentNote));
    OKBtn->setText(QStringLiteral("OK"));
    CancelBtn->setText(GetText(Txt::DialogCancel));
    // The accessible names are read back from the labels, so the label texts have to be set first.
    treatm->setAccessibleName(Label1->text());
    min->setAccessibleName(Label2->text());
    price->setAccessibleName(Label3->text());
    Memo1->setAccessibleName(Label4->text());
}

void TTreatmnts::Fill(const QString &name, const QString &shownDuration, const QVariant &storedPrice,
                      const QString &note)
{
    m_filled = true;
    treatm->setText(name);
    m_filledName = name;
    // In "45 min." the unit stands at index 3; the three characters before it are trimmed to "45".
    // Text without "min" is taken whole.
    const qsizetype unit = shownDuration.indexOf(QLatin1String("min"));
    m_filledMinutes = (unit < 0 ? shownDuration : shownDuration.left(unit)).trimmed();
    min->setText(m_filledMinutes);
    m_filledPrice = storedPrice;
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // A stored 12.3456 shows as 12.35, with the locale's decimal sign, while m_filledPrice keeps
    // the full value. A null price gives an empty box, not 0.00.
    m_filledPriceText = storedPrice.isNull() ? QString() : plain.toString(storedPrice.toDouble(), 'f', 2);
    price->setText(m_filledPriceText);
    Memo1->setPlainText(note);
    m_filledNote = note;
}

bool TTreatmnts::NameChanged() const
{
    return !m_filled || treatm->text() != m_filledName;
}

// Compares texts, not numbers: with 45 filled in, 045 counts as changed, but 45 deleted and typed
// again does not.
bool TTreatmnts::DurationChanged() const
{
    return !m_filled || min->text() != m_filledMinutes;
}

bool TTreatmnts::PriceChanged() const
{
    return !m_filled || price->text() != m_filledPriceText;
}

bool TTreatmnts::NoteChanged() const
{
    return !m_filled || Memo1->toPlainText() != m_filledNote;
}

QString TTreatmnts::Name() const
{
    return treatm->text();
}

// Gives 0 for an empty box as well as for a typed 0; DurationChanged tells an untouched empty box
// from the other.
int TTreatmnts::Duration() const
{
    return min->text().trimmed().toInt();
}

double TTreatmnts::Price() const
{
    // With 12.3456 stored and 12.35 still in the box, this returns 12.3456; reading the box would
    // round the price.
    if (!m_filledPriceText.isEmpty() && price->text() == m_filledPriceText)
        return m_filledPrice.toDouble();
    return ReadTypedDecimal(price->text()).value_or(0.0);
}

QString TTreatmnts::Note() const
{
    return Memo1->toPlainText();
}

// Leaves the dialog open with the focus on the refused field; the caller has to return before it
// reaches accept().
bool TTreatmnts::Refuse(QWidget *field, const QString &text)
{
    field->setFocus();
    Ui().ShowError(text);
    return false;
}

void TTreatmnts::OKBtnClick()
{
    if (treatm->text().trimmed().isEmpty()) {
        Refuse(treatm, GetText(Txt::CannotLeaveFieldTreatment));
        return;
    }
    // An empty box the user left as Fill put it stays empty: nothing is
    // stored for it.
    if (min->text().trimmed().isEmpty() && DurationChanged())
        min->setText(QStringLiteral("0"));
    if (price->text().trimmed().isEmpty() && PriceChanged())
        price->setText(QStringLiteral("0"));

    // The key filter checks characters one by one; pasted text and a second
    // separator get here.
    const QString typedMinutes = min->text().trimmed();
    bool whole = false;
    const int minutes = typedMinutes.toInt(&whole);
    // Digits too large for an int make toInt fail although they are a whole number, so this test
    // comes before the next one: 1441 and 99999999999 get the same message, and 1440 passes. An
    // untouched duration is not checked.
    if (DurationChanged() && IsDigits(typedMinutes) && (!whole || minutes > MaxDuration)) {
        Refuse(min, GetText(Txt::TreatmentTakesMostMinutes).arg(MaxDuration));
        return;
    }
    // What is left for this message is text such as "1.5" and negative numbers.
    if (DurationChanged() && (!whole || minutes < 0)) {
        Refuse(min, GetText(Txt::TreatmentDurationNotWholeMinutes));
        return;
    }
    // A stored price with more than two decimals passes while its box is untouched. For a new
    // treatment the baseline is empty and the box no longer is, so the price is checked.
    if (price->text() != m_filledPriceText) {
        const std::optional<double> typed = ReadTypedDecimal(price->text());
        if (!typed || *typed < 0 || HasMoreDecimals(*typed, MaxPriceDecimals)) {
            Refuse(price, GetText(Txt::PriceNotNumberMost));
            return;
        }
    }
    accept();
}

// Confirming by key runs the same checks as the OK button, so the keyboard cannot close the dialog
// around them.
bool TTreatmnts::FormKeyDown(int key)
{
    return ConfirmOrCancelKey(key, [this] { OKBtnClick(); }, [this] { reject(); });
}
