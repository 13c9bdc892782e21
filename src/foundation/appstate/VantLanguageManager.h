#pragma once
// The interface language of the program: one switch for the whole process.

#include <QObject>
#include <QString>
#include <functional>

class QTranslator;

enum TLanguage { ZH_CN, EN_US };

struct TVantLanguage {
    QString Name;
    QString Code;
    TLanguage Language = ZH_CN;
};

class TLanguageManager : public QObject {
    Q_OBJECT
public:
    explicit TLanguageManager(QObject* AOwner = nullptr);

    // Switches the language, sets its display name ("中文简体", "英语"; the code stays as
    // it is), lets Qt's own texts (the file dialogs' "Look in", "Cancel", ...) speak it, and
    // fires OnChange.
    void SetCurrentLanaguage(TLanguage Language);

    // Whether Qt's own Chinese texts are in use (the distribution's translation was found).
    bool IsQtTranslated() const { return FQtTranslator != nullptr; }

    const TVantLanguage& Current() const { return FCurrent; }
    bool IsChinese() const { return FCurrent.Language == ZH_CN; }

    // Told after every language switch, with the manager as sender.
    std::function<void(QObject* Sender)> OnChange;

    // The display name of a language.
    static QString LanguageName(TLanguage Language);

private:
    // Installs the translation of Qt's own texts for the language (none for English).
    void InstallQtTranslation(TLanguage Language);

    TVantLanguage FCurrent;
    // A child of the manager.
    QTranslator* FQtTranslator = nullptr;
};

// The process's language manager, made on first use (Simplified Chinese at first).
TLanguageManager* GetLanguageManager();
