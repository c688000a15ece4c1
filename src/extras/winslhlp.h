#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The built-in help: a small tool window that stays on top, with ten blue
// topic words and a read-only text box that shows the clicked topic's text.
// The topic words take the terms of the moment the window is created; the
// help texts are looked up at each click.
class TWinSlHelp : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TopicCount = 10;

    explicit TWinSlHelp(QWidget *owner);

    QLabel *Label1;
    QLabel *Label4;
    QLabel *Image1;
    QFrame *GroupBox1;
    // Topic words; the label at index i carries tag i + 1.
    QList<QLabel *> Topics;
    QPlainTextEdit *Memo1;
    QPushButton *Button1;

    // The topic word with the given tag (1 to 10).
    QLabel *Topic(int tag) const { return Topics.at(tag - 1); }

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
