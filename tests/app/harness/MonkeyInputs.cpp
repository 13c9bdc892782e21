// The random-input test's tables. Add the keys, menus, panels and dialogs of new work here:
// a key row for each key or shortcut, an area row for each new panel or bar (where pointer
// inputs land), with a weight that says how often it comes against the others.
#include "Monkey.h"

namespace vantplex::test {

const std::vector<TMonkeyInput>& MonkeyInputs()
{
    using A = TMonkeyAction;
    static const std::vector<TMonkeyInput> inputs = {
        // letter keys over the page: the kinds of the letter table (s a shape, x a straight
        // line), a capital and a letter of no kind
        {"b", A::Key, "b", 3},
        {"a", A::Key, "a", 3},
        {"t", A::Key, "t", 3},
        {"s", A::Key, "s", 3},
        {"c", A::Key, "c", 3},
        {"e", A::Key, "e", 3},
        {"r", A::Key, "r", 3},
        {"x", A::Key, "x", 3},
        {"B", A::Key, "shift+b", 1},
        {"q", A::Key, "q", 1},
        // editing shortcuts
        {"Ctrl+Z", A::Key, "ctrl+z", 3},
        {"Ctrl+Y", A::Key, "ctrl+y", 2},
        {"Ctrl+C", A::Key, "ctrl+c", 2},
        {"Ctrl+V", A::Key, "ctrl+v", 2},
        {"Ctrl+X", A::Key, "ctrl+x", 2},
        {"Ctrl+D", A::Key, "ctrl+d", 2},
        {"Ctrl+A", A::Key, "ctrl+a", 2},
        {"Ctrl+Shift+A", A::Key, "ctrl+shift+a", 1},
        {"Ctrl+S", A::Key, "ctrl+s", 1},
        {"Delete", A::Key, "Delete", 2},
        // grouping and ungrouping the selection, entering and leaving a group, locking
        {"Ctrl+G", A::Key, "ctrl+g", 2},
        {"Ctrl+Shift+G", A::Key, "ctrl+shift+g", 1},
        {"Ctrl+K", A::Key, "ctrl+k", 1},
        // the window's keys
        {"Escape", A::Key, "Escape", 2},
        // a number typed into the focused box (the inspector's size, position and font size
        // boxes, the link tab's delay and duration; values outside a box's range are kept at
        // its nearest bound and told in a hint), Escape on an open drop-down (the colour
        // drop-down and the lists close on it)
        {"3 Return", A::Key, "3 Return", 1},
        {"-50 Return", A::Key, "minus 5 0 Return", 1},
        {"9999 Return", A::Key, "9 9 9 9 Return", 1},
        {"Return", A::Key, "Return", 1},
        // a number committed with Enter gives the keys back to the page: the next Enter is
        // the page's (it opens the selection's text or enters its group); Escape twice
        // leaves two levels of groups (a group inside a master) one level each
        {"3 Return Return", A::Key, "3 Return Return", 1},
        {"Escape Escape", A::Key, "Escape Escape", 1},
        {"Left", A::Key, "Left", 1},
        {"Right", A::Key, "Right", 1},
        {"Up", A::Key, "Up", 1},
        {"Down", A::Key, "Down", 1},
        {"Shift+Right", A::Key, "shift+Right", 1},
        // nudging and sizing the selection, text size and styles, the remark memo and the
        // text editor over the page (typing in it, Enter, Escape)
        {"Shift+Left", A::Key, "shift+Left", 1},
        {"Shift+Up", A::Key, "shift+Up", 1},
        {"Shift+Down", A::Key, "shift+Down", 1},
        {"Alt+Left", A::Key, "alt+Left", 1},
        {"Alt+Right", A::Key, "alt+Right", 1},
        {"Alt+Up", A::Key, "alt+Up", 1},
        {"Alt+Down", A::Key, "alt+Down", 1},
        {"Ctrl+]", A::Key, "ctrl+bracketright", 1},
        {"Ctrl+[", A::Key, "ctrl+bracketleft", 1},
        {"Ctrl+B", A::Key, "ctrl+b", 1},
        {"Ctrl+I", A::Key, "ctrl+i", 1},
        {"Ctrl+U", A::Key, "ctrl+u", 1},
        {"remark: Ctrl+M, a text, OK", A::Key, "ctrl+m n Tab space", 1},
        {"remark: Ctrl+M, cancel", A::Key, "ctrl+m Tab Tab space", 1},
        {"edit text: Return a b c Return", A::Key, "Return a b c Return", 1},
        {"edit text: Return x Escape", A::Key, "Return x Escape", 1},
        // a paste into the remark memo and into the text editor over the page, of whatever
        // the clipboard holds (nothing at first: a fresh display's clipboard has no owner)
        {"remark: Ctrl+M, Ctrl+V, OK", A::Key, "ctrl+m ctrl+v Tab space", 1},
        {"remark: Ctrl+M, Ctrl+V, Escape", A::Key, "ctrl+m ctrl+v Escape", 1},
        {"edit text: Return Ctrl+V Return", A::Key, "Return ctrl+v Return", 1},
        {"edit text: Return Ctrl+V Escape", A::Key, "Return ctrl+v Escape", 1},
        {"Ctrl+=", A::Key, "ctrl+equal", 1},
        {"Ctrl+-", A::Key, "ctrl+minus", 1},
        {"F11", A::Key, "F11", 1},
        // the full-window preview: F5 starts it (the top bar's "演示" does too); Home, Return,
        // Left and Right go home, replay, back and forward while it has the focus
        {"F5", A::Key, "F5", 2},
        {"Home", A::Key, "Home", 1},
        // the phone preview: Ctrl+F5 (the top bar's "在手机中演示" on phone projects) opens its
        // panel at the bottom right; its settings picture opens the address chooser, where
        // the arrows, Return and Escape choose, confirm and cancel
        {"Ctrl+F5", A::Key, "ctrl+F5", 1},
        // the grid shown, snapping to it
        {"Ctrl+,", A::Key, "ctrl+comma", 1},
        {"Ctrl+Shift+,", A::Key, "ctrl+shift+comma", 1},
        // the rulers and the guide lines shown or hidden (drags out of the rulers come from
        // the "rulers" area's pointer inputs; a right click there opens the unit menu)
        {"Ctrl+R", A::Key, "ctrl+r", 1},
        {"Ctrl+H", A::Key, "ctrl+h", 1},
        // the top bar's search box: "/" focuses it, then letters, Backspace, the arrows,
        // Return and Escape act in it
        {"/", A::Key, "slash", 2},
        // containers made through the search box: a scroll view, a panel
        {"search: scroll view", A::Key, "slash s c r o l l Return", 1},
        {"search: panel", A::Key, "slash p a n e l Return", 1},
        // a content panel and an image carousel made through the search box (a double click on
        // the selected carousel opens the picture dialog, which Escape closes)
        {"search: content panel", A::Key, "slash c o n t e n t Return", 1},
        {"search: image carousel", A::Key, "slash c a r o u s e l Return", 1},
        // a doodle made through the search box: a double click on it opens its drawing canvas,
        // where the pointer rows draw, press beside it (which keeps the drawing) or reach its
        // erase, cancel and OK buttons below its right edge
        {"search: doodle", A::Key, "slash t u y a b a n Return", 1},
        {"Backspace", A::Key, "BackSpace", 1},
        // the project panel: new page and module, and the page tree's keys
        {"Ctrl+Return", A::Key, "ctrl+Return", 1},
        {"Ctrl+Shift+Return", A::Key, "ctrl+shift+Return", 1},
        {"F2", A::Key, "F2", 1},
        {"Ctrl+Up", A::Key, "ctrl+Up", 1},
        {"Ctrl+Down", A::Key, "ctrl+Down", 1},
        // the arrange shortcuts: stacking order, alignment and even spacing of the selection
        {"Ctrl+Shift+Up", A::Key, "ctrl+shift+Up", 1},
        {"Ctrl+Shift+Down", A::Key, "ctrl+shift+Down", 1},
        {"Ctrl+Alt+L", A::Key, "ctrl+alt+l", 1},
        {"Ctrl+Alt+M", A::Key, "ctrl+alt+m", 1},
        {"Ctrl+Alt+B", A::Key, "ctrl+alt+b", 1},
        {"Ctrl+Shift+H", A::Key, "ctrl+shift+h", 1},
        {"Ctrl+Shift+U", A::Key, "ctrl+shift+u", 1},
        // digits: the copies box of the top bar takes them (1 to 10; others are refused)
        {"2", A::Key, "2", 1},
        {"7", A::Key, "7", 1},
        {"0", A::Key, "0", 1},
        // the logo button's quick menu (pointer inputs keep off the button, whose menu ends
        // with "退出"): its first three enabled items chosen with the keys, before "退出" in
        // every state (new project, open project, then the recent projects or the backup
        // history dialog, or a submenu); Escape closes what the third opened
        {"quick menu: first item", A::ClickKeys, "Down Return", 1, 27, 22},
        {"quick menu: second item", A::ClickKeys, "Down Down Return", 1, 27, 22},
        {"quick menu: third item", A::ClickKeys, "Down Down Down Return Escape Escape", 1, 27, 22},
        // the cloud projects list through the quick menu's fourth item (after the recent
        // projects); it needs a web service, and Escape closes it
        {"quick menu: cloud projects", A::ClickKeys, "Down Down Down Down Return Escape Escape", 1, 27, 22},
        // the export and print commands: the image export dialog (Ctrl+E) and the print dialog
        // of the open page (Ctrl+P) and of the whole project (Ctrl+Shift+P), each closed with
        // Escape; the HTML demo and demo application dialogs through the quick menu's "导出"
        // (from its end: "退出", "关于...", "快捷键...", "打印...", then "导出" and its
        // submenu), closed with Escape
        {"Ctrl+E, Escape", A::Key, "ctrl+e Escape", 1},
        {"Ctrl+P, Escape", A::Key, "ctrl+p Escape", 1},
        {"Ctrl+Shift+P, Escape", A::Key, "ctrl+shift+p Escape", 1},
        {"quick menu: HTML demo", A::ClickKeys, "Up Up Up Up Up Right Down Return Escape Escape", 1, 27, 22},
        {"quick menu: demo application", A::ClickKeys, "Up Up Up Up Up Right Down Down Return Escape Escape", 1, 27,
         22},
        // the new-project dialog: Ctrl+Shift+N, then OK (Enter; the look chooser of a first
        // project answered with Enter too) or Cancel; the quick menu's "关于..." (second from
        // its end) closed with Escape, and its "风格" (the seventh entry from its end that the keys
        // reach while a page is open) with the sketch and wireframe looks
        {"Ctrl+Shift+N, Return, Return", A::Key, "ctrl+shift+n Return Return", 1},
        {"Ctrl+Shift+N, Escape", A::Key, "ctrl+shift+n Escape", 1},
        {"quick menu: about", A::ClickKeys, "Up Up Return Escape", 1, 27, 22},
        {"quick menu: sketch look", A::ClickKeys, "Up Up Up Up Up Up Up Right Return", 1, 27, 22},
        {"quick menu: wireframe look", A::ClickKeys, "Up Up Up Up Up Up Up Right Down Return", 1, 27, 22},
        // the options dialog through the top bar's options button (right of undo and redo): a
        // key in its page category, then Escape closes it; Ctrl+F1 lists the shortcuts, which
        // Escape closes; F1 shows the help panel
        {"options button: Tab, space, Escape", A::ClickKeys, "Tab space Escape", 1, 366, 22},
        {"Ctrl+F1, Escape", A::Key, "ctrl+F1 Escape", 1},
        {"F1", A::Key, "F1", 1},
        // the main menu beside the logo (the pointer keeps off it too: its "文件" ends with
        // "退出"): the help menu's shortcut list, the file menu's new-project dialog, the view
        // menu's rulers (third while a page is open, else the file menu again), the shown edit
        // menu's first enabled item (undo, or cut; without a page the help menu's first item);
        // Escape closes what they open
        {"main menu: help, shortcuts", A::ClickKeys, "Up Right Return Escape", 1, 63, 22},
        {"main menu: file, new project", A::ClickKeys, "Down Right Return Escape", 1, 63, 22},
        {"main menu: view, rulers", A::ClickKeys, "Down Down Down Right Return Escape", 1, 63, 22},
        {"main menu: edit, first item", A::ClickKeys, "Down Down Right Return Escape", 1, 63, 22},
        // the pointer
        // the assist toolbar: a click selects a component, the second lands where its bar
        // shows (22 high, 4 above the component's top, buttons 24 wide from its left)
        {"assist bar: select, then above", A::ClickThen, "", 2, 2, -16},
        {"assist bar: select, then above right", A::ClickThen, "", 1, 30, -24},
        {"assist bar: select, then above left", A::ClickThen, "", 1, -30, -30},
        // cropping and slicing an image with a picture: the first two buttons of its assist
        // bar lay the crop or slice frame over the window, where the arrows, Return, Escape,
        // clicks and drags act and Ctrl+W ends it
        {"assist bar: select, then its second button", A::ClickThen, "", 1, 36, -16},
        {"Ctrl+W", A::Key, "ctrl+w", 1},
        // the view and the memo: Ctrl+1 zooms back to 100 %; Escape closes the remark memo
        // first; the space bar alone (over a selected popup panel it opens the panel's text)
        {"Ctrl+1", A::Key, "ctrl+1", 1},
        {"remark: Ctrl+M, Escape", A::Key, "ctrl+m Escape", 1},
        {"space", A::Key, "space", 1},
        {"click", A::Click, "", 10},
        {"double click", A::DoubleClick, "", 3},
        {"right click", A::RightClick, "", 2},
        // the work area's menus: a right click over the selection opens the component menu
        // (grouping, masters, popup panels, editing, layers, fits, locks, auto fill, the
        // picture and library commands, the fragment export's file dialog, the remark memo),
        // elsewhere on the page the page menu (undo, grouping, paste at the pointer, unlock,
        // template, the fragment import's file dialog); an item is chosen from the top or
        // the end with the keys, and Escape closes what it opened
        {"right click, first item", A::RightKeys, "Down Return", 2},
        {"right click, third item", A::RightKeys, "Down Down Down Return Escape", 1},
        {"right click, sixth item", A::RightKeys, "Down Down Down Down Down Down Return Escape", 1},
        {"right click, last item", A::RightKeys, "Up Return Escape", 1},
        {"right click, second to last item", A::RightKeys, "Up Up Return Escape", 1},
        {"right click, Escape", A::RightKeys, "Escape", 1},
        {"shift click", A::ShiftClick, "", 2},
        // the window's frame: Ctrl+Tab switches the library panel (components, icons, my
        // libraries, masters)
        {"Ctrl+Tab", A::Key, "ctrl+Tab", 2},
        {"ctrl click", A::CtrlClick, "", 1},
        {"drag", A::Drag, "", 7},
        {"wheel", A::Wheel, "", 3},
        {"ctrl wheel", A::CtrlWheel, "", 2},
        {"shift wheel", A::ShiftWheel, "", 1},
        {"space pan", A::SpacePan, "", 1},
    };
    return inputs;
}

const std::vector<TMonkeyArea>& MonkeyAreas()
{
    static const std::vector<TMonkeyArea> areas = {
        // the page and the fill around it (the phone seeds' page is taller than one screen:
        // the two marks of its scroll area sit at its right edge and take clicks and drags)
        {"work area", 0.10, 0.07, 0.80, 0.95, 12},
        // the rulers along the work area's top and left edges (shown with Ctrl+R; in a
        // 1600 x 981 window the top one spans x 135-1314, y 44-63, the left one x 115-134,
        // y 64-769, the corner with the two new-guide-line buttons between them)
        {"rulers", 0.072, 0.047, 0.82, 0.063, 1},
        {"left ruler", 0.073, 0.047, 0.083, 0.78, 1},
        // the top bar: project buttons, undo and redo, the search box, the copies edit, full
        // screen, close (the pointer resting on a button shows its hint)
        {"top bar", 0.00, 0.00, 1.00, 0.045, 2},
        // the components panel on the left: the basic kinds and the drawer's sections
        // (titles open them, a double click on a kind adds it)
        {"components panel", 0.00, 0.05, 0.08, 0.95, 3},
        // the components panel with the page beside it: a kind dragged from the panel lands
        // on the page where it is let go
        {"components panel and page", 0.00, 0.10, 0.80, 0.90, 1},
        // the project panel on the right: its title-row buttons (move up and down, the page
        // status popup), the page tree with its context menu (its fragment items open the
        // export and import file dialogs) and the thumbnail popup
        {"page tree", 0.82, 0.05, 1.00, 0.60, 3},
        // the property window under the page tree: the page's properties (size edits, colour
        // box, font size and family, the apply rows' toggles and boxes, Apply, the remark
        // memo) or, for a selection, the layout panel's buttons and size edits; the bar
        // above it resizes it
        {"property window", 0.82, 0.58, 1.00, 0.97, 4},
        // the inspector's tabs over a selection ("属性", "布局", "链接": the link tab's
        // trigger list and its auto-delay and duration boxes), its drop-downs (colours,
        // lists, font sizes; kept on the screen, closed by Escape), its accordion (a
        // double click on a category's bar opens or shuts it), the rows' state buttons and
        // the per-state popup they open (its check boxes, editors, title bar and help
        // button; 300 wide, it is kept 4 inside the window's right edge, so it reaches a
        // little over the page's right side)
        {"inspector tabs", 0.86, 0.585, 0.98, 0.625, 2},
        {"inspector rows and state buttons", 0.82, 0.625, 1.00, 0.97, 3},
        {"state popup", 0.80, 0.55, 1.00, 0.97, 1},
        // the bars beside the side panels (their default places at 1600 x 960): a drag
        // resizes the panel, a click on the grip in the bar's middle hides or shows it
        {"left bar grip", 0.066, 0.47, 0.075, 0.55, 2},
        {"right bar grip", 0.819, 0.47, 0.828, 0.55, 2},
        // the top bar's library buttons (a click on the ticked one hides or shows the left
        // panel) and, at its right, the project and help buttons (the help panel and its
        // article list) and the layout button that hides and brings back both side panels
        {"top bar libraries", 0.18, 0.005, 0.30, 0.04, 2},
        {"top bar project, help and layout", 0.80, 0.005, 0.94, 0.04, 2},
        // the top bar's account and cloud buttons: the avatar at its right, the sync button
        // with its menu beside undo and redo, publishing beside sharing (shown only with a
        // service address; without one the clicks land on the bar)
        {"top bar avatar", 0.94, 0.005, 0.97, 0.04, 1},
        {"top bar sync and publish", 0.14, 0.005, 0.18, 0.04, 1},
        // the library panels' bars over the left panel's lists (the library buttons above
        // switch to them): the icons' tag boxes and their more button with its menu, my
        // libraries' tab bar, library choice and menu buttons with their menus, the icon
        // list with its preview; a right click on my libraries' lists opens rename and delete
        {"library panel bars", 0.00, 0.05, 0.08, 0.20, 2},
        {"library lists", 0.00, 0.20, 0.08, 0.95, 2},
        // the copies box of the top bar (a click, then digits, Return or leaving it)
        {"copies box", 0.435, 0.01, 0.455, 0.035, 1},
        // the project panel's title row: the search button shows the page search box below
        // it, where letters, Backspace, the arrows and Return search and open pages
        {"project title row", 0.90, 0.045, 1.00, 0.11, 2},
        // the bottom of the page view, where the lower edge of a page and its frame often
        // lie: a drag there resizes the page (and keeps growing it near the view's bottom)
        {"page bottom edge", 0.10, 0.55, 0.80, 0.77, 2},
        // the interaction panel under the page view (180 high at first, shown with one
        // source selected): its header's add-target button (the tree popup, its "链接到自己"
        // and double clicks that open the event and command dialog), add-command button and
        // drop-down menus, the event, target and command lists with their check boxes, row
        // drags and context menus, the command rows' move and delete strip, the entry tabs
        {"interaction panel", 0.075, 0.79, 0.82, 0.965, 3},
        // the bar above it: a drag sizes the panel (its title bar's height to 300)
        {"interaction panel bar", 0.10, 0.776, 0.80, 0.784, 1},
        // the selected command's editor at the right of the interaction panel's lists (from
        // x 613 at 1600 wide): the mode and centre lists, the number boxes with their minus
        // and plus buttons (typed digits, Return), the radios, the animation row's easing
        // list, duration and check boxes, the delay box, a stack switch's list
        {"command editor", 0.39, 0.82, 0.80, 0.96, 2},
        // the link bars beside a component made by a letter key at the view's top left: the
        // handle (resting on it marks the link's targets; a drag draws the link onto a page
        // of the tree, a component or nothing, which opens the set-link notice) and the
        // strip it unfolds: new page (its title dialog), go back (its notice), skip, remove
        {"link bars", 0.08, 0.08, 0.30, 0.22, 2},
        // the status line with the zoom box and the orientation button beside it
        {"status line", 0.00, 0.97, 1.00, 1.00, 1},
        {"orientation button", 0.85, 0.97, 1.00, 1.00, 1},
        // the status line's page buttons left of the zoom box (link flags shown, the edited
        // group's background); the masters panel (Ctrl+Tab reaches it) lies in the left
        // panel's area: its title's sort button opens the sort menu, a right click on a
        // master its menu ("重命名" asks a name, "删除" removes it or names the pages using it),
        // a double click places an instance
        {"status line page buttons", 0.88, 0.97, 0.93, 1.00, 1},
        {"masters panel title", 0.00, 0.045, 0.075, 0.08, 1},
        // while the preview runs: its side panel over the left of the work area (page tree,
        // navigation buttons, settings) and its toolbar's settings and close buttons
        {"preview side panel", 0.00, 0.05, 0.17, 0.95, 2},
        {"preview toolbar", 0.00, 0.045, 1.00, 0.10, 1},
        // the phone preview's panel (220 x 280, its left 480 and its top 360 from the window's
        // right and bottom at 1600 x 960): the QR code, the address under it (selectable) with
        // its copy button, the refresh button, and in its title row the settings picture
        // (with two addresses) and the close picture
        {"phone preview panel", 0.70, 0.625, 0.8375, 0.916, 1},
        {"phone preview address and copy button", 0.70, 0.825, 0.8375, 0.848, 1},
        {"phone preview title row", 0.798, 0.636, 0.83, 0.658, 1},
        // anywhere
        {"window", 0.00, 0.00, 1.00, 1.00, 2},
    };
    return areas;
}

const std::vector<TMonkeyKeepOut>& MonkeyKeepOuts()
{
    static const std::vector<TMonkeyKeepOut> outs = {
        // the logo button (at the top bar's left, 34 x 32 after a margin of 10) and the main
        // menu's button beside it: their menus hold "退出", which ends the program, so only the
        // menu rows of the input table open them, and choose with the keys
        {"logo and main menu buttons", 0, 0, 84, 48},
    };
    return outs;
}

const std::vector<quint32>& MonkeyCiSeeds()
{
    static const std::vector<quint32> seeds = {1, 2, 3};
    return seeds;
}

} // namespace vantplex::test
