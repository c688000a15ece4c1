// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/aboutbox1.h"

#include "base/Catalogue.h"
#include "base/ProgramVersion.h"
#include "base/TextIds.h"
#include "extras/MovieScroll.h"
#include "extras/PictureBlend.h"
#include "extras/Splash.h"
#include "widgets/KeyPreview.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Builds the program's information box: it blends two pictures onto the window colour, lays out
// labels, credits and product lines, and fills in the catalogue texts. The constructor creates the
// widgets first and then runs FormCreate, which sets the pictures and words. Showing the box
// centres it on its screen. When it becomes the active window, changeEvent runs FormActivate,
// which adds the credits and refreshes the caption and product lines. The button, Enter and Escape
// all end in accept().
const QColor NoteColor(0, 0, 128); // navy
// The maker's products stand in the catalogue one after another, each name
// with its line in the same order.
constexpr int MakerProductCount = Txt::MakerProductMailer - Txt::MakerProductTill + 1;
// FormCreate and ApplyLanguageTexts walk the two id ranges with the same index, so a product added
// to only one of them must stop the build here.
static_assert(Txt::ProductLineMailer - Txt::ProductLineTill + 1 == MakerProductCount);

// Changes a copy of the palette and sets it back, since palette() gives read-only access. setColor
// without a colour group covers the active, inactive and disabled states alike.
void SetTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QLabel *NamedLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The picture given blended onto a ground of the colour given.
QPixmap BlendedOnto(const QColor &ground, const QImage &picture, int width, int rows)
{
    // A new QImage holds undefined pixels, so the target is filled with the ground before
    // PictureBlend gets it. It takes the picture's own size and the 24-bit format of the splash
    // pictures.
    QImage target(picture.size(), QImage::Format_RGB888);
    target.fill(ground);
    PictureBlend(target, picture, width, rows);
    return QPixmap::fromImage(target);
}

// The credits: thanks, an advert, an offer and custom work, with gaps between.
QStringList Credits()
{
    QStringList lines;
    // Both ends count: an id inserted between first and last in the catalogue becomes a credit
    // line too.
    const auto texts = [&lines](int first, int last) {
        for (int id = first; id <= last; ++id)
            lines.append(GetText(id));
    };
    // Blank lines are entries of their own: the three gaps below add 9 + 9 + 5 = 23 of them per
    // run of the credits.
    const auto gap = [&lines](int count) {
        for (int i = 0; i < count; ++i)
            lines.append(QString());
    };
    texts(Txt::ThankUsingVeltrano, Txt::CreditsMaker);
    gap(9);
    texts(Txt::CreditsAlsoFromMaker, Txt::CreditsTill);
    gap(9);
    texts(Txt::VeltranoFreeSoftware, Txt::Version3Later);
    gap(5);
    texts(Txt::EveryChangeStoredMoment, Txt::ClosingVeltranoLosesNothing);
    return lines;
}

} // namespace

