// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpContactGrid.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "planner/VpContact.h"
#include "planner/VpDataStore.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace {

// Shows a store's contacts as cards sorted by name, keeps one of them current and starts adding,
// editing and deleting. Rebuild turns the store's contacts into parallel lists of sort keys and
// pointers, and Arrange gives each entry its place. Painting, hit testing and the keys then work
// with indexes into those lists. The pointers belong to the store, so ForgetContact takes a
// contact out when the store announces its end.
const QColor GroundColor(255, 255, 255);
const QColor CardColor(255, 255, 225);
const QColor HeaderColor(192, 192, 192);
const QColor ActiveHeaderColor(51, 153, 255);
const QColor BorderColor(128, 128, 128);

// Entry i here and entry i of PhoneTypeFields describe the same phone; CardLines pairs them by
// index.
constexpr TVpContactField PhoneFields[] = {TVpContactField::Phone1, TVpContactField::Phone2,
                                           TVpContactField::Phone3, TVpContactField::Phone4,
                                           TVpContactField::Phone5};
constexpr TVpContactField PhoneTypeFields[] = {TVpContactField::PhoneType1, TVpContactField::PhoneType2,
                                               TVpContactField::PhoneType3, TVpContactField::PhoneType4,
                                               TVpContactField::PhoneType5};

} // namespace

