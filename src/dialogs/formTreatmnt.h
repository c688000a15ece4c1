// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TLsAlignEdit;

// Edits one treatment's name, duration, price and note. Nothing is stored
// here: the caller takes the checked values after the dialog ended with OK.
class TTreatmnts : public QDialog
{
    Q_OBJECT

public:
    // The name's column holds at most this many characters.
    static constexpr int NameLength = 35;
    // Minutes a treatment may take: one day, as the database allows.
    static constexpr int MaxDuration = 24 * 60;

    explicit TTreatmnts(QWidget *parent = nullptr);

    // Fills the fields from a stored treatment; duration as the page shows
    // it ("45 min."), price as stored (null for none).
    void Fill(const QString &name, const QString &shownDuration, const QVariant &price,
              const QString &note);

    // The values after OK.
    QString Name() const;
    int Duration() const;
    // The typed price; the stored one, every digit kept, when the box still
    // shows what Fill put there.
    double Price() const;
    QString Note() const;
    // Which values the user changed from what Fill put in (every value of a
    // new treatment counts as changed): a value untouched is never written.
    bool NameChanged() const;
    bool DurationChanged() const;
    bool PriceChanged() const;
    bool NoteChanged() const;

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLineEdit *treatm;
    TLsAlignEdit *min;
    TLsAlignEdit *price;
    QPlainTextEdit *Memo1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // Checks and completes the entries; closes with OK when they pass.
    void OKBtnClick();

private:
    void FormCreate();
    bool FormKeyDown(int key);
    bool Refuse(QWidget *field, const QString &text);

    bool m_filled = false;
    QString m_filledName;
    QString m_filledMinutes;
    QVariant m_filledPrice;
    QString m_filledPriceText;
    QString m_filledNote;
};
