#include "store/ItemCounter.h"

namespace Zelk {

thread_local Engine::Event<> ItemCounter::refresh;

} // namespace Zelk
