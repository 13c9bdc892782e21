#include "foundation/drawing/AppFonts.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/core/StringKey.h"
#include "foundation/platform/Platform.h"

namespace {

// A first character that takes two bytes in a CJK code page.
bool StartsWide(const QString& s)
{
    return !s.isEmpty() && s.at(0).unicode() > 0x7F;
}

} // namespace

int TFontStringList::StringListCompareStrings(const QString& a, const QString& b)
{
    const bool wideA = StartsWide(a);
    const bool wideB = StartsWide(b);
    if (wideA && !wideB)
        return -1;
    if (wideB && !wideA)
        return 1;
    return QString::localeAwareCompare(a, b);
}

void TFontStringList::SortSelf()
{
    std::stable_sort(begin(), end(),
                     [](const QString& a, const QString& b) { return StringListCompareStrings(a, b) < 0; });
}

void TAppFonts::LoadSysFontList()
{
    FFontList.clear();
    QStringList families;
    GetPlatform()->GetSystemFonts(families);
    for (const QString& name : families) {
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('@')))
            FFontList.append(name);
    }
    FFontList.SortSelf();
}

void TAppFonts::AddRecent(const QString& FontName)
{
    const qsizetype i = FFontList.indexOf(FontName);
    if (i < 0)
        return;
    FFontList.swapItemsAt(i, 0);
}

TAppFonts* GetAppFonts()
{
    static const std::unique_ptr<TAppFonts> fonts = std::make_unique<TAppFonts>();
    return fonts.get();
}

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("Segoe Print"),
                                   {QStringLiteral("Comic Neue"), QStringLiteral("WenQuanYi Micro Hei")});
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {

QFont NewTextFont(const QString& AFamily, int APixelSize, TFontStyles AStyles)
{
    QFont font(AFamily);
    font.setPixelSize(std::max(1, APixelSize));
    font.setBold(AStyles.Contains(fsBold));
    font.setItalic(AStyles.Contains(fsItalic));
    font.setUnderline(AStyles.Contains(fsUnderline));
    font.setStrikeOut(AStyles.Contains(fsStrikeOut));
    return font;
}

} // namespace

QFont MakeTextFont(const QString& AFamily, int APixelSize, TFontStyles AStyles)
{
    InstallFontSubstitutes();
    // Every text component asks for its font whenever it measures or draws, and most share
    // a handful: a kept font carries the font engine Qt found for it the first time, which
    // a new font would look up again. Fonts belong to their thread. The family is hashed
    // through TStringKey: Qt's string hash leaves the upper vector registers in use.
    using TKey = std::pair<TStringKey, quint64>;
    thread_local QHash<TKey, QFont> fonts;
    const TKey key(AFamily, (quint64(quint32(APixelSize)) << 32) | AStyles.Bits());
    if (auto it = fonts.constFind(key); it != fonts.constEnd())
        return *it;
    if (fonts.size() >= 256)
        fonts.clear();
    return *fonts.insert(key, NewTextFont(AFamily, APixelSize, AStyles));
}
