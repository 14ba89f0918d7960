// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

#include "finders/footprintlearner.h"
#include "finders/footprints.h"

class PreviewView;
class QDialog;
class QLabel;
class QPushButton;
class QShortcut;
class QWidget;

// Teaching the finder a new item from the screenshot shown, and taking a
// taught item out again, in steps the player can cancel at any point:
//   1. Teach Item: a click on the preview picks the item's place on one
//      example, more clicks the same place on other examples (the preview
//      still zooms and pans). Backspace takes the last pick back.
//   2. Learn: the footprint is learned from the picked examples, away from the
//      window's thread. A failure says why and goes back to step 1.
//   3. A dialog asks for the name and the mark; Add Item appends the entry to
//      the footprint file. A failure to write says why and goes back to step 1.
// Cancel (or Escape) ends it at any step, and nothing has changed.
class ItemTeacher : public QObject
{
    Q_OBJECT

public:
    struct Controls {
        PreviewView *preview;
        QPushButton *teach;
        QPushButton *remove;
        QPushButton *learn;
        QPushButton *cancel;
    };
    ItemTeacher(const Controls &controls, QString footprintFile, QWidget *window);
    ~ItemTeacher() override;

    // The window's screenshot, and every name the finder knows (built-in and file).
    std::function<QImage()> picture;
    std::function<QStringList()> knownNames;

    bool isTeaching() const { return step != Step::Idle; }
    // How long the note on what was done stays over the preview, in ms.
    static constexpr int flashTime = 6000;
    // Ends teaching where it stands; nothing is written.
    void cancel();
    // The items' names, in the table's order.
    static QStringList namesOf(const std::vector<Footprint> &footprints);

signals:
    // The footprint file was written; `note` says what changed.
    void fileChanged(const QString &note);
    // Something the player must read: a failure, or why nothing was done.
    void message(const QString &text);

private:
    enum class Step { Idle, Picking, Learning, Naming };

    void start();
    void pick(QPoint p);
    void undo();
    void learn();
    void learned(const LearnedFootprint &result);
    void name(const LearnedFootprint &result);
    void remove();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setStep(Step next);
    void showPrompt();
    void flash(const QString &note);

    Controls ui;
    QString file;
    QWidget *window;
    Step step = Step::Idle;
    QImage teachPicture;  // the screenshot as it was when teaching began
    std::vector<QPoint> picked;
    QLabel *prompt = nullptr;
    QString flashed;                // the note shown while idle, empty when none
    std::vector<QShortcut *> keys;  // on only while picking
    QFutureWatcher<LearnedFootprint> learning;
    QPointer<QDialog> dialog;
};
