#include <quorl/Container.h>

namespace Quorl {

Container::~Container() = default;

} // namespace Quorl
