/*
 * Checks that switching the interface language changes the name, the notice to listeners and the
 * texts that Qt itself supplies. The first tests use managers of their own, while the later ones
 * go through the shared manager, because the language name and Qt's translations are looked up for
 * the whole process. Tests on the shared manager must therefore put Chinese back at their end,
 * since others count on it as the starting language.
 */
#include <QCoreApplication>
#include <QKeySequence>
#include <algorithm>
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
    // The code is taken before the switch because it is expected to stay the same while the
    // language and its name change.
    const QString code = manager.Current().Code;
    manager.SetCurrentLanaguage(EN_US);
    EXPECT_EQ(manager.Current().Name, QStringLiteral("英语"));
    EXPECT_EQ(manager.Current().Code, code);
    EXPECT_FALSE(manager.IsChinese());
    EXPECT_EQ(senders, QList<QObject*>{&manager});

    // Removing the handler shows that a switch works with no listener. It is also needed here, as
    // the handler expects EN_US and would fail on the switch back to Chinese.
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

// Qt's own texts (the file dialogs, the standard buttons) follow the language: in Chinese
// they come from the distribution's translation of Qt, in English they are Qt's own.
TEST(LanguageManager, QtsOwnDialogTextsSpeakTheLanguage)
{
    TLanguageManager& manager = *GetLanguageManager();
    manager.SetCurrentLanaguage(ZH_CN);
    // Stops the test here if the translation could not be loaded; otherwise the loop below would
    // report a row of wrong texts instead of the one cause.
    ASSERT_TRUE(manager.IsQtTranslated()) << "qtbase_zh_CN.qm is missing (package qt6-translations-l10n)";
    struct TText {
        const char* Context;
        const char* English;
    };
    for (const TText& text :
         {TText{"QFileDialog", "Look in:"}, TText{"QFileDialog", "File &name:"}, TText{"QFileDialog", "Files of type:"},
          TText{"QPlatformTheme", "Cancel"}, TText{"QPlatformTheme", "Save"}, TText{"QPlatformTheme", "Open"}}) {
        const QString shown = QCoreApplication::translate(text.Context, text.English);
        EXPECT_NE(shown, QLatin1String(text.English)) << text.English;
        // 0x4E00 is where the main block of Chinese characters begins in Unicode. One such
        // character is enough, because a translated text may still hold Latin letters or
        // punctuation, for example for a shortcut key.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar AChar) { return AChar.unicode() >= 0x4E00; }))
            << text.English << ": " << shown.toStdString();
    }
    // Key names stay as the program writes them in its menus and hints.
    for (const char* keys : {"Ctrl+Shift+Up", "Ctrl+Return", "Space", "Backspace", "Del"})
        EXPECT_EQ(QKeySequence(QLatin1String(keys)).toString(QKeySequence::NativeText), QLatin1String(keys));
    manager.SetCurrentLanaguage(EN_US);
    // In English no translation is loaded, so the lookup falls through to the source text, which
    // is what the next check compares.
    EXPECT_FALSE(manager.IsQtTranslated());
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    // The process speaks Chinese again, as it starts.
    manager.SetCurrentLanaguage(ZH_CN);
    // Loading must also work a second time, after the translation has been taken out once.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

} // namespace
