#pragma once
// Modal message and question boxes over the main window.

#include <QString>

#include "foundation/forms/DialogForm.h"

class TAlert {
public:
    // A message with an OK button; title "提示" when none is given; width and height 0
    // keep the default size (the size of the visible panel).
    static void Ok(const QString& text, const QString& title = QString(), int width = 0, int height = 0);
    // A question with OK and Cancel; the answer is left in LastResult.
    static void OkCanel(const QString& text, const QString& title = QString());
    // The result of the last box; IsLastYes() tells whether it was OK or Yes.
    static int LastResult;
    static bool IsLastYes() { return LastResult == mrOk || LastResult == mrYes; }
};
