#include <quorl/PluginInfo.h>

namespace Quorl {

PluginInfo::~PluginInfo() = default;

} // namespace Quorl
