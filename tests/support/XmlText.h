#pragma once
// An element as compact text (no indentation), the form in which two elements are
// compared byte for byte.

#include <pugixml.hpp>
#include <sstream>
#include <string>

namespace vantplex::test {

inline std::string XmlNodeText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

} // namespace vantplex::test
