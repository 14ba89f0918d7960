// SPDX-License-Identifier: GPL-3.0-or-later
// The full window as a player sees it: every text shown whole and no two
// widgets on top of each other, in both variants, on both tabs, with a short
// and a six-digit count, with the preview empty and full, in the platform's
// font and in that font two points larger. The scale comes from
// QT_SCALE_FACTOR, the language from LANGUAGE, set per run by CTest, since
// they are fixed at start.
#include "l10n/translations.h"
#include "shownwindow.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QtMath>
#include <QtTest>

#include <initializer_list>

using A = VekFinderTestAccess;

namespace {

// The size the text takes in the font the widget draws it with.
QSizeF textSize(const QWidget *w, const QString &text)
{
    return QFontMetricsF(w->font()).size(0, text);
}

// The rectangle, in the widget's own coordinates, where its text is drawn.
QRect buttonTextRect(const QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const bool box = qobject_cast<const QCheckBox *>(b);
    if (!box) {
        if (auto *p = qobject_cast<const QPushButton *>(b); p && p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
    }
    return b->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &opt, b);
}

QRect tabTextRect(const QTabBar *bar, int i)
{
    QStyleOptionTab opt;
    opt.initFrom(bar);
    opt.rect = bar->tabRect(i);
    opt.text = bar->tabText(i);
    opt.shape = bar->shape();
    return bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
}

QString fits(const QString &what, const QSizeF &text, const QRect &room)
{
    if (qCeil(text.width()) <= room.width() && qCeil(text.height()) <= room.height())
        return {};
    return QStringLiteral("%1: the text needs %2 x %3, it gets %4 x %5")
        .arg(what)
        .arg(text.width())
        .arg(text.height())
        .arg(room.width())
        .arg(room.height());
}

// A widget cut by the edge of its page or window shows only part of its text.
QString whole(const QWidget *w, const QString &what)
{
    const QRect mine(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect theirs(p->mapTo(w->window(), QPoint(0, 0)), p->size());
        if (!theirs.contains(mine))
            return QStringLiteral("%1 reaches outside %2").arg(what, p->objectName());
    }
    return {};
}

// Every text the window shows, with what is wrong with it (nothing when it is whole).
QStringList cutTexts(const VekFinder &w)
{
    QStringList faults;
    const auto note = [&faults](const QString &fault) {
        if (!fault.isEmpty())
            faults << fault;
    };
    for (const QWidget *child : w.findChildren<QWidget *>()) {
        if (!child->isVisibleTo(&w))
            continue;
        const QString name = child->objectName();
        if (auto *b = qobject_cast<const QAbstractButton *>(child)) {
            note(fits(name, textSize(b, b->text()), buttonTextRect(b)));
            note(whole(b, name));
        } else if (auto *l = qobject_cast<const QLabel *>(child); l && !l->text().isEmpty()) {
            note(fits(name, textSize(l, l->text()), l->contentsRect()));
            note(whole(l, name));
        } else if (auto *bar = qobject_cast<const QTabBar *>(child)) {
            note(whole(bar, QStringLiteral("the tab bar")));
            for (int i = 0; i < bar->count(); ++i) {
                const QString tab = QStringLiteral("tab \"%1\"").arg(bar->tabText(i));
                note(fits(tab, textSize(bar, bar->tabText(i)), tabTextRect(bar, i)));
                if (!bar->rect().contains(bar->tabRect(i)))
                    faults << tab + QStringLiteral(" reaches outside the tab bar");
            }
        }
    }
    return faults;
}

// Pairs of visible widgets of one parent that cover each other.
QStringList overlaps(const VekFinder &w, const QWidget *parent)
{
    QList<const QWidget *> shown;
    for (const QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&w))
            shown << child;
    QStringList faults;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRect a = shown[i]->geometry(), b = shown[j]->geometry();
            if (a.intersects(b))
                faults << QStringLiteral("%1 and %2 overlap by %3 x %4")
                              .arg(shown[i]->objectName(), shown[j]->objectName())
                              .arg((a & b).width())
                              .arg((a & b).height());
        }
    return faults;
}

}  // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private:
    WorkingFolder folder;
    QFont platformFont;

    // Lets the layouts and the preview settle, as the event loop would before
    // painting, once the window manager has answered the last resize; empty,
    // or why the window does not stand.
    [[nodiscard]] static QString settle(VekFinder &w)
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const QString notPlaced = shownwindow::waitPlaced(w);
        shownwindow::settleLayouts(w);
        return notPlaced;
    }

    void table()
    {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("fontGrowth");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("preview");
        for (bool debug : {false, true})
            for (int tab : {0, 1})
                for (int fontGrowth : {0, 2})
                    for (const char *count : {"0", "999999"})
                        for (bool preview : {false, true})
                            QTest::addRow("%s tab%d font+%d count%s %s", debug ? "-d" : "plain", tab, fontGrowth, count,
                                          preview ? "full" : "empty")
                                << debug << tab << fontGrowth << QString::fromLatin1(count) << preview;
    }

    // The full window after Take Screen and a find, at its default size, in
    // w; empty, or why it does not show.
    [[nodiscard]] QString fullWindow(std::unique_ptr<VekFinder> &w)
    {
        QFETCH(bool, debug);
        QFETCH(int, tab);
        QFETCH(int, fontGrowth);
        QFETCH(QString, count);
        QFETCH(bool, preview);
        QFont font = platformFont;
        font.setPointSizeF(platformFont.pointSizeF() + fontGrowth);
        QApplication::setFont(font);

        w = newWindow(debug ? QList<QByteArray>{"-d"} : QList<QByteArray>{});
        if (const QString notShown = shownwindow::showAndPlace(*w); !notShown.isEmpty())
            return notShown;
        QPixmap screen(1920, 1080);
        screen.fill(QColor(60, 130, 45));
        if (preview)
            A::screenPixmap(*w) = screen;
        A::setCompactMode(*w, false);
        Ui::VekFinder *ui = A::ui(*w);
        ui->methodtab->setCurrentIndex(tab);
        ui->countlabel->setText(count);
        if (debug)
            ui->timelabel->setText(count);
        return settle(*w);
    }

    static void check(VekFinder &w)
    {
        Ui::VekFinder *ui = A::ui(w);
        QStringList faults = cutTexts(w);
        // A button wider than the form makes it holds its text and no more.
        const std::pair<QPushButton *, int> formWidths[] = {
            {ui->takeButton, 75}, {ui->findButton, 75}, {ui->resizeButton, 25}};
        for (const auto &[b, formWidth] : formWidths)
            if (b->width() != formWidth && buttonTextRect(b).width() != qCeil(textSize(b, b->text()).width()))
                faults
                    << QStringLiteral("%1 is %2 wide, more than its text needs").arg(b->objectName()).arg(b->width());
        faults << overlaps(w, ui->centralWidget) << overlaps(w, ui->methodtab->currentWidget());
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("at %1 x %2:\n  ").arg(w.width()).arg(w.height())
                                              + faults.join(QStringLiteral("\n  "))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // A run for a language names it, so none quietly tests English.
        QCOMPARE(loadTranslations(QStringLiteral(VEK_TRANSLATIONS_DIR)), qEnvironmentVariable("VEK_EXPECT_LANGUAGE"));
        // The Building-Site-Finder tab asks for a background first; with one
        // in place it opens without a message box.
        QImage background(8, 8, QImage::Format_RGB32);
        background.fill(Qt::darkGreen);
        QVERIFY(background.save(QStringLiteral("background.png")));
        platformFont = QApplication::font();
        // Set where the run stands for a desktop's look: without its theme
        // or font the run would test the plain look once more.
        const QString expected = qEnvironmentVariable("VEK_EXPECT_FONT");
        if (!expected.isEmpty())
            QCOMPARE(QStringLiteral("%1 %2").arg(QFontInfo(platformFont).family()).arg(platformFont.pointSizeF()),
                     expected);
    }

    void init() { QFile::remove(QStringLiteral("config.cfg")); }  // each window starts as a new user's
    void cleanup() { QApplication::setFont(platformFont); }

    void atTheDefaultSize_data() { table(); }
    void atTheDefaultSize()
    {
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(fullWindow(w));
        check(*w);
    }

    // The window as it starts and as it is during each Take Screen: the form's
    // size where "Take Screen" fits its button, wider by no more than the text
    // needs where it does not.
    void compactWindow_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<int>("fontGrowth");
        for (bool debug : {false, true})
            for (int fontGrowth : {0, 2})
                QTest::addRow("%s font+%d", debug ? "-d" : "plain", fontGrowth) << debug << fontGrowth;
    }

    void compactWindow()
    {
        QFETCH(bool, debug);
        QFETCH(int, fontGrowth);
        QFont font = platformFont;
        font.setPointSizeF(platformFont.pointSizeF() + fontGrowth);
        QApplication::setFont(font);
        auto w = newWindow(debug ? QList<QByteArray>{"-d"} : QList<QByteArray>{});
        VERIFY_SHOWN(shownwindow::showAndPlace(*w));
        VERIFY_SHOWN(settle(*w));
        QVERIFY(A::compactMode(*w));
        QPushButton *take = A::ui(*w)->takeButton;
        // Fitted to a window of the form's size first, as a player would see
        // the button without the fit.
        const QSize form = VekFinder::compactSize;
        const int formButton = 75;
        take->setFixedWidth(formButton);
        const bool fitsTheForm = qCeil(textSize(take, take->text()).width()) <= buttonTextRect(take).width();

        A::setCompactMode(*w, true);
        VERIFY_SHOWN(settle(*w));

        QTRY_COMPARE(w->size(), w->compactWindowSize());
        QVERIFY(take->isVisible());
        // The text's line, with its room for accents and descenders, may be
        // taller than the button: its letters are what must show.
        const QRect room = buttonTextRect(take);
        const QSizeF text = textSize(take, take->text());
        const QRectF letters = QFontMetricsF(take->font()).tightBoundingRect(take->text());
        QVERIFY2(qCeil(text.width()) <= room.width() && qCeil(letters.height()) <= room.height(),
                 qPrintable(fits(QStringLiteral("takeButton"), QSizeF(text.width(), letters.height()), room)));
        QCOMPARE(whole(take, QStringLiteral("takeButton")), QString());
        QCOMPARE(w->height(), form.height());
        if (fitsTheForm) {
            QCOMPARE(w->width(), form.width());
            QCOMPARE(take->width(), formButton);
        } else {
            // Wider by what the button needs, and the button by what its text needs.
            QCOMPARE(room.width(), qCeil(text.width()));
            QVERIFY2(w->width() <= form.width() + take->width() - formButton,
                     qPrintable(QStringLiteral("%1 wide for a button of %2").arg(w->width()).arg(take->width())));
        }
    }

    // The smallest window the user can drag the border to.
    void atTheMinimumSize_data() { table(); }
    void atTheMinimumSize()
    {
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(fullWindow(w));
        w->resize(w->minimumSize());
        VERIFY_SHOWN(settle(*w));
        QTRY_COMPARE(w->size(), w->minimumSize());
        check(*w);
        // The minimum gives the top row with six digits what it needs, and no more.
        QFETCH(QString, count);
        QLayout *top = A::ui(*w)->horizontalLayout_2;
        if (count.size() == 6)
            QCOMPARE(top->geometry().width(), top->minimumSize().width());
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
