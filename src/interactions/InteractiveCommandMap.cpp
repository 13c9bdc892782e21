/*
 * Answers questions about an interaction command by scanning the constant table from its first
 * row, and joins a class name from that table to the routine registered for it. The title and the
 * fire flag come straight from the row. For a class, ClassOfRow copies the name and looks its
 * routine up in ClassCreators at that moment, so a class registered after the call is missing from
 * a reference already returned.
 */
#include "interactions/InteractiveCommandMap.h"

#include <QHash>

const std::array<TInteractiveCommandMap, 9> InteractiveCommandMaps = {{
    {"Change Visibility", "显示 / 隐藏", "TFrame_CmdVisibility", "TParser_CmdVisibility", false},
    {"Move", "移动", "TFrame_CmdMove", "TParser_CmdMove", false},
    {"Resize", "调整尺寸", "TFrame_CmdResize", "TParser_CmdResizeState", false},
    {"Scale", "缩放", "TFrame_CmdScale", "TParser_CmdScaleState", false},
    {"Rotate", "旋转", "TFrame_CmdRotate", "TParser_CmdRotateState", false},
    {"Terminate", "中断", nullptr, "TParser_CmdTerminate", false},
    {"Popup State Change", "弹出 / 关闭", "TFrame_CmdPopup", "TParser_CmdPopupState", true},
    {"Hover", "悬停", "TFrame_CmdHover", "TParser_CmdHover", true},
    {"Switch Stack Panel", "内容切换", "TFrame_StackPanelSwitch", "TParser_CmdStackState", true},
}};

namespace {

// The creation routines registered per class name, one registry per kind of class.
template <typename Signature>
QHash<QString, std::function<Signature>>& ClassCreators()
{
    // Local to the function, so the registry is built on first use and a registration made while
    // static objects are still being set up finds it ready. Each Signature has its own, so frame
    // and parser names cannot clash.
    static QHash<QString, std::function<Signature>> creators;
    return creators;
}

const TInteractiveCommandMap* FindCommandMap(const QString& AName)
{
    for (const TInteractiveCommandMap& row : InteractiveCommandMaps)
        if (AName == QLatin1String(row.Name))
            return &row;
    return nullptr;
}

} // namespace

QString GetCommandTitle(const QString& AName)
{
    const TInteractiveCommandMap* row = FindCommandMap(AName);
    return row ? QString::fromUtf8(row->Title) : QString();
}

bool GetIsFire(const QString& AName)
{
    const TInteractiveCommandMap* row = FindCommandMap(AName);
    return row && row->IsFire;
}

namespace {

// The class of the row's column (none without a row or without a class there), bound to
// its registered creation routine.
template <typename Signature>
TVantInteractiveClassRef<Signature> ClassOfRow(const QString& AName, const char* TInteractiveCommandMap::*AColumn)
{
    TVantInteractiveClassRef<Signature> result;
    const TInteractiveCommandMap* row = FindCommandMap(AName);
    if (row && row->*AColumn) {
        result.ClassName = QLatin1String(row->*AColumn);
        // An unregistered class gives an empty function here, so a reference can have a name and
        // still nothing to call: test Create itself, as IsNone looks at the name only.
        result.Create = ClassCreators<Signature>().value(result.ClassName);
    }
    return result;
}

} // namespace

TVantInteractiveCmdFrameClass GetFrameClass(const QString& AName)
{
    return ClassOfRow<QWidget*(QWidget*)>(AName, &TInteractiveCommandMap::FrameClass);
}

TVantInteractiveCmdParserClass GetParserClass(const QString& AName)
{
    return ClassOfRow<TVantInteractiveCmdParser*()>(AName, &TInteractiveCommandMap::ParserClass);
}

void RegisterInteractiveCmdParserClass(const QString& AClassName, std::function<TVantInteractiveCmdParser*()> ACreate)
{
    ClassCreators<TVantInteractiveCmdParser*()>().insert(AClassName, std::move(ACreate));
}

void RegisterInteractiveCmdFrameClass(const QString& AClassName, std::function<QWidget*(QWidget* AParent)> ACreate)
{
    ClassCreators<QWidget*(QWidget*)>().insert(AClassName, std::move(ACreate));
}