TVpContactGrid::TVpContactGrid(QWidget *parent)
    : QAbstractScrollArea(parent), m_popup(new QMenu(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(TVpContactCards::ColumnWidth / 4);
    // paintEvent fills the exposed area itself, so a background fill before it would be wasted.
    viewport()->setAutoFillBackground(false);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
    // ApplyTexts and contextMenuEvent find these three actions by position, so their order is
    // fixed and other entries must come after them.
    m_popup->addAction(QString(), this, &TVpContactGrid::AddContact)->setObjectName(QStringLiteral("actAddContact"));
    m_popup->addAction(QString(), this, &TVpContactGrid::EditActiveContact)->setObjectName(QStringLiteral("actEditContact"));
    m_popup->addAction(QString(), this, &TVpContactGrid::DeleteActiveContact)->setObjectName(QStringLiteral("actDeleteContact"));
    ApplyTexts();
}

TVpContactGrid::~TVpContactGrid() = default;

void TVpContactGrid::ApplyTexts()
{
    const QList<QAction *> actions = m_popup->actions();
    const int ids[] = {Txt::PlannerAdd, Txt::PlannerEdit, Txt::PlannerDeleteDots};
    // Entries appended by an owner are left alone. An empty text hides its action.
    for (int i = 0; i < 3; ++i) {
        const QString text = GetText(ids[i]);
        actions.at(i)->setText(text);
        actions.at(i)->setVisible(!text.isEmpty());
    }
}

void TVpContactGrid::SetDataStore(TVpCustomDataStore *dataStore)
{
    // Without this, the former store would go on triggering rebuilds of a grid that no longer
    // shows it.
    if (m_dataStore)
        disconnect(m_dataStore, nullptr, this, nullptr);
    m_dataStore = dataStore;
    if (m_dataStore) {
        connect(m_dataStore, &TVpCustomDataStore::ContactsChanged, this, &TVpContactGrid::Rebuild);
        connect(m_dataStore, &TVpCustomDataStore::ContactAboutToBeDestroyed, this, &TVpContactGrid::ForgetContact);
    }
    Rebuild();
}

void TVpContactGrid::SetSortByLastName(bool value)
{
    if (m_sortByLastName == value)
        return;
    m_sortByLastName = value;
    Rebuild();
}

QString TVpContactGrid::SortKey(const TVpContact &contact) const
{
    // Made for every contact of the card file: one allocation, folded in place.
    const QString last = contact.Text(TVpContactField::LastName);
    const QString first = contact.Text(TVpContactField::FirstName);
    QString key;
    key.reserve(last.size() + first.size() + 1);
    // The separator sorts before printable characters, so a short name comes before a longer one
    // that begins with it: "Lee, Zoe" goes ahead of "Leeds, Amy". Without it the first name would
    // run into the last and disturb that order.
    key.append(m_sortByLastName ? last : first).append(QChar(1)).append(m_sortByLastName ? first : last);
    return std::move(key).toCaseFolded();
}

void TVpContactGrid::Rebuild()
{
    m_shown.clear();
    m_keys.clear();
    m_shownSet.clear();
    // Sorting is put off only when the window is on screen and the grid is not, as on a hidden tab
    // page. In a window not yet shown the grid is built at once.
    m_stale = window()->isVisible() && !isVisible();
    if (m_stale) {
        // The card count has to match the emptied m_shown, since a card index is used directly on
        // that list. m_active stays, so that the rebuild in showEvent can find it again.
        m_cards = {};
        return;
    }
    QList<std::pair<QString, TVpContact *>> keyed;
    if (m_dataStore) {
        const QList<TVpContact *> &contacts = m_dataStore->Contacts();
        keyed.reserve(contacts.size());
        for (TVpContact *contact : contacts) {
            // A contact marked as deleted can still be in the store's list.
            if (!contact->Deleted)
                keyed.append({SortKey(*contact), contact});
        }
    }
    // Contacts with equal keys stay in the store's order, so they don't change places from one
    // rebuild to the next.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    m_keys.reserve(keyed.size());
    m_shown.reserve(keyed.size());
    for (const auto &[key, contact] : std::as_const(keyed)) {
        m_keys.append(key);
        m_shown.append(contact);
    }
    m_shownSet = QSet<const TVpContact *>(m_shown.cbegin(), m_shown.cend());
    Arrange();
    // The current contact may have been deleted or belong to a former store. Only its address is
    // looked up here; the object is not touched.
    if (m_active && !m_shownSet.contains(m_active)) {
        m_active = nullptr;
        emit ActiveContactChanged(nullptr);
    }
    // Scrolling needs the new card positions and the new scroll range, so it comes after Arrange.
    if (m_active)
        ScrollTo(int(m_shown.indexOf(m_active)));
}

void TVpContactGrid::Arrange()
{
    QVector<int> lineCounts;
    lineCounts.reserve(m_shown.size());
    for (const TVpContact *contact : std::as_const(m_shown))
        lineCounts.append(CardLineCount(*contact));
    // PaintCard takes its line height from the same font metrics, so the text fits the heights
    // computed here.
    m_cards.Arrange(lineCounts, viewport()->height(), fontMetrics().height());
    QScrollBar *bar = horizontalScrollBar();
    bar->setPageStep(viewport()->width());
    // Five columns are 1000 pixels wide; in a viewport of 640 the bar runs from 0 to 360. When all
    // columns fit, the range is empty.
    bar->setRange(0, qMax(0, m_cards.Width() - viewport()->width()));
    viewport()->update();
}

QStringList TVpContactGrid::CardLines(const TVpContact &contact)
{
    QStringList lines;
    const auto add = [&lines](const QString &line) {
        if (!line.trimmed().isEmpty())
            lines.append(line);
    };
    add(contact.Text(TVpContactField::Address));
    // Trimming removes the joining space when only one of the two is filled in; with both empty,
    // add drops the line.
    add((contact.Text(TVpContactField::Zip) + QLatin1Char(' ') + contact.Text(TVpContactField::City)).trimmed());
    for (int phone = 0; phone < TVpContact::PhoneCount; ++phone) {
        const QString number = contact.Text(PhoneFields[phone]);
        // A phone type without a number gives no line.
        if (number.trimmed().isEmpty())
            continue;
        const QString kind = PhoneKindName(contact.Value(PhoneTypeFields[phone]).toInt());
        add(kind.isEmpty() ? number : kind + QStringLiteral(": ") + number);
    }
    add(contact.Text(TVpContactField::EMail));
    return lines;
}

namespace {

// Asked for every field of every card when the cards are laid out: text is
// looked at where it lies.
bool Blank(const QVariant &value)
{
    // Other types, an empty variant included, go through a string conversion. Only a real QString
    // may be read in place by the cast below.
    if (value.typeId() != QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    const QString &text = *static_cast<const QString *>(value.constData());
    // all_of is true for an empty range, so an empty text counts as blank.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

// CardLines' count without building the lines: the layout needs it for every
// contact of a large card file.
int TVpContactGrid::CardLineCount(const TVpContact &contact)
{
    // These rules must stay in step with CardLines, or cards get the wrong height. Zip and city
    // share one line: an address, a city and two phones without an e-mail give 1 + 1 + 0 + 2 = 4.
    int count = int(!Blank(contact.Value(TVpContactField::Address)))
                + int(!Blank(contact.Value(TVpContactField::Zip)) || !Blank(contact.Value(TVpContactField::City)))
                + int(!Blank(contact.Value(TVpContactField::EMail)));
    for (const TVpContactField phone : PhoneFields)
        count += int(!Blank(contact.Value(phone)));
    return count;
}

void TVpContactGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes how many cards fit in a column, so the current card may land in another
    // column and has to be scrolled to again.
    Arrange();
    if (m_active)
        ScrollTo(int(m_shown.indexOf(m_active)));
}

void TVpContactGrid::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // Makes up for the rebuild skipped while the grid was hidden.
    if (m_stale)
        Rebuild();
}

void TVpContactGrid::scrollContentsBy(int, int)
{
    // Painting reads the offset from the scroll bar, so a repaint is all that scrolling takes.
    viewport()->update();
}

void TVpContactGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), GroundColor);
    const int offset = horizontalScrollBar()->value();
    // With an offset of 350 and an exposed area from 0 to 639, the columns run from 350 / 200 = 1
    // to 989 / 200 = 4.
    const int firstColumn = (offset + event->rect().left()) / TVpContactCards::ColumnWidth;
    const int lastColumn = (offset + event->rect().right()) / TVpContactCards::ColumnWidth;
    const int first = m_cards.FirstCardOf(firstColumn);
    // Past the last column FirstCardOf gives the card count, so the loop ends there without a
    // separate check.
    const int end = m_cards.FirstCardOf(lastColumn + 1);
    for (int card = first; card < end; ++card) {
        const QRect rect = m_cards.CardRect(card).translated(-offset, 0);
        if (rect.intersects(event->rect()))
            PaintCard(painter, card, rect);
    }
    painter.setPen(BorderColor);
    // The separators follow the viewport, not the cards, so they also appear where columns are
    // empty. Column 2 at offset 350 has its line at x = 50.
    for (int column = firstColumn + 1; column <= lastColumn; ++column) {
        const int x = column * TVpContactCards::ColumnWidth - offset;
        painter.drawLine(x, 0, x, viewport()->height());
    }
}

