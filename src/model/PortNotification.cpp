#include <quorl/PortNotification.h>

namespace Quorl {

PortNotification::~PortNotification() = default;

} // namespace Quorl
