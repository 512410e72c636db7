#include "registry/HostRegistry.h"

namespace Quorl {

HostRegistry& hostRegistry()
{
    static HostRegistry registry;
    return registry;
}

} // namespace Quorl
