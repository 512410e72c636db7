#ifndef QUORL_QUORL_H
#define QUORL_QUORL_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Namable.h>
#include <quorl/PortNotification.h>
#include <quorl/PropertyList.h>
#include <quorl/ReferenceCounted.h>
#include <quorl/StatusStr.h>

#endif
