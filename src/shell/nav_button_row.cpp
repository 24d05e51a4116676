#include "shell/nav_button_row.h"

namespace tt {

namespace {

using T = NavButtonRow::Target;
using O = NavButtonRow::Own;
using J = NavButtonRow::Jump;
constexpr const char* Here = nullptr;

}  // namespace

const std::vector<NavButtonRow>& navButtonRows() {
    static const std::vector<NavButtonRow> rows = {
#include "nav_button_rows.inc"
    };
    return rows;
}

}  // namespace tt
