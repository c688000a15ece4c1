// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/TreatmentsPage.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "data/DataSetModel.h"
#include "dialogs/formTreatmnt.h"
#include "widgets/ReadOnlyGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Runs a handler on every double click in a widget, on a row or below them.
class TDoubleClickWatch : public QObject
{
public:
    // The widget is the parent and so owns the watch: the filter lives as long as the widget, and
    // the caller need not keep the pointer.
    TDoubleClickWatch(QWidget *widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    // The result is false in every case, so the widget still handles the double click itself, but
    // only after the handler has returned; a handler that runs a dialog holds it up until the
    // dialog closes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_handler();
        return false;
    }

private:
    std::function<void()> m_handler;
};

QLabel *BoldCaption(const char *text, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The caption must have its text already, as it is copied here once for the accessible name. Plain
// text format shows a stored value that looks like markup just as it was typed.
QLabel *DetailValue(const char *name, QLabel *caption, QWidget *parent)
{
    auto *value = new QLabel(parent);
    value->setObjectName(QLatin1String(name));
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAccessibleName(caption->text());
    caption->setBuddy(value);
    return value;
}

// The button has no text until ApplyTexts gives it one.
QPushButton *PageButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(90);
    return button;
}

} // namespace

TTreatmentsPage::TTreatmentsPage(TDataModule1 &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("Treatments"));
    auto *pageLayout = new QHBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splTreatments"));
    splitter->setChildrenCollapsible(false);
    pageLayout->addWidget(splitter, 1);

    DBGridTreatments = new QTableView(splitter);
    DBGridTreatments->setObjectName(QStringLiteral("DBGridTreatments"));
    // The model has to be set before the selection model is connected below: setModel gives the
    // view a new selection model, and a connection to an earlier one would miss the row changes.
    DBGridTreatments->setModel(new TDataSetModel(&m_data.Treatments, DBGridTreatments));
    DBGridTreatments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridTreatments->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridTreatments->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridTreatments->setShowGrid(true);
    DBGridTreatments->verticalHeader()->hide();
    DBGridTreatments->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGridTreatments->horizontalHeader()->setStretchLastSection(true);
    KeepColumnsFitted(DBGridTreatments);
    // Background and text colour are both taken from the tool tip pair, so they stay readable
    // together under a dark or light palette.
    QPalette info = DBGridTreatments->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::Text, info.color(QPalette::ToolTipText));
    DBGridTreatments->setPalette(info);

    auto *details = new QFrame(splitter);
    details->setObjectName(QStringLiteral("pnlTreatmentDetails"));
    details->setMinimumHeight(100);
    auto *detailLayout = new QGridLayout(details);
    QLabel *nameCaption = BoldCaption("Treatment:", details);
    QLabel *durationCaption = BoldCaption("Duration, min.:", details);
    QLabel *priceCaption = BoldCaption("Price:", details);
    QLabel *createdCaption = BoldCaption("Created on:", details);
    QLabel *noteCaption = BoldCaption("Note:", details);
    lblTreatName = DetailValue("lblTreatName", nameCaption, details);
    lblTreatDuration = DetailValue("lblTreatDuration", durationCaption, details);
    lblTreatPrice = DetailValue("lblTreatPrice", priceCaption, details);
    lblTreatCreated = DetailValue("lblTreatCreated", createdCaption, details);
    memTreatNote = new QPlainTextEdit(details);
    memTreatNote->setObjectName(QStringLiteral("memTreatNote"));
    memTreatNote->setReadOnly(true);
    memTreatNote->setTabChangesFocus(true);
    memTreatNote->setAccessibleName(noteCaption->text());
    noteCaption->setBuddy(memTreatNote);
    detailLayout->addWidget(nameCaption, 0, 0);
    detailLayout->addWidget(lblTreatName, 0, 1);
    detailLayout->addWidget(durationCaption, 1, 0);
    detailLayout->addWidget(lblTreatDuration, 1, 1);
    detailLayout->addWidget(priceCaption, 2, 0);
    detailLayout->addWidget(lblTreatPrice, 2, 1);
    detailLayout->addWidget(createdCaption, 3, 0);
    detailLayout->addWidget(lblTreatCreated, 3, 1);
    detailLayout->addWidget(noteCaption, 0, 2, Qt::AlignTop);
    // The note covers rows 0 to 4, while the captions and values fill only rows 0 to 3. Row 4
    // holds nothing else and takes the spare height, which keeps the four value lines together at
    // the top as the note grows.
    detailLayout->addWidget(memTreatNote, 0, 3, 5, 1);
    detailLayout->setColumnStretch(1, 1);
    detailLayout->setColumnStretch(3, 2);
    detailLayout->setRowStretch(4, 1);
    // When the page gets taller the grid takes the extra height and the details keep theirs.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    auto *buttons = new QVBoxLayout;
    btnNewTreat = PageButton("btnNewTreat", this);
    btnEditTreat = PageButton("btnEditTreat", this);
    btnDelTreat = PageButton("btnDelTreat", this);
    buttons->addWidget(btnNewTreat);
    buttons->addWidget(btnEditTreat);
    buttons->addWidget(btnDelTreat);
    buttons->addStretch(1);
    pageLayout->addLayout(buttons);

    connect(btnNewTreat, &QPushButton::clicked, this, [this] { TreatmentAction(TTreatmentMode::Add); });
    connect(btnEditTreat, &QPushButton::clicked, this, [this] { TreatmentAction(TTreatmentMode::Edit); });
    connect(btnDelTreat, &QPushButton::clicked, this, &TTreatmentsPage::btnDelTreatClick);
    // The handler makes its own check for rows because a double click below the rows, or in an
    // empty grid, arrives here too.
    DBGridTreatmentsDblClick = [this] {
        if (m_data.Treatments.Active() && !m_data.Treatments.IsEmpty())
            TreatmentAction(TTreatmentMode::Edit);
    };
    // The viewport is watched because a table view gets its mouse events there. The member is
    // looked up at each double click, so a handler put in its place works at once, and an empty
    // one does nothing.
    new TDoubleClickWatch(DBGridTreatments->viewport(), [this] {
        if (DBGridTreatmentsDblClick)
            DBGridTreatmentsDblClick();
    });

    TDataSet *treatments = &m_data.Treatments;
    // The grid and the data set follow each other: this moves the data set to the row chosen in
    // the grid, and ShowCurrentTreatment selects the data set's row in the grid. Each side first
    // compares the rows, which ends the circle. With the data set on row 1, a click on row 3 calls
    // SetRecNo(3); ShowCurrentTreatment then finds the grid on row 3 already and selects nothing.
    connect(DBGridTreatments->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [treatments](const QModelIndex &current) {
                if (current.isValid() && current.row() != treatments->RecNo())
                    treatments->SetRecNo(current.row());
            });
    for (auto signal : {&TDataSet::CurrentChanged, &TDataSet::RowChanged, &TDataSet::RowInserted,
                        &TDataSet::RowRemoved})
        connect(treatments, signal, this, &TTreatmentsPage::ShowCurrentTreatment);
    // These two are in a loop of their own because the member pointers in one braced list must
    // share one type. The slot takes no arguments, so whatever the signals carry is dropped.
    for (auto signal : {&TDataSet::Reset, &TDataSet::StateChanged})
        connect(treatments, signal, this, &TTreatmentsPage::ShowCurrentTreatment);

    // The data set may have been opened before the page was connected, so the first record is
    // shown without waiting for a signal.
    ShowCurrentTreatment();
}

