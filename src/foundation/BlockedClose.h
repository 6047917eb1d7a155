#pragma once
// A close the window system asks of a window while a modal window over it
// blocks it (the close box of the main window while an entry form is open):
// the platform drops such a request without a word, so the window would stay
// and say nothing. The window's owner learns of each such request here.

#include <functional>

class QWidget;

namespace pd {

// From now on, each close the window system asks of the window while a modal
// window blocks it runs refused (from the event loop, once the request has
// been dropped; a request that comes while an earlier one's refused runs is
// dropped with it). Ends with the window.
void whenCloseIsBlocked(QWidget& window, std::function<void()> refused);

}  // namespace pd
