// SPDX-License-Identifier: GPL-3.0-or-later
// Teaching an item from the window: examples picked on the zoomed preview,
// the footprint learned and appended to footprints.txt, found from the next
// find on; a taught item taken out again. Every step can be cancelled, and a
// failure is said and changes nothing.
#include "filebytes.h"
#include "itemmap.h"
#include "messageboxes.h"
#include "shownwindow.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include "finders/footprintfile.h"
#include "finders/footprinttable.h"
#include "teach/teachdialog.h"
#include "texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

namespace {

using A = VekFinderTestAccess;

// Where a find of the item is reported: the middle of its 9 x 9 pixels.
constexpr QPoint anchor(4, 4);

// The taught screenshot shows three of the item, each of which is picked.
ItemMap taughtMap()
{
    return makeItemMap(QSize(480, 320), 11, 3, 4, 3);
}

// What an earlier session left in footprints.txt: it must stay byte for byte.
const QByteArray earlierEntry =
    "# my own\n"
    "item Old Lamp\n"
    "hits 1\n"
    "mark #00ff00 dot\n"
    "sample 0 0 250 256 -1 5 -1 5";  // no newline at the end

QByteArray fileText()
{
    QFile f(Texts::footprintFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

bool writeFile(const QByteArray &text)
{
    QFile f(Texts::footprintFile);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// results.dat's "Possible NAME found at X Y" places for one name.
std::vector<QPoint> reported(const QString &name)
{
    QFile f(QStringLiteral("results.dat"));
    std::vector<QPoint> at;
    if (!f.open(QIODevice::ReadOnly))
        return at;
    const QRegularExpression line(QStringLiteral("^Possible (.+) found at (\\d+) (\\d+)$"));
    for (const QByteArray &text : textFileLines(f.readAll()))
        if (const auto m = line.match(QString::fromUtf8(text)); m.hasMatch() && m.captured(1) == name)
            at.push_back({m.captured(2).toInt(), m.captured(3).toInt()});
    std::sort(at.begin(), at.end(),
              [](QPoint a, QPoint b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
    return at;
}

std::vector<QPoint> placesOf(const std::vector<QPoint> &corners)
{
    std::vector<QPoint> at;
    for (QPoint c : corners)
        at.push_back(c + anchor);
    std::sort(at.begin(), at.end(),
              [](QPoint a, QPoint b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
    return at;
}

template<typename Dialog>
Dialog *openDialog()
{
    Dialog *d = nullptr;
    const bool open =
        QTest::qWaitFor([&] { return (d = qobject_cast<Dialog *>(QApplication::activeModalWidget())) != nullptr; });
    return open ? d : nullptr;
}

}  // namespace

class TestTeach : public QObject
{
    Q_OBJECT

    std::optional<WorkingFolder> folder;
    std::unique_ptr<TestWindow> window;

    // The full window in window, shown, placed and active; empty, or why not.
    QString openFullWindow(const QImage &screen)
    {
        window = std::make_unique<TestWindow>();
        VekFinder &w = window->w;
        A::setCompactMode(w, false);
        w.resize(900, 640);
        QString notShown = shownwindow::waitPlaced(w);
        // The keys go to the active window: on a desktop the window manager
        // makes it so a moment after it shows.
        if (notShown.isEmpty() && !QTest::qWaitForWindowActive(&w, shownwindow::timeoutMillis))
            notShown = QStringLiteral("the window was shown but never became active");
        A::setScreen(w, screen);
        return notShown;
    }

    // A click on picture pixel p, zoomed in around it as a player would.
    static void pickOnPreview(VekFinder &w, QPoint p)
    {
        PreviewView *preview = A::ui(w)->screenlabel;
        preview->centreOn(QPointF(p), 8);
        QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier,
                          preview->toView(QPointF(p) + QPointF(0.5, 0.5)).toPoint());
    }

    // Teach Item, the examples picked, Learn: the naming dialog once learned.
    static void pickAndLearn(VekFinder &w, const std::vector<QPoint> &points)
    {
        A::ui(w)->teachButton->click();
        for (QPoint p : points)
            pickOnPreview(w, p);
        A::ui(w)->learnButton->click();
    }

    static bool idle(VekFinder &w)
    {
        return !A::teacher(w).isTeaching() && !A::ui(w)->screenlabel->isPicking() && A::ui(w)->teachButton->isVisible()
               && !A::ui(w)->learnButton->isVisible() && QApplication::activeModalWidget() == nullptr;
    }

private slots:
    void init() { QVERIFY(folder.emplace().isValid()); }
    void cleanup()
    {
        window.reset();
        folder.reset();
    }

    // Three examples picked (one a pixel off its place), named: the entry is
    // appended after what the file held, and the next find reports the item
    // on the taught screenshot and on another one, every instance and only them.
    void teachAndFind()
    {
        QVERIFY(writeFile(earlierEntry));
        const ItemMap map = taughtMap();
        VERIFY_SHOWN(openFullWindow(map.image));
        VekFinder &w = window->w;
        QCOMPARE(A::ui(w)->pixel_label->text().section('\n', 0, 0), QStringLiteral("using footprints of 10 items"));

        A::ui(w)->teachButton->click();
        QVERIFY(A::ui(w)->screenlabel->isPicking());
        QVERIFY(!A::ui(w)->learnButton->isEnabled());
        const std::vector<QPoint> points{map.items[0] + anchor, map.items[1] + anchor + QPoint(1, -1),
                                         map.items[2] + anchor};
        for (QPoint p : points)
            pickOnPreview(w, p);
        QCOMPARE(A::ui(w)->screenlabel->pickedPoints(), points);
        QVERIFY(A::ui(w)->screenlabel->findChild<QLabel *>("teachlabel")->text().startsWith("3 examples picked"));
        // Backspace takes the last pick back; picked again it is the same.
        QTest::keyClick(&w, Qt::Key_Backspace);
        QCOMPARE(A::ui(w)->screenlabel->pickedPoints().size(), size_t(2));
        pickOnPreview(w, points[2]);
        A::ui(w)->learnButton->click();

        auto *ask = openDialog<TeachDialog>();
        QVERIFY(ask);
        auto *name = ask->findChild<QLineEdit *>("itemname");
        QPushButton *add = ask->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(!add->isEnabled());  // no name yet
        for (const char *taken : {"Scarecrow", "Old Lamp"}) {
            name->setText(QString::fromLatin1(taken));
            QVERIFY2(!add->isEnabled(), taken);
            QVERIFY(ask->findChild<QLabel *>("nameproblem")->text().contains(QLatin1String(taken)));
        }
        name->setText(QStringLiteral("  Glitter   Egg "));
        ask->findChild<QComboBox *>("markstyle")->setCurrentIndex(1);
        QVERIFY(add->isEnabled());
        add->click();
        QTRY_VERIFY(idle(w));

        const QByteArray text = fileText();
        QVERIFY2(text.startsWith(earlierEntry + "\n\n# taught in the window on "), text.constData());
        const FootprintFileResult read = readFootprintFile(text);
        QVERIFY(read.errors.empty());
        QCOMPARE(read.footprints.size(), size_t(2));
        QCOMPARE(read.footprints[1].name, std::string("Glitter Egg"));
        QCOMPARE(read.footprints[1].markColor, QColor(Qt::red));
        QCOMPARE(read.footprints[1].penStyle, int(Qt::DashLine));
        QCOMPARE(A::ui(w)->pixel_label->text().section('\n', 0, 0), QStringLiteral("using footprints of 11 items"));
        QVERIFY(A::ui(w)->screenlabel->findChild<QLabel *>("teachlabel")->text().startsWith("Glitter Egg was added"));

        A::find(w);
        QCOMPARE(reported("Glitter Egg"), placesOf(map.items));
        const ItemMap other = makeItemMap(QSize(640, 400), 12, 7, 6, 5);
        A::setScreen(w, other.image);
        A::find(w);
        QCOMPARE(reported("Glitter Egg"), placesOf(other.items));
    }

    // Cancel, Escape or a new screenshot ends teaching at any step, and
    // nothing is written.
    void cancelEveryStep_data()
    {
        QTest::addColumn<int>("picks");
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape before a pick") << 0 << "escape";
        QTest::newRow("Cancel after picks") << 3 << "cancel";
        QTest::newRow("Escape after picks") << 2 << "escape";
        QTest::newRow("a new screenshot") << 2 << "screenshot";
        QTest::newRow("the compact window") << 2 << "compact";
        QTest::newRow("the naming dialog's Cancel") << 3 << "dialog";
    }
    void cancelEveryStep()
    {
        QFETCH(int, picks);
        QFETCH(QString, how);
        const ItemMap map = taughtMap();
        VERIFY_SHOWN(openFullWindow(map.image));
        VekFinder &w = window->w;
        A::ui(w)->teachButton->click();
        for (int i = 0; i < picks; ++i)
            pickOnPreview(w, map.items[size_t(i)] + anchor);
        if (how == "escape") {
            QTest::keyClick(&w, Qt::Key_Escape);
        } else if (how == "cancel") {
            A::ui(w)->teachcancelButton->click();
        } else if (how == "screenshot") {
            A::setScreen(w, map.image);
        } else if (how == "compact") {
            A::setCompactMode(w, true);
            A::setCompactMode(w, false);
        } else {
            A::ui(w)->learnButton->click();
            auto *ask = openDialog<TeachDialog>();
            QVERIFY(ask);
            ask->findChild<QLineEdit *>("itemname")->setText(QStringLiteral("Glitter Egg"));
            ask->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        }
        QTRY_VERIFY(idle(w));
        QVERIFY(A::ui(w)->screenlabel->pickedPoints().empty());
        QVERIFY(!QFile::exists(Texts::footprintFile));
        QCOMPARE(A::footprintCount(w), 12);
    }

    // A failure says why, keeps the picks for another try, and changes nothing.
    void failuresChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("not the same item") << "lookalike"
                                           << "The item could not be learned.";
        QTest::newRow("file cannot be read") << "directory"
                                             << "footprints.txt was not changed:";
#ifdef Q_OS_UNIX
        // A link to nowhere; Windows's QFile::link makes a shortcut file instead.
        QTest::newRow("file cannot be written") << "dangling"
                                                << "footprints.txt was not changed:";
#endif
        QTest::newRow("name added meanwhile") << "meanwhile"
                                              << "there is already an item named 'Glitter Egg'";
        // The new entry would stand past the items the reader takes.
        QTest::newRow("file full of items") << "full"
                                            << "footprints.txt was not changed: more than 256 items";
        QTest::newRow("file at its size") << "large"
                                          << "footprints.txt was not changed: it is full";
        // Beyond what the search reads: the search's own message for it.
        QTest::newRow("file beyond its size")
            << "larger"
            << "footprints.txt was not changed: line 16385: the file is larger than 1 MiB, the most that is read";
    }
    void failuresChangeNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        const ItemMap map = taughtMap();
        VERIFY_SHOWN(openFullWindow(map.image));
        VekFinder &w = window->w;
        std::vector<QPoint> points = placesOf(map.items);
        if (fault == "lookalike")
            points[1] = map.builtins[0];
        if (fault == "directory")
            QVERIFY(QDir().mkdir(Texts::footprintFile));
        if (fault == "dangling")
            QVERIFY(QFile::link(QStringLiteral("no-such-folder/footprints.txt"), Texts::footprintFile));
        if (fault == "full") {
            QByteArray items;
            for (int i = 0; i < footprintMaxEntries; ++i)
                items +=
                    "item Kept " + QByteArray::number(i) + "\nhits 1\nmark #ffffff solid\nsample 0 0 9 11 9 11 9 11\n";
            QVERIFY(writeFile(items));
        }
        if (fault == "large" || fault == "larger")
            QVERIFY(writeFile(QByteArray(footprintMaxFileBytes / 64, 'x').replace('x', QByteArray(63, '#') + '\n')
                              + (fault == "larger" ? "# one line more\n" : "")));
        const QByteArray before = fileText();
        MessageCatcher messages;
        pickAndLearn(w, points);
        if (fault != "lookalike") {
            auto *ask = openDialog<TeachDialog>();
            QVERIFY(ask);
            ask->findChild<QLineEdit *>("itemname")->setText(QStringLiteral("Glitter Egg"));
            if (fault == "meanwhile")  // another window or an editor
                QVERIFY(writeFile("item Glitter Egg\nhits 1\nmark #ffffff solid\nsample 0 0 -1 256 -1 256 -1 256\n"));
            ask->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        }
        QTRY_COMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts[0].contains(said), qPrintable(messages.texts[0]));
        if (fault != "meanwhile")
            QCOMPARE(fileText(), before);
        else
            QCOMPARE(readFootprintFile(fileText()).footprints.size(), size_t(1));
        // Still teaching, with the picks, ready for another try or Cancel.
        QVERIFY(A::teacher(w).isTeaching());
        QCOMPARE(A::ui(w)->screenlabel->pickedPoints(), points);
        QVERIFY(A::ui(w)->learnButton->isEnabled());
        // On a desktop the window is active again once the message has
        // gone, and Escape reaches it; offscreen nothing activates it.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QTRY_VERIFY(w.isActiveWindow());
            QTest::keyClick(&w, Qt::Key_Escape);
        } else {
            A::ui(w)->teachcancelButton->click();
        }
        QTRY_VERIFY(idle(w));
    }

    // Remove Item takes one entry and the comments right above it out of the
    // file; every other byte stays. Cancelled, it changes nothing.
    void removeItem()
    {
        const QByteArray head = "# my items\n\n";
        const QByteArray lamp = "item Old Lamp\nhits 1\nmark #00ff00 dot\nsample 0 0 250 256 -1 5 -1 5\n\n";
        const QByteArray egg =
            "# from the egg hunt\nitem Egg\nhits 1\nmark #ff00ff solid\nsample 0 0 -1 5 250 256 -1 5\n";
        QVERIFY(writeFile(head + lamp + egg));
        VERIFY_SHOWN(openFullWindow(taughtMap().image));
        VekFinder &w = window->w;
        QCOMPARE(A::footprintCount(w), 14);
        MessageCatcher messages;

        for (bool remove : {false, true}) {
            A::ui(w)->removeButton->click();
            auto *ask = openDialog<QInputDialog>();
            QVERIFY(ask);
            QCOMPARE(ask->comboBoxItems(), QStringList({"Old Lamp", "Egg"}));
            ask->setTextValue(QStringLiteral("Egg"));
            remove ? ask->accept() : ask->reject();
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QCOMPARE(fileText(), remove ? head + lamp : head + lamp + egg);
        }
        QCOMPARE(A::footprintCount(w), 13);
        QVERIFY(messages.texts.isEmpty());

        // With nothing taught, it says so.
        QVERIFY(QFile::remove(Texts::footprintFile));
        A::ui(w)->removeButton->click();
        QTRY_COMPARE(messages.texts, QStringList{Texts::nothingToRemove()});

        // A file that cannot be read is said to be so, not to hold nothing.
        QVERIFY(QDir().mkdir(Texts::footprintFile));
        A::ui(w)->removeButton->click();
        QTRY_COMPARE(messages.texts.size(), 2);
        QVERIFY2(messages.texts[1].startsWith("footprints.txt could not be read"), qPrintable(messages.texts[1]));

        // A file larger than the search reads is left as it is, with the
        // search's own message, and no list to pick from.
        QVERIFY(QDir().rmdir(Texts::footprintFile));
        const QByteArray large =
            egg + QByteArray(footprintMaxFileBytes / 64, 'x').replace('x', QByteArray(63, '#') + '\n');
        QVERIFY(writeFile(large));
        A::ui(w)->removeButton->click();
        QTRY_COMPARE(messages.texts.size(), 3);
        const std::vector<FootprintFileError> searched =
            loadFootprintTable(Texts::footprintFile, MissingFootprintFile::NoEntries).errors;
        QCOMPARE(searched.back().fault, FootprintFault::TooLarge);
        QCOMPARE(messages.texts[2], Texts::notWritten(footprintFaultText(searched.back())));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(fileText(), large);
    }
};

QTEST_MAIN(TestTeach)
#include "tst_teach.moc"