void TTreatmentsPage::ApplyTexts()
{
    TDataSet &treatments = m_data.Treatments;
    // The column titles are set as display labels on the data set's fields, not on the grid.
    treatments.SetDisplayLabel(QStringLiteral("description_short"), TermValue(Term::TREAT));
    treatments.SetDisplayLabel(QStringLiteral("price"), GetText(Txt::TreatmentPrice));
    treatments.SetDisplayLabel(QStringLiteral("duration"), GetText(Txt::DurationMinutes));
    treatments.SetDisplayLabel(QStringLiteral("time_stamp"), GetText(Txt::TreatmentCreated));
    btnNewTreat->setText(GetText(Txt::TreatmentAdd));
    btnEditTreat->setText(GetText(Txt::TreatmentEdit));
    btnDelTreat->setText(GetText(Txt::TreatmentDelete));
    DBGridTreatments->setAccessibleName(TermValue(Term::TREATS));
}

// Stricter than the test for the page's own buttons: a data set in any state other than Browse,
// such as during an edit, also gives false.
bool TTreatmentsPage::HasEditableTreatment() const
{
    const TDataSet &treatments = m_data.Treatments;
    return treatments.Active() && !treatments.IsEmpty() && treatments.State() == TDataSetState::Browse;
}

void TTreatmentsPage::ShowCurrentTreatment()
{
    const TDataSet &treatments = m_data.Treatments;
    const int row = treatments.RecNo();
    // A negative record number leaves the selection alone. Selecting a row that is already current
    // is skipped, so a refresh of the same record does not disturb the grid.
    if (row >= 0 && DBGridTreatments->currentIndex().row() != row)
        DBGridTreatments->selectRow(row);
    // Price and creation time go through the model's formatting, so they read as they do in the
    // grid; the other values are shown as plain strings.
    const auto shown = [&treatments](const char *field) {
        const int index = treatments.FieldIndex(QLatin1String(field));
        return TDataSetModel::DisplayText(treatments.Field(index), treatments.Value(QLatin1String(field)));
    };
    lblTreatName->setText(treatments.Value(QStringLiteral("description_short")).toString());
    lblTreatDuration->setText(treatments.Value(QStringLiteral("duration")).toString());
    lblTreatPrice->setText(shown("price"));
    lblTreatCreated->setText(shown("time_stamp"));
    memTreatNote->setPlainText(treatments.Value(QStringLiteral("description_long")).toString());
    EnableTreatmentButtons();
}

