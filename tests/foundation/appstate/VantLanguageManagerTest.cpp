#include <gtest/gtest.h>

#include "components/VantComModels.h"
#include "foundation/appstate/VantLanguageManager.h"

namespace {

TEST(LanguageManager, StartsInSimplifiedChinese)
{
    TLanguageManager manager;
    EXPECT_EQ(manager.Current().Language, ZH_CN);
    EXPECT_EQ(manager.Current().Name, QStringLiteral("中文简体"));
    EXPECT_TRUE(manager.IsChinese());
}

TEST(LanguageManager, SwitchSetsNameKeepsCodeAndTellsOnce)
{
    TLanguageManager manager;
    QList<QObject*> senders;
    manager.OnChange = [&](QObject* sender) {
        EXPECT_EQ(manager.Current().Language, EN_US); // already switched when told
        senders << sender;
    };
    const QString code = manager.Current().Code;
    manager.SetCurrentLanaguage(EN_US);
    EXPECT_EQ(manager.Current().Name, QStringLiteral("英语"));
    EXPECT_EQ(manager.Current().Code, code);
    EXPECT_FALSE(manager.IsChinese());
    EXPECT_EQ(senders, QList<QObject*>{&manager});

    manager.OnChange = nullptr;
    manager.SetCurrentLanaguage(ZH_CN);
    EXPECT_EQ(manager.Current().Name, QStringLiteral("中文简体"));
}

TEST(LanguageManager, CatalogueFollowsTheProcessLanguage)
{
    TLanguageManager* manager = GetLanguageManager();
    EXPECT_EQ(manager, GetLanguageManager());
    EXPECT_EQ(CurrentUILanguageName(), QStringLiteral("中文简体"));
    manager->SetCurrentLanaguage(EN_US);
    EXPECT_EQ(CurrentUILanguageName(), QStringLiteral("英语"));
    manager->SetCurrentLanaguage(ZH_CN);
    EXPECT_EQ(CurrentUILanguageName(), QStringLiteral("中文简体"));
}

} // namespace
