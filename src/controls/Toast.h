#pragma once
// A short message that fades out by itself over the current modal window.

#include <QString>

class TToast {
public:
    // X = Y = -1 centres the toast over the window.
    static void Show(const QString& text, int durationMs = 2000, int X = -1, int Y = -1);
};