// The New button is not touched, since adding needs no current row. The main window also calls
// this when it is activated.
void TTreatmentsPage::EnableTreatmentButtons()
{
    const bool rows = m_data.Treatments.Active() && !m_data.Treatments.IsEmpty();
    btnEditTreat->setEnabled(rows);
    btnDelTreat->setEnabled(rows);
}

void TTreatmentsPage::btnDelTreatClick()
{
    if (Ui().MessageBox(GetText(Txt::Confirmation), GetText(Txt::DeleteCurrentTreatment), TUiServices::Icon::Question,
                        TUiServices::Buttons::OkCancel)
        == TUiServices::Answer::Ok)
        TreatmentAction(TTreatmentMode::Delete);
}

// ShowRequested comes first and ActionEnded last on every path, also when the dialog is cancelled
// or there is no row to work on. Edit and Delete without rows do nothing else, while Add goes
// ahead in an empty list.
void TTreatmentsPage::TreatmentAction(TTreatmentMode mode)
{
    emit ShowRequested();
    TDataSet &treatments = m_data.Treatments;
    const bool rows = treatments.Active() && !treatments.IsEmpty();
    if (mode == TTreatmentMode::Delete && rows) {
        // The record rules may ask about the treatment's appointments; an
        // error reaches the user from the data set.
        treatments.Delete();
    } else if (mode == TTreatmentMode::Add || (mode == TTreatmentMode::Edit && rows)) {
        TTreatmnts dialog(window());
        dialog.setWindowTitle(GetText(mode == TTreatmentMode::Add ? Txt::TreatmentAdd : Txt::TreatmentEdit)
                              + QLatin1Char(' ') + LowerAsciiLetters(TermValue(Term::TREAT)));
        if (mode == TTreatmentMode::Edit) {
            // The dialog gets the duration as formatted text but the price as the raw value.
            const TField &duration = treatments.Field(treatments.FieldIndex(QStringLiteral("duration")));
            dialog.Fill(treatments.Value(QStringLiteral("description_short")).toString(),
                        TDataSetModel::DisplayText(duration, treatments.Value(QStringLiteral("duration"))),
                        treatments.Value(QStringLiteral("price")),
                        treatments.Value(QStringLiteral("description_long")).toString());
        }
        // Accepting the dialog without a change counts as no change, so no row is appended or put
        // into edit mode.
        const bool changed = dialog.exec() == QDialog::Accepted
                             && (dialog.NameChanged() || dialog.DurationChanged() || dialog.PriceChanged()
                                 || dialog.NoteChanged());
        // Append runs only after the dialog was accepted, so a cancelled Add leaves no unfinished
        // row behind. The comma expression supplies true after it; for Edit the data set's own
        // answer decides, and false skips all the writing.
        if (changed && (mode == TTreatmentMode::Add ? (treatments.Append(), true) : treatments.Edit())) {
            // Only the fields the user changed are written; the others keep what the row already
            // holds.
            if (dialog.NameChanged())
                treatments.SetValue(QStringLiteral("description_short"), dialog.Name());
            if (dialog.DurationChanged())
                treatments.SetValue(QStringLiteral("duration"), dialog.Duration());
            if (dialog.PriceChanged())
                treatments.SetValue(QStringLiteral("price"), dialog.Price());
            if (dialog.NoteChanged())
                treatments.SetValue(QStringLiteral("description_long"), dialog.Note());
            // A refused row has been reported; the page does not stay in edit mode.
            if (!treatments.Post())
                treatments.Cancel();
        }
    }
    EnableTreatmentButtons();
    emit ActionEnded();
}
