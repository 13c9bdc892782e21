#pragma once
// A stand-in for the opening prompts: records what was asked and answers as told.
#include "foundation/core/VantException.h"
#include "project/ProjectManagerFactory.h"

#include <QStringList>

class TProjectAlertDouble : public IProjectAlert {
public:
    bool ShowPrompt = false;       // answer of IsOpenProjectShowPrompt
    bool RefuseConversion = false; // ShowProjectConvertAlert raises as on "no"
    QStringList Calls;             // "name:argument" per call, in order

    bool IsOpenProjectShowPrompt(const QString& fileName) override
    {
        Calls << "IsOpenProjectShowPrompt:" + fileName;
        return ShowPrompt;
    }
    void ShowOpenPropInfo(const QString& content) override { Calls << "ShowOpenPropInfo:" + content; }
    void HideOpenPropInfo() override { Calls << "HideOpenPropInfo:"; }
    void ShowProjectConvertAlert(const QString& fileName) override
    {
        Calls << "ShowProjectConvertAlert:" + fileName;
        if (RefuseConversion)
            throw TVantException(QStringLiteral("项目未能打开。你取消了从低版本到当前版本的转换"));
    }
    void Alert(const QString& content) override { Calls << "Alert:" + content; }
};
