// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Where a help window of the given frame size goes beside a main window,
// inside the screen's free area: left of it as before when it fits there,
// else right of it, else at the screen's right edge (over the planner's
// side rather than the navigation bar); top level with the main window.
QPoint HelpWindowPlace(const QRect &mainFrame, const QSize &helpFrame, const QRect &screen);

// The built-in help: a tool window that stays on top, with ten blue topic
// words, the manual's topic words below them, and a read-only text box that
// shows the clicked topic's text. The topic words take the terms of the
// moment the window is created; the help texts are looked up at each click.
class TWinSlHelp : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TopicCount = 10;
    // The manual's topics carry the tags after the ten.
    static constexpr int ManualTopicCount = 8;

    explicit TWinSlHelp(QWidget *owner);

    // Shows the window beside the main window (see HelpWindowPlace).
    void ShowBeside(const QWidget &main);

    QLabel *Label1;
    QLabel *Label4;
    QLabel *Image1;
    QFrame *GroupBox1;
    QLabel *lblManual;
    // Topic words; the label at index i carries tag i + 1.
    QList<QLabel *> Topics;
    QPlainTextEdit *Memo1;
    QPushButton *Button1;

    // The topic word with the given tag (1 to 10, the manual's 11 to 18).
    QLabel *Topic(int tag) const { return Topics.at(tag - 1); }
    // Shows the text of the topic with the given tag, as a click on its word does.
    void ShowTopic(int tag) { Label2Click(tag); }
    // Where questions about the program are answered.
    static constexpr int SupportTopic = 5;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void Label2Click(int tag);
    void Label2MouseMove(QLabel *label);
    void Label2MouseUp(QLabel *label);
    void Label2MouseLeave(QLabel *label);
    void Button1Click();
};
