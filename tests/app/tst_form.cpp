// SPDX-License-Identifier: GPL-3.0-or-later
// The form as the window builds it: tree, names, texts, sizes and policies,
// in the run's language: the texts are the translations of the English ones.
#include "l10n/translations.h"
#include "texts.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLayout>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>
#include <QtTest>

// Builds one real window and compares its widget tree, texts, sizes, policies and slots with
// values written out here. The window is made once in initTestCase and shared by the tests, which
// only read it, so they don't depend on each other's order. Texts, accessible names and sizes are
// table tests: the _data function lists rows by object name, and the function it is named after
// looks that widget up in the window and checks it. The other tests reach the widgets through the
// form's own pointers. Expected texts are translated at the moment of the check, so the same
// tables serve a run in another language.
class TestForm : public QObject
{
    Q_OBJECT

private:
    // Declared before the window, so it outlives it: members are destroyed in reverse order, and
    // cleanupTestCase drops the window earlier still.
    WorkingFolder folder;
    std::unique_ptr<VekFinder> window;
    // Borrowed from the window, not owned. It is null until initTestCase sets it and must not be
    // used once cleanupTestCase has dropped the window.
    Ui::VekFinder *ui = nullptr;

    // Names the items in layout order. A nested layout gives its own name and is not descended
    // into, so each one needs a comparison of its own: verticalLayout gives just "previewLayout",
    // and previewLayout then gives "screenlabel" and "findlist". Spacers have no object name, so
    // they all read "spacer": their place is checked this way, but not which one it is.
    static QStringList itemNames(QLayout *layout)
    {
        QStringList names;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->widget())
                names << item->widget()->objectName();
            else if (item->layout())
                names << item->layout()->objectName();
            else if (item->spacerItem())
                names << QStringLiteral("spacer");
        }
        return names;
    }

