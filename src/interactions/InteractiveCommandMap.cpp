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

QHash<QString, std::function<TVantInteractiveCmdParser*()>>& ParserCreators()
{
    static QHash<QString, std::function<TVantInteractiveCmdParser*()>> creators;
    return creators;
}

QHash<QString, std::function<QWidget*(QWidget*)>>& FrameCreators()
{
    static QHash<QString, std::function<QWidget*(QWidget*)>> creators;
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

TVantInteractiveCmdFrameClass GetFrameClass(const QString& AName)
{
    TVantInteractiveCmdFrameClass result;
    const TInteractiveCommandMap* row = FindCommandMap(AName);
    if (row && row->FrameClass) {
        result.ClassName = QLatin1String(row->FrameClass);
        result.Create = FrameCreators().value(result.ClassName);
    }
    return result;
}

TVantInteractiveCmdParserClass GetParserClass(const QString& AName)
{
    TVantInteractiveCmdParserClass result;
    const TInteractiveCommandMap* row = FindCommandMap(AName);
    if (row && row->ParserClass) {
        result.ClassName = QLatin1String(row->ParserClass);
        result.Create = ParserCreators().value(result.ClassName);
    }
    return result;
}

void RegisterInteractiveCmdParserClass(const QString& AClassName,
                                       std::function<TVantInteractiveCmdParser*()> ACreate)
{
    ParserCreators().insert(AClassName, std::move(ACreate));
}

void RegisterInteractiveCmdFrameClass(const QString& AClassName,
                                      std::function<QWidget*(QWidget* AParent)> ACreate)
{
    FrameCreators().insert(AClassName, std::move(ACreate));
}
