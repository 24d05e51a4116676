#pragma once

#include <string>
#include <string_view>

#include <QPainterPath>

namespace tt {

// Path data in the SVG syntax (M L H V C S Q T A Z, absolute and relative) as a painter path.
// Data is read up to the first error, as SVG viewers do; the error, if any, is described in
// *error (empty when the whole data was read).
QPainterPath parseSvgPath(std::string_view data, std::string* error = nullptr);

}  // namespace tt
