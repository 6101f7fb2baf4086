#include "ui/CPanel.h"

namespace Zelk {

thread_local int CPanel::uiAnimation = 0;

} // namespace Zelk
