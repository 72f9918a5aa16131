#pragma once
#include <memory>

#include "platform/store/progress_code.hpp"

namespace eng {

// The page's way to carry progress: an export downloads "ruvuruzav-progress.txt" and copies the
// code to the clipboard; an import reads a file the player picks, or a code pasted into the
// browser's prompt. It also asks the browser to keep the site's storage for good
// (navigator.storage.persist()) and reports the answer.
std::unique_ptr<ProgressPort> browserProgressPort();

} // namespace eng
