/*
 * An action that remembers its shortcut separately from the one in force, so switching it off
 * loses nothing.
 */
#include "controls/AcrossAction.h"

TAcrossAction::TAcrossAction(QObject* owner) : QAction(owner)
{
}

TAcrossAction::TAcrossAction(const QString& text, QObject* owner) : QAction(text, owner)
{
}

// While shortcuts are off the value is only stored; SetIsUseShortCut(true) applies it later.
void TAcrossAction::SetWinShortCut(const QKeySequence& value)
{
    FWinShortCut = value;
    if (FIsUseShortCut)
        setShortcut(value);
}

void TAcrossAction::SetIsUseShortCut(bool value)
{
    FIsUseShortCut = value;
    setShortcut(value ? FWinShortCut : QKeySequence());
}

QString TAcrossAction::ShortCutText() const
{
    return ShortcutToText(shortcut());
}

QString ShortcutToText(const QKeySequence& shortcut)
{
    return shortcut.toString(QKeySequence::NativeText);
}
