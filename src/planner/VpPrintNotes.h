// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

class QPainter;
class QRect;
class TVpEvent;

// A block of a printed day sheet too small for its client's name: the
// number it shows, and the name and time its note gives.
struct TVpBlockNote
{
    int number = 0;
    QDate date;
    const TVpEvent *event = nullptr;
    QString name;
    QColor colour; // its block's
};

// The notes under a day sheet's grid, one run of text: each note its
// number, start time, a mark in its block's colour and the whole name, so
// the sheet says who is coming even where a block is too small to.
class TVpPrintNotes
{
public:
    // dayLabels: a sheet of several days names the day before its notes.
    TVpPrintNotes(const QList<TVpBlockNote> &notes, bool dayLabels);

    bool IsEmpty() const { return m_text.isEmpty(); }
    // Height of the notes in width.
    int Height(const QFont &font, int width) const;
    // font, or the largest smaller size down to the paper's smallest, whose
    // notes fit width and height (the smallest when none does).
    QFont FitFont(const QFont &font, int width, int height) const;
    void Paint(QPainter &painter, const QRect &area, const QFont &font) const;

private:
    // Lays the notes out in width, from the top; gives their height.
    int LayOut(QTextLayout &layout, int width) const;

    QString m_text;
    QList<QTextLayout::FormatRange> m_formats;
};
