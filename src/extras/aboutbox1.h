// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QPushButton;
class TMovieScroll;

// The about box: the logo and the band picture burnt onto the window colour,
// the program information, the scrolling credits and the maker's other
// products. It links nowhere: the help topics hold the answers, offline.
class Taboutbox : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *BuildNumber = "001";

    explicit Taboutbox(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Image2;
    TMovieScroll *MovieScroll1;
    QGroupBox *GroupBox1;
    QLabel *lProg;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label4;
    QGroupBox *GroupBox3;
    QList<QLabel *> lProd;         // lProd1 to lProd4
    QList<QLabel *> ProductImages; // Image3 to Image6
    QLabel *Label35;
    QPushButton *Button1;

    // Each time the box becomes the active window: the credits are appended
    // again, and the caption and the product lines follow the language.
    void FormActivate();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    // Caption and product lines in the current language.
    void ApplyLanguageTexts();
};
