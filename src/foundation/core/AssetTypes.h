#pragma once
// What the settings and the project model need of the asset libraries (icons, images,
// custom components, templates): the order their assets are listed in.

#include <QMetaEnum>
#include <QObject>

namespace AssetEnums {
Q_NAMESPACE
// Order of the assets of a library; kept per library kind in the settings by value name.
enum TAssetSortType { stName, stDate };
Q_ENUM_NS(TAssetSortType)
} // namespace AssetEnums

using namespace AssetEnums;
