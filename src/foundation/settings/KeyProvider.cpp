/*
 * Picks a key text from three sources in turn and takes the first that is not empty. One static
 * table ties each key to its variable name, its file name and a list of indexes into a shared
 * character string, and every public method starts from the row found there. Results are not
 * cached, so a changed variable or file counts from the next call.
 */
#include "foundation/settings/KeyProvider.h"

#include "foundation/platform/AppUtils.h"

#include <QFile>
#include <array>
#include <initializer_list>

namespace {

constexpr char kCharTable[] = "q7Lm2ZxR9vTn4KpW0sYb8HcJ6dGf1EaU5tNk3MhQwXyPrSzVgBeDiFjClAoIuO-_";
// Leaves out the terminating NUL, so indexes 0 to 63 are valid; BuiltInKey does no range check of
// its own.
static_assert(sizeof(kCharTable) - 1 == 64);

struct TKeyInfo {
    TBuiltInKey Which;
    const char* Env;
    const char* File;
    // Positions in kCharTable, in the order of the key's characters; changing the string's order
    // changes every built-in key.
    std::initializer_list<unsigned char> Chars;
};

const std::array<TKeyInfo, 4>& Keys()
{
    static const std::array<TKeyInfo, 4> keys{{
        {TBuiltInKey::OptionsFile, "VANTPLEX_OPTIONS_KEY", "options.key", {43, 33, 19, 46, 47, 42, 2,  29, 38, 15, 6,
                                                                           52, 45, 38, 10, 23, 15, 3,  25, 41, 0,  30,
                                                                           38, 38, 53, 51, 26, 59, 47, 52, 31, 7,  33,
                                                                           47, 35, 48, 29, 27, 19, 54, 7,  48, 3,  42}},
        {TBuiltInKey::IconLibrary, "VANTPLEX_ICONLIB_KEY", "iconlib.key", {51, 46, 12, 53, 56, 42, 7,  14, 23,
                                                                           7,  37, 41, 26, 1,  42, 2,  30, 31,
                                                                           46, 47, 54, 5,  18, 9,  32, 33, 1,
                                                                           58, 33, 17, 11, 30, 40, 44, 56, 59}},
        {TBuiltInKey::PageCache, "VANTPLEX_PAGECACHE_KEY", "pagecache.key", {48, 6, 9, 36, 28, 20, 63, 52}},
        {TBuiltInKey::ProfileRecord, "VANTPLEX_PROFILE_KEY", "profile.key", {23, 23, 36, 7,  6,  57, 42, 9,  48, 47,
                                                                             53, 12, 36, 0,  46, 24, 21, 27, 41, 18,
                                                                             52, 9,  44, 40, 54, 35, 10, 5,  52, 60,
                                                                             38, 38, 31, 53, 20, 11, 38, 38, 28, 22}},
    }};
    return keys;
}

// Searches by Which, so the rows may stand in any order; a value without a row gets the first one.
const TKeyInfo& Info(TBuiltInKey which)
{
    for (const TKeyInfo& k : Keys())
        if (k.Which == which)
            return k;
    return Keys().front();
}

} // namespace

QString TKeyProvider::BuiltInKey(TBuiltInKey Which)
{
    QString key;
    for (unsigned char index : Info(Which).Chars)
        key.append(QLatin1Char(kCharTable[index]));
    return key;
}

QString TKeyProvider::EnvironmentName(TBuiltInKey Which)
{
    return QString::fromLatin1(Info(Which).Env);
}

QString TKeyProvider::OverrideFileName(TBuiltInKey Which)
{
    return GetConfigPath() + QLatin1Char('/') + QString::fromLatin1(Info(Which).File);
}

QString TKeyProvider::Key(TBuiltInKey Which)
{
    const QString env = qEnvironmentVariable(Info(Which).Env);
    if (!env.isEmpty())
        return env;
    QFile file(OverrideFileName(Which));
    if (file.open(QIODevice::ReadOnly)) {
        // Reads at most 64 KiB, however large the file is.
        QString text = QString::fromUtf8(file.read(64 * 1024));
        // Strips every trailing CR and LF but no other white space: "abc\r\n" becomes "abc", while
        // "abc " keeps its space. A file of line breaks only ends up empty and falls through to
        // the built-in value.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (!text.isEmpty())
            return text;
    }
    return BuiltInKey(Which);
}
