#pragma once
// The closed vocabulary of interaction commands: one constant table binds each command
// name to its title, the class of its editor frame, the class of its parser and its fire
// flag. Nothing else lists the commands.
//
// The parser and frame classes live with the player and the editors; they bind their
// creation routine to the class name named in the table with RegisterInteractiveCmdParserClass
// and RegisterInteractiveCmdFrameClass, so the table and its lookups stand without them.

#include <QString>
#include <array>
#include <functional>

class QWidget;
class TVantInteractiveCmdParser;

// A reference to a class named in the table: its name and, once the class has registered,
// the routine that creates an instance. A reference without name stands for "none".
template <typename Signature>
struct TVantInteractiveClassRef {
    QString ClassName;
    std::function<Signature> Create;

    bool IsNone() const { return ClassName.isEmpty(); }
    explicit operator bool() const { return !IsNone(); }
};

// A parser class: creates an empty parser.
using TVantInteractiveCmdParserClass = TVantInteractiveClassRef<TVantInteractiveCmdParser*()>;
// An editor frame class: creates the frame inside a parent widget.
using TVantInteractiveCmdFrameClass = TVantInteractiveClassRef<QWidget*(QWidget* AParent)>;

// One row of the command table.
struct TInteractiveCommandMap {
    const char* Name;
    const char* Title;      // UTF-8
    const char* FrameClass; // nullptr: the command has no editor frame
    const char* ParserClass;
    bool IsFire;
};

// The nine commands, in their fixed order.
extern const std::array<TInteractiveCommandMap, 9> InteractiveCommandMaps;

// The lookups compare the name exactly (letter case included) from the first row on.
// The title; empty for a name not in the table.
QString GetCommandTitle(const QString& AName);
// The fire flag; false for a name not in the table.
bool GetIsFire(const QString& AName);
// The frame class; none for a name not in the table and for "Terminate".
TVantInteractiveCmdFrameClass GetFrameClass(const QString& AName);
// The parser class; none for a name not in the table.
TVantInteractiveCmdParserClass GetParserClass(const QString& AName);

// Binds the creation routine of a class named in the table (a later registration of the
// same name replaces the earlier one).
void RegisterInteractiveCmdParserClass(const QString& AClassName, std::function<TVantInteractiveCmdParser*()> ACreate);
void RegisterInteractiveCmdFrameClass(const QString& AClassName, std::function<QWidget*(QWidget* AParent)> ACreate);
