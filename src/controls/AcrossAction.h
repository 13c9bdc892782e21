#pragma once
// An application action that several windows share.

#include <QAction>
#include <QKeySequence>

class TAcrossAction : public QAction {
public:
    using QAction::QAction;
    // The shortcut as display text, empty when the action has none.
    QString GetShortCutText() const { return shortcut().toString(QKeySequence::NativeText); }
};
