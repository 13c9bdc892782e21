#pragma once
// The page upgrades: XML written by older versions of the program (colours as Windows RGB
// values with a separate opacity, common properties and text settings as loose child
// elements, link animations as numbers, older kind and property names) is brought to the
// current page format "3.2" step by step, directly on the XML, before any component reads
// it. Pages and masters of old projects go through UpdatePageStream (installed as the
// page items' format converter); component sheets, page templates and fragments through
// UpdateComXmlText. No state is kept.

#include "foundation/core/VantTypes.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <pugixml.hpp>

// The page format every upgrade ends at.
inline constexpr const char* CurrentPageFormatVersion = "3.2";

// The platform of a platform name ("MtMobile", …), letter case included; nothing for a
// name that is no platform, which every step treats like a phone page.
std::optional<TVantPlatform> GetPlatform(const QString& AName);

// Runs every step at or above the version (texts compared character by character; an
// empty version runs them all) on the document of ARoot; a version "3.2" changes nothing.
// Values a step must read and cannot convert raise EFormatError.
void UpdateComData(pugi::xml_node ARoot, const QString& AVersion, std::optional<TVantPlatform> APlatform);

// Upgrades one page or master file: parses it, runs the chain with the root's "version"
// and "platform", sets "version" to "3.2" and returns the whole document as UTF-8 text
// with its XML declaration and without a byte-order mark. Text that is no XML raises
// EFormatError; a document without a root element comes back without upgrade.
QByteArray UpdatePageStream(const QByteArray& AStream);

// What UpdateComXmlText is given.
enum TComXmlTextMode {
    cxmCustomComponents = 0, // a sheet of custom components: upgraded when its root has a version
    cxmPageTemplate = 1,     // a page template: always upgraded
    cxmPageFragment = 3,     // a page fragment: always upgraded
};
// Upgrades an XML text of the mode (any other mode only parses and writes the text again)
// and returns the whole document; the root's "version" stays as it was.
QString UpdateComXmlText(const QString& AXml, int AMode);

// Renumbers the "zOrder" of the "control" children of AElement 0, 1, 2 … in their order,
// and likewise the members of every group among them.
void ResetZOrder(pugi::xml_node AElement);

// The ARGB colour of an old Windows RGB value (red in the low byte; the high byte is
// ignored) with an opacity from 0 to 1 (alpha rounded half to even).
quint32 OldColorToAlphaColor(qint64 AColor, double AOpacity);

// New control ids of the upgrades (GetGUID unless a test installs its own; nullptr
// restores GetGUID).
using TUpgradeGuidGenerator = std::function<QString()>;
void SetUpgradeGuidGenerator(TUpgradeGuidGenerator AGenerator);
QString NewUpgradeGuid();