private slots:
    // When a check fails here, Qt Test runs none of the test functions, so they can use window and
    // ui without testing them for null.
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // A run for a language names it, so none quietly tests English.
        QCOMPARE(loadTranslations(QStringLiteral(VEK_TRANSLATIONS_DIR)), qEnvironmentVariable("VEK_EXPECT_LANGUAGE"));
        // Built only after the translations are loaded: a text set on a widget is a plain string
        // and doesn't change by itself when a translator is installed later.
        window = newWindow();
        ui = VekFinderTestAccess::ui(*window);
    }

    // Qt allows no widget to outlive the application object, which still exists at this point.
    void cleanupTestCase() { window.reset(); }

    // The title is compared with the constant as it stands, with no translation looked up here,
    // unlike the texts of the widgets. The object name is checked beside it because a change of
    // title must leave it alone.
    void titleReplacesFormTitle()
    {
        QCOMPARE(window->windowTitle(), Texts::windowTitle);
        QCOMPARE(window->objectName(), QStringLiteral("VekFinder"));
    }

    void tree()
    {
        QCOMPARE(window->centralWidget(), ui->centralWidget);
        QCOMPARE(window->menuBar(), ui->menuBar);
        QCOMPARE(window->statusBar(), ui->statusBar);
        // The menu bar is there, but empty.
        QCOMPARE(ui->menuBar->actions().size(), 0);
        QCOMPARE(ui->centralWidget->layout(), ui->gridLayout);

        QCOMPARE(itemNames(ui->horizontalLayout_2),
                 QStringList({"takeButton", "findButton", "resizeButton", "spacer", "fixlabel", "countlabel", "spacer",
                              "verticalLayout_2", "spacer", "ontopcheckbox", "overlaycheckbox"}));
        QCOMPARE(itemNames(ui->verticalLayout_2), QStringList({"methodtab"}));
        QCOMPARE(itemNames(ui->horizontalLayout_6), QStringList({"pixel_label", "debugsaveButton", "debugloadButton"}));
        QCOMPARE(itemNames(ui->horizontalLayout), QStringList({"showbgButton", "savebgButton"}));
        QCOMPARE(itemNames(ui->horizontalLayout_3),
                 QStringList({"listcheckbox", "teachButton", "removeButton", "keyButton", "learnButton",
                              "teachcancelButton", "spacer", "notelabel", "spacer", "timelabel", "fixlabel2"}));
        // The preview shares its row with the list of finds.
        QCOMPARE(itemNames(ui->verticalLayout), QStringList({"previewLayout"}));
        QCOMPARE(itemNames(ui->previewLayout), QStringList({"screenlabel", "findlist"}));

        // Grid cells: row, column, row span, column span.
        struct Cell {
            QLayoutItem *item;
            int row, column, rowSpan, columnSpan;
        };
        // The spacer takes column 1 beside the top row, while the two rows below span three
        // columns and so run under both. The count of 4 makes an item added to the grid fail too,
        // even if these four keep their cells.
        const Cell cells[] = {{ui->horizontalLayout_2, 0, 0, 1, 1},
                              {ui->horizontalSpacer_6, 0, 1, 1, 1},
                              {ui->verticalLayout, 1, 0, 1, 3},
                              {ui->horizontalLayout_3, 2, 0, 1, 3}};
        QCOMPARE(ui->gridLayout->count(), 4);
        for (const Cell &c : cells) {
            // An item that is not directly in the grid gives -1. getItemPosition would then leave
            // the four numbers unset, so the index has to be checked before they are read.
            const int index = ui->gridLayout->indexOf(c.item);
            QVERIFY(index >= 0);
            int row, column, rowSpan, columnSpan;
            ui->gridLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            // Compared as lists, so a failure names the first index that differs: 0 is the row, 1
            // the column, 2 the row span and 3 the column span.
            QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}),
                     QList<int>({c.row, c.column, c.rowSpan, c.columnSpan}));
        }

        // Widgets of the top and bottom rows belong to the central widget, page widgets to their pages.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->takeButton, ui->findButton, ui->resizeButton, ui->fixlabel, ui->countlabel, ui->methodtab,
                 ui->ontopcheckbox, ui->overlaycheckbox, ui->notelabel, ui->timelabel, ui->fixlabel2, ui->screenlabel,
                 ui->listcheckbox, ui->findlist, ui->teachButton, ui->removeButton, ui->keyButton, ui->learnButton,
                 ui->teachcancelButton})
            QCOMPARE(w->parentWidget(), ui->centralWidget);
        // A layout is never the parent of a widget. The parent is the widget the layout is
        // installed on, here the tab's page, and that is why these controls are hidden along with
        // their page.
        QCOMPARE(ui->pixel_label->parentWidget(), ui->pix);
        QCOMPARE(ui->debugsaveButton->parentWidget(), ui->pix);
        QCOMPARE(ui->debugloadButton->parentWidget(), ui->pix);
        QCOMPARE(ui->showbgButton->parentWidget(), ui->dif);
        QCOMPARE(ui->savebgButton->parentWidget(), ui->dif);
    }

    // The English text is also the key of the translation, so it must match the form's to the
    // character, line break and ellipsis included. For a key it doesn't know, translate() returns
    // the key itself, which would differ from the window's text in a translated run.
    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("takeButton") << "takeButton"
                                    << "Take Screen";
        QTest::newRow("findButton") << "findButton"
                                    << "Find Objects";
        QTest::newRow("resizeButton") << "resizeButton"
                                      << "<<";
        QTest::newRow("fixlabel") << "fixlabel"
                                  << "Discovered:";
        // A starting value, as is the one of timelabel: the row holds as long as no test here
        // changes the label.
        QTest::newRow("countlabel") << "countlabel"
                                    << "0";
        QTest::newRow("pixel_label") << "pixel_label"
                                     << "using footprints of 9 items\n(halloween & christmas included)";
        QTest::newRow("debugsaveButton") << "debugsaveButton"
                                         << "Save Screen";
        QTest::newRow("debugloadButton") << "debugloadButton"
                                         << "Load Screen";
        QTest::newRow("showbgButton") << "showbgButton"
                                      << "Show BG";
        QTest::newRow("savebgButton") << "savebgButton"
                                      << "Save as BG";
        QTest::newRow("ontopcheckbox") << "ontopcheckbox"
                                       << "onTop";
        QTest::newRow("overlaycheckbox") << "overlaycheckbox"
                                         << "Show on desktop";
        QTest::newRow("listcheckbox") << "listcheckbox"
                                      << "List";
        QTest::newRow("teachButton") << "teachButton"
                                     << "Teach Item";
        QTest::newRow("removeButton") << "removeButton"
                                      << "Remove Item";
        QTest::newRow("keyButton") << "keyButton"
                                   << "Shortcut…";
        QTest::newRow("learnButton") << "learnButton"
                                     << "Learn";
        QTest::newRow("teachcancelButton") << "teachcancelButton"
                                           << "Cancel";
        QTest::newRow("notelabel") << "notelabel"
                                   << "!!Zoom out as far as possible!!";
        QTest::newRow("timelabel") << "timelabel"
                                   << "0";
        QTest::newRow("fixlabel2") << "fixlabel2"
                                   << "ms";
        QTest::newRow("screenlabel") << "screenlabel"
                                     << "";
    }

    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        // The search goes down the whole tree, so widgets on the tab pages are found like those of
        // the central widget.
        QObject *o = window->findChild<QObject *>(name);
        QVERIFY2(o, qPrintable(name));
        // Read as a property, so one line serves push buttons, check boxes and labels, which have
        // no common base class with a text.
        QCOMPARE(o->property("text").toString(), QCoreApplication::translate("VekFinder", qUtf8Printable(text)));
    }

    // What a screen reader calls the controls that came with the zoomable
    // preview and the list of finds.
    void accessibleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("context");  // where the English text is translated
        QTest::addColumn<QString>("spoken");
        QTest::newRow("screenlabel") << "screenlabel"
                                     << "VekFinder"
                                     << "Preview";
        // The only row whose text is translated in the context of another class. Looked up under
        // "VekFinder" it could come back in English.
        QTest::newRow("zoomlabel") << "zoomlabel"
                                   << "PreviewView"
                                   << "Zoom";
        QTest::newRow("findlist") << "findlist"
                                  << "VekFinder"
                                  << "Finds";
        // Without an accessible name of its own, a check box is announced by its text, so the word
        // is the same as in texts_data.
        QTest::newRow("listcheckbox") << "listcheckbox"
                                      << "VekFinder"
                                      << "List";
    }
    void accessibleNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, context);
        QFETCH(QString, spoken);
        QWidget *w = window->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // Qt owns the interface and keeps it in its cache, so it is not deleted here. It is null
        // for an object Qt has no interface for.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name),
                 QCoreApplication::translate(qUtf8Printable(context), qUtf8Printable(spoken)));
    }

    void tabs()
    {
        QCOMPARE(ui->methodtab->count(), 2);
        // The order of the pages matters beyond their looks: on_methodtab_currentChanged is given
        // the index, not the page.
        QCOMPARE(ui->methodtab->widget(0), ui->pix);
        QCOMPARE(ui->methodtab->widget(1), ui->dif);
        QCOMPARE(ui->methodtab->tabText(0), QCoreApplication::translate("VekFinder", "Pixel-Finder"));
        QCOMPARE(ui->methodtab->tabText(1), QCoreApplication::translate("VekFinder", "Building-Site-Finder"));
        QCOMPARE(ui->methodtab->currentIndex(), 0);
        QCOMPARE(ui->methodtab->tabPosition(), QTabWidget::South);
        QVERIFY(!ui->methodtab->usesScrollButtons());
        QVERIFY(ui->methodtab->autoFillBackground());
        QCOMPARE(ui->methodtab->layoutDirection(), Qt::LeftToRight);
        // pointSize() is -1 for a font set in pixels, so this also requires a size given in
        // points.
        QCOMPARE(ui->methodtab->font().pointSize(), 8);
        QCOMPARE(ui->showbgButton->font().pointSize(), 8);  // inherited by the pages
        QVERIFY(!ui->ontopcheckbox->isChecked());
        QVERIFY(!ui->overlaycheckbox->isChecked());
    }

    void sizesAndPolicies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        // The limits a QWidget has when none are set, so a row with both says that the widget is
        // left free. Equal widths in both columns fix the width: takeButton is 75 wide at any
        // height, while showbgButton, from 0 to 75, may be narrower.
        const QSize none(0, 0), unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QTest::newRow("takeButton") << "takeButton" << QSize(75, 0) << QSize(75, QWIDGETSIZE_MAX);
        QTest::newRow("findButton") << "findButton" << QSize(75, 0) << QSize(75, QWIDGETSIZE_MAX);
        QTest::newRow("resizeButton") << "resizeButton" << QSize(25, 0) << QSize(25, QWIDGETSIZE_MAX);
        QTest::newRow("methodtab") << "methodtab" << QSize(196, 60) << QSize(196, 60);
        QTest::newRow("pixel_label") << "pixel_label" << none << QSize(196, 30);
        QTest::newRow("showbgButton") << "showbgButton" << none << QSize(75, QWIDGETSIZE_MAX);
        QTest::newRow("savebgButton") << "savebgButton" << none << QSize(75, QWIDGETSIZE_MAX);
        QTest::newRow("screenlabel") << "screenlabel" << none << unlimited;
        QTest::newRow("notelabel") << "notelabel" << none << unlimited;
    }

    void sizesAndPolicies()
    {
        QFETCH(QString, name);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        QWidget *w = window->findChild<QWidget *>(name);
        QVERIFY(w);
        // The compact window shows "Take Screen" whole: in a desktop's font
        // wider than the form's it stays of fixed width, just as wide as its
        // text needs.
        auto *take = qobject_cast<QPushButton *>(w);
        // Only the takeButton row can get in here, and only when its minimum is not the 75 of the
        // table. For a widget that is no push button the cast gives null, which doesn't equal the
        // button.
        if (take == ui->takeButton && w->minimumWidth() != minimum.width()) {
            QStyleOptionButton opt;
            opt.initFrom(take);
            opt.text = take->text();
            // The part of the button left for its text once the style has taken its frame and
            // margins, at the button's present size.
            const QRect text = take->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, take);
            // The width may differ from the table only upwards: a button narrower than 75 fails.
            QVERIFY2(w->minimumWidth() > minimum.width(), qPrintable(QString::number(w->minimumWidth())));
            // An exact match, with no slack allowed. The advance is fractional and is rounded up,
            // so a text of 90.3 needs 91 pixels.
            QCOMPARE(text.width(), qCeil(QFontMetricsF(take->font()).horizontalAdvance(take->text())));
            // Minimum and maximum get the same width, so the comparisons below still require a
            // fixed one. The heights stay those of the row: at a width of 100 they expect (100, 0)
            // and (100, QWIDGETSIZE_MAX).
            minimum.setWidth(w->minimumWidth());
            maximum.setWidth(w->minimumWidth());
        }
        QCOMPARE(w->minimumSize(), minimum);
        QCOMPARE(w->maximumSize(), maximum);
    }

    void onlyThePreviewExpands()
    {
        // This finds children at every depth, so the widgets Qt itself creates inside the tab
        // widget must pass as well.
        const auto widgets = ui->centralWidget->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            // A widget is not its own ancestor, so the list itself is still checked and must not
            // expand. Only what lies inside it is passed over.
            if (ui->findlist->isAncestorOf(w))
                continue;  // the list's own header and scroll bars are the view's business
            const bool expands = w->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding
                                 || w->sizePolicy().verticalPolicy() == QSizePolicy::Expanding;
            // Fails both ways: when another widget expands and would compete with the preview for
            // the spare room, and when the preview doesn't. The class name is printed because Qt's
            // inner widgets may have no object name.
            QVERIFY2(expands == (w == ui->screenlabel),
                     qPrintable(w->objectName() + " " + w->metaObject()->className()));
        }
        QCOMPARE(ui->methodtab->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(ui->methodtab->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void labelsAndLayouts()
    {
        for (QLabel *l : {ui->fixlabel, ui->countlabel, ui->notelabel})
            QCOMPARE(l->font().pointSize(), 12);
        // The labels differ from the application's font in size, not in family, so they follow the
        // desktop's choice.
        QCOMPARE(ui->fixlabel->font().family(), QApplication::font().family());
        QCOMPARE(ui->pixel_label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        // alignment() returns the flags as they were set. Qt mirrors AlignRight where the
        // direction is right to left, so this flag and the direction checked next decide together
        // where the number stands.
        QCOMPARE(ui->timelabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(ui->timelabel->layoutDirection(), Qt::RightToLeft);

        // Read one by one because QGridLayout::spacing() gives -1 when the two differ, as they do
        // here.
        QCOMPARE(ui->gridLayout->horizontalSpacing(), 6);
        QCOMPARE(ui->gridLayout->verticalSpacing(), 1);
        QCOMPARE(ui->gridLayout->contentsMargins(), QMargins(5, 5, 5, 5));
        QCOMPARE(ui->horizontalLayout_2->sizeConstraint(), QLayout::SetFixedSize);
        QCOMPARE(ui->horizontalLayout_2->contentsMargins().bottom(), 5);
        QCOMPARE(ui->horizontalLayout_3->spacing(), 2);
        QCOMPARE(ui->horizontalLayout_6->contentsMargins(), QMargins(3, 3, 3, 3));
        QCOMPARE(ui->horizontalLayout->contentsMargins(), QMargins(3, 3, 3, 3));
        QCOMPARE(ui->verticalLayout->contentsMargins().top(), 0);
        QCOMPARE(ui->verticalLayout->contentsMargins().bottom(), 0);

        struct Spacer {
            QSpacerItem *item;
            int w, h;
            QSizePolicy::Policy horizontal;
        };
        // Six spacers, as many as tree() meets: three in the top row, two in the bottom row and
        // one in the grid itself. The Fixed ones stay 40 wide, while for the Expanding ones 40 is
        // only the preferred width and they take up spare room.
        const Spacer spacers[] = {{ui->horizontalSpacer, 40, 0, QSizePolicy::Fixed},
                                  {ui->horizontalSpacer_2, 40, 0, QSizePolicy::Fixed},
                                  {ui->horizontalSpacer_3, 40, 0, QSizePolicy::Fixed},
                                  {ui->horizontalSpacer_4, 40, 0, QSizePolicy::Expanding},
                                  {ui->horizontalSpacer_5, 40, 0, QSizePolicy::Expanding},
                                  {ui->horizontalSpacer_6, 40, 20, QSizePolicy::Expanding}};
        for (const Spacer &s : spacers) {
            QCOMPARE(s.item->sizeHint(), QSize(s.w, s.h));
            QCOMPARE(s.item->sizePolicy().horizontalPolicy(), s.horizontal);
            QCOMPARE(s.item->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
        }
    }

    // The nine slots of the window, then those of "Show on desktop", "List" and "Shortcut…".
    void slotsInOrder()
    {
        const QMetaObject *mo = window->metaObject();
        QCOMPARE(mo->className(), "VekFinder");
        // Compares addresses: each class has one static meta-object, so this holds only if
        // QMainWindow is the direct base, with no class in between.
        QCOMPARE(mo->superClass(), &QMainWindow::staticMetaObject);
        // The order is that of the declarations, which moc keeps. The names follow the
        // on_object_signal pattern that QMetaObject::connectSlotsByName matches at run time, so
        // renaming a widget or a slot on one side only loses the connection without a compile
        // error.
        const QByteArrayList expected = {
            "on_takeButton_clicked()",          "on_resizeButton_clicked()",     "on_debugloadButton_clicked()",
            "on_findButton_clicked()",          "on_debugsaveButton_clicked()",  "on_methodtab_currentChanged(int)",
            "on_savebgButton_clicked()",        "on_showbgButton_clicked()",     "on_ontopcheckbox_stateChanged(int)",
            "on_overlaycheckbox_toggled(bool)", "on_listcheckbox_toggled(bool)", "on_keyButton_clicked()"};
        // methodCount() includes the inherited methods and methodOffset() is the index of the
        // first one of the class itself, so the difference counts its own. A new signal or
        // invokable method therefore fails here too, not just a new slot.
        QCOMPARE(mo->methodCount() - mo->methodOffset(), int(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            // Indexes run on from those of the base classes: i = 5 is
            // on_methodtab_currentChanged(int), at methodOffset() + 5.
            const QMetaMethod m = mo->method(mo->methodOffset() + i);
            QCOMPARE(m.methodSignature(), expected[i]);
            QCOMPARE(m.access(), QMetaMethod::Private);
            QCOMPARE(m.methodType(), QMetaMethod::Slot);
        }
        // Signatures hold types but no parameter names, so the loop above can't notice a renamed
        // parameter. indexOfSlot() already counts the inherited methods, so no offset is added.
        QCOMPARE(mo->method(mo->indexOfSlot("on_methodtab_currentChanged(int)")).parameterNames(),
                 QByteArrayList({"index"}));
        QCOMPARE(mo->method(mo->indexOfSlot("on_ontopcheckbox_stateChanged(int)")).parameterNames(),
                 QByteArrayList({"is_checked"}));
    }

    // Both values are read from the window as newWindow() left it: no test here takes a screen or
    // starts a search first.
    void footprintTableBuilt()
    {
        QCOMPARE(VekFinderTestAccess::footprintCount(*window), 12);
        QCOMPARE(VekFinderTestAccess::margin(*window), 3);
    }
};

// Creates the application object before the test object, as widgets require. The include after it
// is needed because the Q_OBJECT class is defined in a source file, so its moc output has to be
// compiled here.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