void TVpContactGrid::PaintCard(QPainter &painter, int card, const QRect &rect) const
{
    const TVpContact &contact = *m_shown.at(card);
    const bool active = &contact == m_active;
    const int line = fontMetrics().height();
    painter.fillRect(rect, CardColor);
    const QRect header(rect.left(), rect.top(), rect.width(), line + TVpContactCards::Gap);
    painter.fillRect(header, active ? ActiveHeaderColor : HeaderColor);
    painter.setPen(BorderColor);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size; the
    // adjustment keeps the frame inside the card.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(active ? Qt::white : Qt::black);
    const QRect text = rect.adjusted(TVpContactCards::Gap, TVpContactCards::Gap / 2, -TVpContactCards::Gap, 0);
    // The name is written in the order of the sort, and the comma appears only when there is a
    // first name.
    const QString name = m_sortByLastName
                             ? contact.Text(TVpContactField::LastName)
                                   + (contact.Text(TVpContactField::FirstName).isEmpty()
                                          ? QString()
                                          : QStringLiteral(", ") + contact.Text(TVpContactField::FirstName))
                             : contact.FullName();
    painter.drawText(QRect(text.left(), text.top(), text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
    painter.setFont(font());
    painter.setPen(Qt::black);
    // With n lines the text ends 6 pixels plus n + 1 line heights below the card's top, within the
    // 8 extra pixels that TVpContactCards::Arrange allows.
    int y = text.top() + line + TVpContactCards::Gap;
    for (const QString &entry : CardLines(contact)) {
        painter.drawText(QRect(text.left(), y, text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(entry, Qt::ElideRight, text.width()));
        y += line;
    }
}

int TVpContactGrid::CardAt(const QPoint &viewportPoint) const
{
    // Card positions are kept unscrolled, so the offset is added back before the lookup.
    return m_cards.CardAt(viewportPoint + QPoint(horizontalScrollBar()->value(), 0));
}

void TVpContactGrid::SetActiveContact(TVpContact *contact)
{
    // A contact not on display is ignored, while null clears the choice.
    if (contact && !m_shownSet.contains(contact))
        return;
    if (contact == m_active)
        return;
    // Set before the signal, so a listener that asks for ActiveContact() gets the new one.
    m_active = contact;
    if (contact)
        ScrollTo(int(m_shown.indexOf(contact)));
    viewport()->update();
    emit ActiveContactChanged(contact);
}

void TVpContactGrid::ScrollTo(int card)
{
    const QRect rect = m_cards.CardRect(card);
    // indexOf gives -1 for a contact that is not shown, and CardRect answers that with a null
    // rectangle.
    if (rect.isNull())
        return;
    QScrollBar *bar = horizontalScrollBar();
    const int column = m_cards.ColumnOf(card) * TVpContactCards::ColumnWidth;
    // Scrolls no further than needed to show the whole column. With a viewport of 640 at offset 0,
    // column 3 spans 600 to 800, so the bar moves to 800 - 640 = 160.
    if (column < bar->value())
        bar->setValue(column);
    else if (column + TVpContactCards::ColumnWidth > bar->value() + viewport()->width())
        bar->setValue(column + TVpContactCards::ColumnWidth - viewport()->width());
}

void TVpContactGrid::MoveTo(int card)
{
    // On an empty list the upper bound of the clamp would be -1, below the lower one.
    if (m_shown.isEmpty())
        return;
    SetActiveContact(m_shown.at(std::clamp(card, 0, int(m_shown.size()) - 1)));
}

void TVpContactGrid::JumpToLetter(QChar letter)
{
    // The keys are case-folded, so the letter must be too for the binary search to work.
    const QString from = QString(letter).toCaseFolded();
    const auto found = std::lower_bound(m_keys.cbegin(), m_keys.cend(), from);
    // No key is at or after the letter, so the current contact stays.
    if (found == m_keys.cend())
        return;
    MoveTo(int(found - m_keys.cbegin()));
}

void TVpContactGrid::ForgetContact(TVpContact *contact)
{
    if (contact == m_active) {
        m_active = nullptr;
        emit ActiveContactChanged(nullptr);
    }
    // A contact left out of the last rebuild is not in the lists, and indexOf would give -1 for
    // it.
    if (!m_shownSet.remove(contact))
        return;
    const qsizetype index = m_shown.indexOf(contact);
    // Both lists lose the same index; JumpToLetter relies on a key and its contact sharing one
    // position.
    m_shown.removeAt(index);
    m_keys.removeAt(index);
}

void TVpContactGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const int card = CardAt(event->position().toPoint());
    // A click beside the cards keeps the current contact.
    if (card >= 0)
        SetActiveContact(m_shown.at(card));
}

void TVpContactGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int card = CardAt(event->position().toPoint());
    if (card >= 0) {
        SetActiveContact(m_shown.at(card));
        EditActiveContact();
    } else {
        // A double click on empty ground asks for a new contact.
        AddContact();
    }
}

void TVpContactGrid::keyPressEvent(QKeyEvent *event)
{
    // With no current contact both indexes are -1. Up then asks for card -2 and Down for card 0,
    // and MoveTo brings both to the first card.
    const int current = m_active ? int(m_shown.indexOf(m_active)) : -1;
    const int column = m_cards.ColumnOf(current);
    switch (event->key()) {
    case Qt::Key_Up:
        MoveTo(current - 1);
        break;
    case Qt::Key_Down:
        MoveTo(current + 1);
        break;
    case Qt::Key_Left:
        // From the first column this asks for column -1, which FirstCardOf answers with card 0.
        MoveTo(current < 0 ? 0 : m_cards.FirstCardOf(column - 1));
        break;
    case Qt::Key_Right:
        // In the last column Right goes to the very last card. With nothing current, column + 1 is
        // 0, so it starts at the first card.
        MoveTo(column + 1 < m_cards.ColumnCount() ? m_cards.FirstCardOf(column + 1) : int(m_shown.size()) - 1);
        break;
    case Qt::Key_Home:
        MoveTo(0);
        break;
    case Qt::Key_End:
        MoveTo(int(m_shown.size()) - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditActiveContact();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        // Returning here skips the accept below, so the base class decides about keys the grid
        // does not use.
        return;
    }
    event->accept();
}

void TVpContactGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const int card = CardAt(event->pos());
    // The card under the pointer becomes current first, so that Edit and Delete act on it.
    if (card >= 0)
        SetActiveContact(m_shown.at(card));
    const QList<QAction *> actions = m_popup->actions();
    actions.at(0)->setEnabled(!m_readOnly && m_dataStore);
    actions.at(1)->setEnabled(!m_readOnly && m_active);
    actions.at(2)->setEnabled(!m_readOnly && m_active);
    m_popup->popup(event->globalPos());
}

void TVpContactGrid::EditActiveContact()
{
    // Calling an empty std::function would throw, so a grid without an owner callback does
    // nothing.
    if (m_readOnly || !m_active || !OnOwnerEditContact)
        return;
    OnOwnerEditContact(*this, *m_active);
    viewport()->update();
}

void TVpContactGrid::AddContact()
{
    if (m_readOnly || !m_dataStore || !OnOwnerEditContact)
        return;
    // The owner's editor may run for a long time, and the store may be destroyed meanwhile; the
    // QPointer then turns null.
    QPointer<TVpCustomDataStore> store = m_dataStore;
    TVpContact *contact = store->AddContact();
    if (!OnOwnerEditContact(*this, *contact)) {
        // The contact may already be gone from the store, so its address is looked up before it is
        // dropped.
        if (store && store->Contacts().contains(contact))
            store->DropContact(contact);
        return;
    }
    // This has an effect only if a rebuild has already put the new contact on display.
    SetActiveContact(contact);
}

void TVpContactGrid::DeleteActiveContact()
{
    if (m_readOnly || !m_active || !m_dataStore)
        return;
    // m_active can change while the question is open; the contact named in the question is the one
    // to delete.
    TVpContact *contact = m_active;
    const QString text = GetText(Txt::PlannerDeleteTitle) + QLatin1Char(' ') + contact->FullName() + QLatin1Char(' ')
        + GetText(Txt::PlannerFromContacts) + QStringLiteral("\r\n\n") + GetText(Txt::OperationCannotUndone);
    if (Ui().MessageBox(GetText(Txt::Confirmation), text, TUiServices::Icon::Question, TUiServices::Buttons::YesNo)
        != TUiServices::Answer::Yes)
        return;
    // The contact may have gone while the question was open.
    if (!m_dataStore || !m_dataStore->Contacts().contains(contact))
        return;
    // The grid only sets the mark and leaves the rest to the store.
    contact->Deleted = true;
    m_dataStore->PostContacts();
}
