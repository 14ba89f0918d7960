// SPDX-License-Identifier: GPL-3.0-or-later
#include "teach/teachdialog.h"

#include "texts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TeachDialog::TeachDialog(const QString &summary, const QStringList &takenNames, QWidget *parent)
    : QDialog(parent), taken(takenNames)
{
    setWindowTitle(tr("New item"));
    auto *layout = new QVBoxLayout(this);
    auto *about = new QLabel(summary, this);
    about->setWordWrap(true);
    layout->addWidget(about);

    auto *form = new QFormLayout;
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("itemname"));
    nameEdit->setAccessibleName(tr("Name"));
    form->addRow(tr("&Name:"), nameEdit);
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("nameproblem"));
    form->addRow(QString(), problem);
    colorButton = new QPushButton(this);
    colorButton->setObjectName(QStringLiteral("markcolor"));
    form->addRow(tr("Mark &colour:"), colorButton);
    styleBox = new QComboBox(this);
    styleBox->setObjectName(QStringLiteral("markstyle"));
    styleBox->setAccessibleName(tr("Mark line"));
    for (const auto &[text, style] :
         {std::pair{QT_TR_NOOP("solid"), Qt::SolidLine}, std::pair{QT_TR_NOOP("dashed"), Qt::DashLine},
          std::pair{QT_TR_NOOP("dotted"), Qt::DotLine}, std::pair{QT_TR_NOOP("dash-dot"), Qt::DashDotLine},
          std::pair{QT_TR_NOOP("dash-dot-dot"), Qt::DashDotDotLine}})
        styleBox->addItem(tr(text), int(style));
    form->addRow(tr("Mark &line:"), styleBox);
    layout->addLayout(form);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Add Item"));
    layout->addWidget(buttons);

    connect(nameEdit, &QLineEdit::textChanged, this, &TeachDialog::check);
    connect(colorButton, &QPushButton::clicked, this, &TeachDialog::pickColor);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showColor();
    check();
}

QString TeachDialog::name() const
{
    // Trims the ends and reduces inner runs of white space to one space: "  red   rose " becomes
    // "red rose". check() tests this same form, so the name tested is the name returned.
    return nameEdit->text().simplified();
}

Qt::PenStyle TeachDialog::penStyle() const
{
    return Qt::PenStyle(styleBox->currentData().toInt());
}

void TeachDialog::check()
{
    const QString n = name();
    QString why;
    if (n.isEmpty())
        why = Texts::nameMissing();
    else if (taken.contains(n))
        why = Texts::nameTaken(n);
    problem->setText(why);
    problem->setVisible(!why.isEmpty());
    buttons->button(QDialogButtonBox::Ok)->setEnabled(why.isEmpty());
}

void TeachDialog::pickColor()
{
    const QColor picked = QColorDialog::getColor(color, this, tr("Mark colour"));
    if (picked.isValid()) {
        color = picked;
        showColor();
    }
}

void TeachDialog::showColor()
{
    QPixmap swatch(16, 16);
    swatch.fill(color);
    colorButton->setIcon(QIcon(swatch));
    colorButton->setText(color.name());
    colorButton->setAccessibleName(tr("Mark colour %1").arg(color.name()));
}
