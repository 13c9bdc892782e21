#pragma once
// Shared declarations of the asset libraries (icons, images, custom components, templates).

#include <QMetaEnum>
#include <QObject>

namespace AssetEnums {
Q_NAMESPACE
// Order of the assets of a library; kept per library kind in the settings by value name.
enum TAssetSortType { stName, stDate };
Q_ENUM_NS(TAssetSortType)
} // namespace AssetEnums

using namespace AssetEnums;
