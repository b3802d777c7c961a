#include "accessories/accessories.h"

namespace accessories {

// FIXME: the dialogs of this family are not built yet; their menu positions
// run nothing until then.
void IconEditorInstall() {}

} // namespace accessories
