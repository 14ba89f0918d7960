// SPDX-License-Identifier: GPL-3.0-or-later
#include "teach/itemteacher.h"

#include "finders/footprintedit.h"
#include "finders/footprintfile.h"
#include "preview/previewview.h"
#include "teach/teachdialog.h"
#include "texts.h"

#include <QApplication>
#include <QDate>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

ItemTeacher::ItemTeacher(const Controls &controls, QString footprintFile, QWidget *window)
    : QObject(window), ui(controls), file(std::move(footprintFile)), window(window)
{
    // The prompt stands over the preview's bottom edge, so that teaching
    // leaves the window's layout and size as they are.
    prompt = new QLabel(ui.preview);
    prompt->setObjectName(QStringLiteral("teachlabel"));
    prompt->setAutoFillBackground(true);
    prompt->setPalette(QApplication::palette("QToolTip"));
    prompt->setMargin(4);
    prompt->setWordWrap(true);
    prompt->hide();
    // No layout manages the prompt, so eventFilter() must hear of the preview's resizes to place
    // it again.
    ui.preview->installEventFilter(this);

    connect(ui.teach, &QPushButton::clicked, this, &ItemTeacher::start);
    connect(ui.remove, &QPushButton::clicked, this, &ItemTeacher::remove);
    connect(ui.learn, &QPushButton::clicked, this, &ItemTeacher::learn);
    connect(ui.cancel, &QPushButton::clicked, this, &ItemTeacher::cancel);
    connect(ui.preview, &PreviewView::pointPicked, this, &ItemTeacher::pick);
    connect(&learning, &QFutureWatcher<LearnedFootprint>::finished, this, [this] { learned(learning.result()); });

    const auto key = [&](QKeySequence sequence, void (ItemTeacher::*slot)()) {
        auto *shortcut = new QShortcut(sequence, window);
        shortcut->setEnabled(false);
        connect(shortcut, &QShortcut::activated, this, slot);
        keys.push_back(shortcut);
    };
    // Escape must be registered first: setStep() leaves keys.front() on during Learning, so that
    // the run can still be cancelled.
    key(QKeySequence(Qt::Key_Escape), &ItemTeacher::cancel);
    key(QKeySequence(Qt::Key_Backspace), &ItemTeacher::undo);
    // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut.
    key(QKeySequence(Qt::Key_Return), &ItemTeacher::learn);
    key(QKeySequence(Qt::Key_Enter), &ItemTeacher::learn);
    setStep(Step::Idle);
}

ItemTeacher::~ItemTeacher()
{
    // A learning run holds only its own copies; it is waited for, not used.
    learning.waitForFinished();
}

// Also called with the step unchanged, by pick() and undo(), to refresh what depends on picked.
// Callers therefore change picked before they call it.
void ItemTeacher::setStep(Step next)
{
    step = next;
    const bool idle = step == Step::Idle;
    ui.teach->setVisible(idle && !ui.preview->isHidden());
    ui.remove->setVisible(idle && !ui.preview->isHidden());
    ui.learn->setVisible(!idle);
    ui.cancel->setVisible(!idle);
    ui.learn->setEnabled(step == Step::Picking && !picked.empty());
    for (QShortcut *k : keys)
        k->setEnabled(step == Step::Picking || (step == Step::Learning && k == keys.front()));
    // The preview stays in picking mode while learning runs, but pick() ignores clicks that come
    // then.
    ui.preview->setPicking(step == Step::Picking || step == Step::Learning);
    ui.preview->setPickedPoints(picked);
    if (step == Step::Learning)
        window->setCursor(Qt::BusyCursor);
    else
        window->unsetCursor();
    showPrompt();
}

void ItemTeacher::showPrompt()
{
    if (step == Step::Naming || (step == Step::Idle && flashed.isEmpty())) {
        prompt->hide();
        return;
    }
    prompt->setText(step == Step::Learning  ? Texts::learningPrompt(int(picked.size()))
                    : step == Step::Picking ? Texts::teachPrompt(int(picked.size()))
                                            : flashed);
    // Leaves 4 pixels free on either side: a preview 300 wide gives a prompt 292 wide at x = 4.
    // Below 48 the prompt stays at 40.
    const int width = std::max(ui.preview->width() - 8, 40);
    // The width comes before adjustSize(), because the height of wrapped text depends on it, and
    // the move below needs that height.
    prompt->setFixedWidth(width);
    prompt->adjustSize();
    prompt->move(4, ui.preview->height() - prompt->height() - 4);
    prompt->show();
    prompt->raise();
}

bool ItemTeacher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.preview && event->type() == QEvent::Resize)
        showPrompt();
    return QObject::eventFilter(watched, event);
}

// What was done stays over the preview for a few seconds: no box to close.
void ItemTeacher::flash(const QString &note)
{
    flashed = note;
    showPrompt();
    QTimer::singleShot(flashTime, this, [this, note] {
        // A timer left over from an earlier note finds other text here and leaves the newer note
        // standing.
        if (flashed == note) {
            flashed.clear();
            showPrompt();
        }
    });
}

