#pragma once

class QWidget;

namespace scrapwell {

// Centres `dialog` over its owner's window; where that would put any part of
// it off the owner's screen, centres it on that screen instead. Without an
// owner, centred on the primary screen.
void PlaceOverOwner(QWidget& dialog, QWidget* owner);

}  // namespace scrapwell
