#pragma once
// Pieces the message boxes share: the docked content area under the title bar and the
// message text.

#include <QMargins>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A widget docked into the form's client area (between the title bar and the button
// row) with a vertical layout of those margins; returns the layout.
QVBoxLayout* AddClientContent(QWidget* form, const QMargins& margins);
// A wrapping message text at the top-left, added to the layout.
QLabel* AddMessageLabel(QVBoxLayout* layout);
// A push button of the dialogs: named, pointing-hand cursor, never the default button,
// drawn by the style lookup AStyle ("buttonstyle", "buttonRedstyle", "ButtonRedstyle"...).
QPushButton* MakeDialogButton(QWidget* parent, const char* name, const char* style);
