#pragma once
// The mark of an unclean exit: the settings value OpenProjectFilename names the project
// open in this instance and is cleared on every orderly close, so a value found at start-up
// means that the last run ended without closing its project. The next start then points
// the user to the backups, once.

#include <QString>

// The notice shown after an unclean exit, naming the project the last run left open
// (its name, then its file on a line of its own; the plain notice without a path).
QString UncleanExitPromptText(const QString& ALeftPath);
// The button of the notice that opens the history backups.
extern const char* const kUncleanExitHistoryCaption;

class TUncleanExitMarker {
public:
    // Reads the mark the last run left; call it once when the main window is created,
    // before anything opens a project (opening one sets the mark anew). The notice is due
    // unless this is a demo player, the user asked not to be told again, or the marked
    // project is open in a running instance (the settings file is shared: the mark is then
    // that instance's own).
    void ReadAtStart(bool AIsPreviewRunMode);
    bool IsPromptDue() const { return FPromptDue; }
    // The path the last run left behind ("" when it ended cleanly).
    QString LeftPath() const { return FLeftPath; }

    // Once per run, when the main window is first shown (after the project of the command
    // line was opened): shows the notice when it is due, with the box "下次不再提示" whose tick
    // is kept for later starts, and the buttons "查看历史备份" and "关闭"; then, unless this
    // is a demo player, the mark names the project open now, AOpenProjectPath ("" when none
    // is open), and the settings are saved; a mark of another running instance stays when
    // this one shows nothing and opened nothing. True when the user chose the history
    // backups (of LeftPath's project).
    bool PromptIfDue(const QString& AOpenProjectPath);

private:
    bool FPending = false;
    bool FPromptDue = false;
    QString FLeftPath;
};
