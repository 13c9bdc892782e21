#pragma once
// The flattened form of a page that preview and export read: every applied include of
// another page is resolved by copying that page's components in as children of the
// including component, with new IDs, recursively. The page's own document is left as it
// is.

#include <QString>
#include <memory>
#include <pugixml.hpp>

#include "interactions/VantLinksData.h"

class TVantPage;

class TComXmlHelper {
public:
    // Includes are resolved this deep at most (besides a page never being copied into
    // itself further down).
    static constexpr int KMaxIncludeDepth = 16;

    // The flattened document of a page: a "vantup" root with the page root's attributes
    // and one "controls" element. Popup-like containers of included pages go to the top
    // level; masters show as plain groups ("__group__"); every list of components is
    // numbered 0, 1, 2... in its order. Inlining stops (logged) before the page would hold
    // more components than a page may. Raises on a page without a document.
    static std::unique_ptr<pugi::xml_document> GetRealPageXmlSource(TVantPage* APage);
    // The text with a new ID for every component in it, at every depth, and every
    // reference to an old ID (interaction and link targets) replaced by the new one; empty
    // when the text does not parse.
    static QString RebuildXmlComID(const QString& AComXmlStr);
    // RebuildXmlComID parsed; nullptr when the text is empty or does not parse.
    static std::unique_ptr<pugi::xml_document> RebuildXmlComIDResult(const QString& AComXmlStr);
};

// The link kind of that name; ltPageLink for any other text.
TVantLinkType StrToLinkType(const QString& AName);
