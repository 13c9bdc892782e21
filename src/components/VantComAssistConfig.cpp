/*
 * Builds the fixed list of assist toolbar actions once and hands it out read-only. Instance makes
 * the single object on its first call; the private constructor fills the list, and nothing here
 * changes it afterwards.
 */
#include "components/VantComAssistConfig.h"

const TVantComAssistConfig& TVantComAssistConfig::Instance()
{
    static const TVantComAssistConfig config;
    return config;
}

TVantComAssistConfig::TVantComAssistConfig()
{
    // The place in this list counts, not the enum value: asMultiImage stands third here but
    // seventh in its enum. The atCombo and atColor entries name no icon.
    FItems = {
        {asList, atCombo, QString(), QString()},
        {asPlay, atBtn, QStringLiteral("play_s"), QStringLiteral("演示")},
        {asMultiImage, atBtn, QStringLiteral("image"), QStringLiteral("插入图片")},
        {asAdd, atBtn, QStringLiteral("plus"), QStringLiteral("添加")},
        {asImg, atBtn, QStringLiteral("image"), QStringLiteral("插入图片")},
        {asColor, atColor, QString(), QStringLiteral("背景颜色")},
        {asCrop, atBtn, QStringLiteral("crop"), QStringLiteral("裁切图片")},
        {asBreak, atBtn, QStringLiteral("break"), QStringLiteral("分割图片")},
        {asRotation, atBtn, QStringLiteral("rotation"), QStringLiteral("旋转")},
        {asVFlip, atBtn, QStringLiteral("vflip"), QStringLiteral("垂直翻转")},
        {asHFlip, atBtn, QStringLiteral("hflip"), QStringLiteral("水平翻转")},
        {asDelete, atBtn, QStringLiteral("delete_prop"), QStringLiteral("删除")},
        {asFront, atBtn, QStringLiteral("tofront"), QStringLiteral("上移一层")},
        {asBack, atBtn, QStringLiteral("toback"), QStringLiteral("下移一层")},
    };
}
