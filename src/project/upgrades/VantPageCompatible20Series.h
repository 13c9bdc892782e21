#pragma once
// Phone and tablet pages of older versions kept content below the screen and scrolled
// the part of the page inside its clip area. For preview such a page gets a real scroll
// view: what lies in the clip area moves into the scroll view, what lies below it moves
// up by the length cut from the page. Works on the temporary copy of a page that preview
// builds, never on the stored page.

#include "foundation/core/VantTypes.h"

#include <pugixml.hpp>

// Converts the page copy whose root is ARoot for a project in the screen orientation
// AOrientation. Pages that are not phone or tablet pages, have no "controls", or are at
// most 20 pixels taller than their screen stay as they are.
void Convert_2_9_To_3_0_Version(TVantScreenOrientation AOrientation, pugi::xml_node ARoot);
