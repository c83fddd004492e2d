#pragma once

#include <string>

namespace desktop {

// Shows a modal error box with no owner window; without a display the text goes to standard error.
void ShowErrorMessageBox(const std::string& caption, const std::string& text);

}  // namespace desktop