void ItemTeacher::start()
{
    flashed.clear();
    teachPicture = picture ? picture() : QImage();
    if (teachPicture.isNull()) {
        emit message(Texts::noImageToTeach());
        return;
    }
    picked.clear();
    setStep(Step::Picking);
    ui.preview->setFocus();
}

void ItemTeacher::pick(QPoint p)
{
    // A point picked twice counts once, so the number in the prompt is that of distinct examples.
    if (step != Step::Picking || std::find(picked.begin(), picked.end(), p) != picked.end())
        return;
    picked.push_back(p);
    setStep(Step::Picking);
}

void ItemTeacher::undo()
{
    if (step != Step::Picking || picked.empty())
        return;
    picked.pop_back();
    setStep(Step::Picking);
}

void ItemTeacher::cancel()
{
    picked.clear();
    teachPicture = QImage();
    // Idle has to be set before reject(), which emits finished at once: still in Naming, the
    // handler in name() would take that for the player's answer and call cancel() again.
    setStep(Step::Idle);
    // Its answer finds teaching over and is dropped.
    if (QPointer<QDialog> open = std::exchange(dialog, nullptr))
        open->reject();
}

void ItemTeacher::learn()
{
    if (step != Step::Picking || picked.empty())
        return;
    setStep(Step::Learning);
    // The lambda owns copies of the picture and the points, so cancel() may clear the members
    // while it runs. Setting a new future also makes the watcher let go of an earlier, cancelled
    // run.
    learning.setFuture(
        QtConcurrent::run([picture = teachPicture, points = picked] { return learnFootprint(picture, points); }));
}

void ItemTeacher::learned(const LearnedFootprint &result)
{
    if (step != Step::Learning)
        return;  // cancelled while it ran
    if (!result.ok()) {
        // The picks are kept, so the player can add or take back examples and learn again.
        setStep(Step::Picking);
        emit message(Texts::notLearned(learnFailureText(result.failure)));
        return;
    }
    name(result);
}

void ItemTeacher::name(const LearnedFootprint &result)
{
    // Naming switches the window's shortcuts off, which leaves Return and Escape to the dialog.
    setStep(Step::Naming);
    auto *ask = new TeachDialog(Texts::learnedSummary(int(picked.size()), int(result.samples.size())),
                                knownNames ? knownNames() : QStringList(), window);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    dialog = ask;
    // open() returns at once, so the handler carries its own copy of the result.
    connect(ask, &QDialog::finished, this, [this, ask, result](int answer) {
        if (step != Step::Naming)
            return;
        // Cleared before any call to cancel(), which would otherwise reject the dialog that is
        // already finishing.
        dialog = nullptr;  // closing
        if (answer != QDialog::Accepted) {
            cancel();
            return;
        }
        const Footprint footprint =
            toFootprint(result, ask->name().toStdString(), ask->markColor(), int(ask->penStyle()));
        // The entry opens with a comment line that records the picks: points (12, 40) and (88, 40)
        // add " 12,40 88,40" to it. It must be built before cancel() empties picked.
        QByteArray entry = "# taught in the window on " + QDate::currentDate().toString(Qt::ISODate).toLatin1()
                           + " from the examples at";
        for (const QPoint &p : picked)
            entry += ' ' + QByteArray::number(p.x()) + ',' + QByteArray::number(p.y());
        entry += '\n' + footprintEntryText(footprint);
        const QString error = appendFootprintEntry(file, entry);
        if (!error.isEmpty()) {
            // Picture and picks survive a failed write, so Learn can be tried again; the name and
            // mark must be entered anew.
            setStep(Step::Picking);
            emit message(Texts::notWritten(error));
            return;
        }
        const QString note = Texts::taught(ask->name());
        // Teaching ends before the signal goes out, so its receivers find isTeaching() false, and
        // flash() needs Idle for its note to show.
        cancel();
        emit fileChanged(note);
        flash(note);
    });
    ask->open();
}

QStringList ItemTeacher::namesOf(const std::vector<Footprint> &footprints)
{
    QStringList names;
    for (const Footprint &f : footprints)
        names << QString::fromStdString(f.name);
    return names;
}

void ItemTeacher::remove()
{
    QString error;
    const std::optional<QByteArray> text = readFootprintText(file, error);
    if (!text) {
        emit message(Texts::unreadableFootprints(error));
        return;
    }
    if (const QString beyond = beyondReadLimit(*text); !beyond.isEmpty()) {
        emit message(Texts::notWritten(beyond));
        return;
    }
    const std::vector<Footprint> entries = readFootprintFile(*text).footprints;
    if (entries.empty()) {
        emit message(Texts::nothingToRemove());
        return;
    }
    const QStringList names = namesOf(entries);
    auto *ask = new QInputDialog(window);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->setWindowTitle(Texts::removeItem());
    ask->setLabelText(Texts::removeWhich(file));
    ask->setComboBoxItems(names);
    ask->setOkButtonText(Texts::removeItem());
    dialog = ask;
    connect(ask, &QInputDialog::textValueSelected, this, [this](const QString &chosen) {
        const QString error = removeFootprintEntry(file, chosen.toStdString());
        if (!error.isEmpty())
            emit message(Texts::notWritten(error));
        else {
            emit fileChanged(Texts::removed(chosen));
            flash(Texts::removed(chosen));
        }
    });
    ask->open();
}
