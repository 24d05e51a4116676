/*
 * Builds the navigation button table once, from rows included as text inside the initializer list.
 */
#include "shell/nav_button_row.h"

namespace tt {

const std::vector<NavButtonRow>& navButtonRows() {
    using enum NavButtonRow::Target;
    using enum NavButtonRow::Own;
    using enum NavButtonRow::Jump;
    static const std::vector<NavButtonRow> rows = {
#include "shell/nav_button_rows.inc"
    };
    return rows;
}

}  // namespace tt
