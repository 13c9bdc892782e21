#pragma once
// TAcrossAction: the action class of the main window's action list. It keeps its keyboard
// shortcut per platform, can switch the shortcut off and on again (the main window
// switches the component-editing shortcuts off while a text is typed on the page), and
// gives its shortcut as display text (appended to toolbar hints). On Linux WinShortCut is
// the shortcut in use; MacShortCut is only stored.

#include <QAction>
#include <QKeySequence>

class TAcrossAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(QKeySequence WinShortCut READ WinShortCut WRITE SetWinShortCut)
    Q_PROPERTY(QKeySequence MacShortCut READ MacShortCut WRITE SetMacShortCut)
    Q_PROPERTY(bool IsUseShortCut READ IsUseShortCut WRITE SetIsUseShortCut)
public:
    explicit TAcrossAction(QObject* owner = nullptr);
    TAcrossAction(const QString& text, QObject* owner = nullptr);

    QKeySequence WinShortCut() const { return FWinShortCut; }
    // Becomes the action's shortcut while IsUseShortCut is on.
    void SetWinShortCut(const QKeySequence& value);
    QKeySequence MacShortCut() const { return FMacShortCut; }
    void SetMacShortCut(const QKeySequence& value) { FMacShortCut = value; }
    bool IsUseShortCut() const { return FIsUseShortCut; }
    // On: the shortcut becomes WinShortCut; off: the action has none.
    void SetIsUseShortCut(bool value);

    // The current shortcut as display text, empty for none.
    QString ShortCutText() const;

private:
    QKeySequence FWinShortCut;
    QKeySequence FMacShortCut;
    bool FIsUseShortCut = true;
};

// A shortcut as the platform writes it in menus ("Ctrl+Shift+S"), empty for none.
QString ShortcutToText(const QKeySequence& shortcut);
