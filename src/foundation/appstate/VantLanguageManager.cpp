#include "foundation/appstate/VantLanguageManager.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <utility>

namespace {

// Qt's own dialogs and buttons in Chinese; key names ("Ctrl+Up", "Ctrl+Enter", "Del") stay
// as the program writes them everywhere else, in its menus, hints and shortcut lists.
class TQtDialogsTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* AContext, const char* ASource, const char* ADisambiguation, int ACount) const override
    {
        if (AContext && qstrcmp(AContext, "QShortcut") == 0)
            return QString();
        return QTranslator::translate(AContext, ASource, ADisambiguation, ACount);
    }
};

} // namespace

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
    InstallQtTranslation(Language);
    if (OnChange)
        OnChange(this);
}

void TLanguageManager::InstallQtTranslation(TLanguage Language)
{
    if (!QCoreApplication::instance())
        return;
    if (FQtTranslator) {
        QCoreApplication::removeTranslator(FQtTranslator);
        delete std::exchange(FQtTranslator, nullptr);
    }
    if (Language != ZH_CN)
        return;
    // Qt's own translation as the distribution installs it beside Qt; without it Qt's
    // dialogs keep their English texts.
    auto translator = std::make_unique<TQtDialogsTranslator>(this);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    FQtTranslator = translator.release();
}

TLanguageManager* GetLanguageManager()
{
    // Lives until the process ends; nothing of it needs tearing down.
    static TLanguageManager* manager = new TLanguageManager;
    return manager;
}