// Members are initialised in the order the class declares them, so GroupBox1 and GroupBox3 must
// stay declared before the labels that take them as parent.
Taboutbox::Taboutbox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Image1(new QLabel(this))
    , Image2(NamedLabel(this, "Image2"))
    , MovieScroll1(new TMovieScroll(this))
    , GroupBox1(new QGroupBox(this))
    , lProg(new QLabel(GroupBox1))
    , Label1(new QLabel(GroupBox1))
    , Label2(new QLabel(GroupBox1))
    , Label4(NamedLabel(GroupBox1, "Label4"))
    , GroupBox3(new QGroupBox(this))
    , Label35(new QLabel(GroupBox3))
    , Button1(new QPushButton(this))
{
    setObjectName(QStringLiteral("aboutbox"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Veltrano"));
    MovieScroll1->setObjectName(QStringLiteral("MovieScroll1"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    lProg->setObjectName(QStringLiteral("lProg"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    Label35->setObjectName(QStringLiteral("Label35"));
    Button1->setObjectName(QStringLiteral("Button1"));

    MovieScroll1->setFixedSize(310, 209);
    MovieScroll1->SetBackColor(QColor(91, 91, 159));
    QFont credits(QStringLiteral("MS Sans Serif"));
    // A size in pixels, not points, keeps the lines in proportion to the scroller's fixed 310 x
    // 209 pixels.
    credits.setPixelSize(11);
    MovieScroll1->SetDefaultFont(credits);
    MovieScroll1->SetDefaultFontColor(Qt::white);
    MovieScroll1->SetLoop(true);
    MovieScroll1->SetCompleteText(QStringLiteral("The End"));
    MovieScroll1->SetTimerInterval(50);
    MovieScroll1->SetShadow(true);
    MovieScroll1->SetShadowColor(Qt::gray);
    MovieScroll1->SetShadowOffset(2);

    Label4->setWordWrap(true);
    SetTextColor(Label4, NoteColor);
    Image2->setFixedSize(294, 33);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *info = new QVBoxLayout(GroupBox1);
    info->setSpacing(1);
    for (QLabel *label : {lProg, Label1, Label2, Label4})
        info->addWidget(label);

    auto *products = new QGridLayout(GroupBox3);
    products->setVerticalSpacing(1);
    const QIcon productPicture(QStringLiteral(":/resources/pictures/product.svg"));
    // Row i holds one product. Image1 and Image2 are taken, so row 0 gets Image3 beside lProd1.
    // The list index must stay the row number, because the texts are set through it later.
    for (int i = 0; i < MakerProductCount; ++i) {
        QLabel *image = NamedLabel(GroupBox3, "");
        image->setObjectName(QStringLiteral("Image%1").arg(i + 3));
        image->setPixmap(productPicture.pixmap(16, 16));
        auto *product = new QLabel(GroupBox3);
        product->setObjectName(QStringLiteral("lProd%1").arg(i + 1));
        products->addWidget(image, i, 0);
        products->addWidget(product, i, 1);
        ProductImages.append(image);
        lProd.append(product);
    }
    Label35->setWordWrap(true);
    products->addWidget(Label35, MakerProductCount, 0, 1, 2);
    products->setColumnStretch(1, 1);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(5, 0, 10, 8);
    layout->addWidget(Image1, 0, 0, 1, 2, Qt::AlignHCenter);
    layout->addWidget(MovieScroll1, 1, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(GroupBox1, 1, 1);
    layout->addWidget(GroupBox3, 2, 1);
    layout->addWidget(Image2, 3, 0);
    layout->addWidget(Button1, 3, 1);
    layout->setColumnMinimumWidth(1, 373);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Return is the main key and Enter the one on the number pad. Escape accepts as well, where a
    // plain QDialog would reject.
    new TKeyPreview(this, [this](QKeyEvent *key) {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
            return false;
        accept();
        return true;
    });

    // Needs both product lists filled. The texts must be in place before the size is worked out:
    // long words can make the box larger than 703 x 545, but not smaller.
    FormCreate();
    ensurePolished();
    resize(QSize(703, 545).expandedTo(minimumSizeHint()));
}

void Taboutbox::FormCreate()
{
    const QColor ground = palette().color(QPalette::Window);
    Image1->setPixmap(BlendedOnto(ground, TSplashScreen::LogoPicture(QSize(643, 312)), 643, 312));
    const QPixmap band = BlendedOnto(ground, TSplashScreen::SecondPicture(), 370, 31);
    // Keeping the proportions, 370 x 32 fits the 294 x 33 label by its width and becomes 294 x 25;
    // the label's alignment centres it vertically.
    Image2->setPixmap(band.scaled(Image2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    GroupBox1->setTitle(GetText(Txt::ProgramInformation));
    GroupBox3->setTitle(GetText(Txt::OtherProductsOfMaker));
    Label4->setText(GetText(Txt::QuestionsHelpTopicsAnswer));
    Label1->setText(GetText(Txt::MadeByMaker));
    Label2->setText(GetText(Txt::CreditsCopyright));
    Label35->setText(GetText(Txt::VeltranoWorksWithout));
    Button1->setText(GetText(Txt::PressCloseWindow));
    // Both values go in with one arg() call, so a percent sign in the first cannot be taken for a
    // placeholder of the second.
    lProg->setText(QStringLiteral("Veltrano %1   Build: %2")
                       .arg(QLatin1String(ProgramVersion), QLatin1String(BuildNumber)));

    MovieScroll1->setAccessibleName(GetText(Txt::Credits));
    Image2->setAccessibleName(GetText(Txt::MakerName));
    for (int i = 0; i < MakerProductCount; ++i)
        ProductImages.at(i)->setAccessibleName(GetText(Txt::MakerProductTill + i));
    ApplyLanguageTexts();
}

void Taboutbox::FormActivate()
{
    MovieScroll1->SetScrollText(MovieScroll1->ScrollText() + Credits());
    ApplyLanguageTexts();
}

// Holds only the texts that are read again at each activation; the other labels keep the words
// FormCreate gave them.
void Taboutbox::ApplyLanguageTexts()
{
    setWindowTitle(GetText(Txt::About) + QStringLiteral("Veltrano"));
    for (int i = 0; i < lProd.size(); ++i) {
        lProd.at(i)->setText(GetText(Txt::ProductLineTill + i));
        lProd.at(i)->setAccessibleName(lProd.at(i)->text());
    }
}

void Taboutbox::showEvent(QShowEvent *event)
{
    // Subtracting the box's own centre from the screen's gives the top left corner. The available
    // area leaves out task bars and the like.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void Taboutbox::changeEvent(QEvent *event)
{
    // ActivationChange also arrives when the box loses the focus; without the second test the
    // credits would be appended then too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}
