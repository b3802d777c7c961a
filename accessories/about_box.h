#pragma once
// The About box: the product's name, what it is and its version.

namespace accessories {

// Opens the box and returns when its button (or Enter or Esc) closed it.
void AboutBox();

} // namespace accessories
