#include "foundation/appstate/VantLanguageManager.h"

TLanguageManager::TLanguageManager(QObject* AOwner) : QObject(AOwner)
{
    FCurrent.Language = ZH_CN;
    FCurrent.Name = LanguageName(ZH_CN);
}

QString TLanguageManager::LanguageName(TLanguage Language)
{
    return Language == ZH_CN ? QStringLiteral("中文简体") : QStringLiteral("英语");
}

void TLanguageManager::SetCurrentLanaguage(TLanguage Language)
{
    FCurrent.Language = Language;
    FCurrent.Name = LanguageName(Language);
    if (OnChange)
        OnChange(this);
}

TLanguageManager* GetLanguageManager()
{
    // Lives until the process ends; nothing of it needs tearing down.
    static TLanguageManager* manager = new TLanguageManager;
    return manager;
}
