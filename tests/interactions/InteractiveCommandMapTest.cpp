// The interaction command table and its lookups.

#include <gtest/gtest.h>

#include <QWidget>

#include "interactions/InteractiveCommandMap.h"

TEST(InteractiveCommandMap, NineRowsInTheirOrder)
{
    struct Row {
        const char* name;
        const char* title;
        const char* frame;
        const char* parser;
        bool fire;
    };
    const Row rows[] = {
        {"Change Visibility", "显示 / 隐藏", "TFrame_CmdVisibility", "TParser_CmdVisibility", false},
        {"Move", "移动", "TFrame_CmdMove", "TParser_CmdMove", false},
        {"Resize", "调整尺寸", "TFrame_CmdResize", "TParser_CmdResizeState", false},
        {"Scale", "缩放", "TFrame_CmdScale", "TParser_CmdScaleState", false},
        {"Rotate", "旋转", "TFrame_CmdRotate", "TParser_CmdRotateState", false},
        {"Terminate", "中断", "", "TParser_CmdTerminate", false},
        {"Popup State Change", "弹出 / 关闭", "TFrame_CmdPopup", "TParser_CmdPopupState", true},
        {"Hover", "悬停", "TFrame_CmdHover", "TParser_CmdHover", true},
        {"Switch Stack Panel", "内容切换", "TFrame_StackPanelSwitch", "TParser_CmdStackState", true},
    };
    // The size is asserted, not just expected, because the loop indexes the table with i and a
    // shorter table would be read past its end.
    ASSERT_EQ(InteractiveCommandMaps.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const QString name = QString::fromUtf8(r.name);
        // Position is checked by index here, while the other columns go through the lookups by
        // name. A row that has only moved fails this line alone.
        EXPECT_STREQ(InteractiveCommandMaps[i].Name, r.name);
        EXPECT_EQ(GetCommandTitle(name), QString::fromUtf8(r.title)) << r.name;
        EXPECT_EQ(GetFrameClass(name).ClassName, QString::fromUtf8(r.frame)) << r.name;
        EXPECT_EQ(GetParserClass(name).ClassName, QString::fromUtf8(r.parser)) << r.name;
        EXPECT_EQ(GetIsFire(name), r.fire) << r.name;
    }
    // Terminate is the row with an empty frame name, which the lookup reports as no class. Its
    // parser column is filled, so the two lookups of one command can differ.
    EXPECT_TRUE(GetFrameClass(QStringLiteral("Terminate")).IsNone());
    EXPECT_FALSE(GetParserClass(QStringLiteral("Terminate")).IsNone());
}

TEST(InteractiveCommandMap, UnknownAndMiscasedNamesHaveNothing)
{
    // Names must match exactly: the lookups neither fold case nor drop the trailing blank of
    // "Hover ". A miss gives empty values, not an exception.
    for (const char* name : {"move", "MOVE", "Fly", "", "Hover "}) {
        const QString n = QLatin1String(name);
        EXPECT_TRUE(GetCommandTitle(n).isEmpty()) << name;
        EXPECT_FALSE(GetIsFire(n)) << name;
        EXPECT_TRUE(GetFrameClass(n).IsNone()) << name;
        EXPECT_TRUE(GetParserClass(n).IsNone()) << name;
    }
}

TEST(InteractiveCommandMap, RegisteredClassesAreReachedThroughTheTable)
{
    // The row already names a frame class, but no factory stands behind it yet, so Create is
    // empty. This has to be checked before the registration below.
    EXPECT_FALSE(GetFrameClass(QStringLiteral("Hover")).Create);
    int created = 0;
    RegisterInteractiveCmdFrameClass(QStringLiteral("TFrame_CmdHover"), [&](QWidget* parent) {
        ++created;
        return new QWidget(parent);
    });
    RegisterInteractiveCmdParserClass(QStringLiteral("TParser_CmdHover"),
                                      [] { return static_cast<TVantInteractiveCmdParser*>(nullptr); });
    // The factory was registered under the class name TFrame_CmdHover, while this lookup goes by
    // command name; the table row joins the two.
    const TVantInteractiveCmdFrameClass frame = GetFrameClass(QStringLiteral("Hover"));
    ASSERT_TRUE(frame.Create);
    QWidget parent;
    QWidget* w = frame.Create(&parent);
    EXPECT_EQ(w->parent(), &parent);
    EXPECT_EQ(created, 1);
    // The parser factory returns null, so only its presence is tested and it is not called.
    EXPECT_TRUE(GetParserClass(QStringLiteral("Hover")).Create);
    EXPECT_FALSE(GetParserClass(QStringLiteral("Move")).Create);
}
