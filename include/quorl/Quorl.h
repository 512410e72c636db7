// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_QUORL_H
#define QUORL_QUORL_H

// The whole public interface of the library.

#include <quorl/AddRefWrapper.h>
#include <quorl/Compound.h>
#include <quorl/ConnectCommand.h>
#include <quorl/Container.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/Diagnostics.h>
#include <quorl/EditGroup.h>
#include <quorl/EditJournal.h>
#include <quorl/ExpandCompoundCommand.h>
#include <quorl/Export.h>
#include <quorl/Host.h>
#include <quorl/HostEditor.h>
#include <quorl/HostEditorNotifier.h>
#include <quorl/Metadata.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/Namable.h>
#include <quorl/NetworkCheck.h>
#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>
#include <quorl/NodeDefinition.h>
#include <quorl/NodeLibrary.h>
#include <quorl/NodeList.h>
#include <quorl/PluginInfo.h>
#include <quorl/PluginRegistrar.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortIOType.h>
#include <quorl/PortList.h>
#include <quorl/PortNotification.h>
#include <quorl/PropertyList.h>
#include <quorl/ReferenceCounted.h>
#include <quorl/Runtime.h>
#include <quorl/StatusStr.h>
#include <quorl/UniqueNodeName.h>
#include <quorl/Version.h>

#endif
