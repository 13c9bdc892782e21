/*
 * Builds the widgets that the dialogs have in common and leaves texts and signals to the caller.
 * AddClientContent comes first, as AddMessageLabel needs a layout that already sits on a widget,
 * which becomes the label's parent.
 */
#include "controls/dialogs/DialogParts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/forms/DialogForm.h"

QVBoxLayout* AddClientContent(QWidget* form, const QMargins& margins)
{
    auto* content = new QWidget(form);
    content->setObjectName(QStringLiteral("FLay_Content"));
    content->setProperty(VantAlignProperty, QStringLiteral("Client"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

QLabel* AddMessageLabel(QVBoxLayout* layout)
{
    auto* label = new QLabel(layout->parentWidget());
    label->setObjectName(QStringLiteral("FLabMessage"));
    label->setProperty("StyleLookup", QStringLiteral("messagestyle"));
    // Keeps markup characters in a message visible as typed instead of letting Qt detect rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(label, 0, Qt::AlignTop);
    return label;
}

QPushButton* MakeDialogButton(QWidget* parent, const char* name, const char* style)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty("StyleLookup", QString::fromLatin1(style));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would then
    // press one of them.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
