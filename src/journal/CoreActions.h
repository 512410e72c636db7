// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_COREACTIONS_H
#define QUORL_COREACTIONS_H

#include <quorl/AddRefWrapper.h>

#include "model/EditRecorder.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Quorl {

// The journal's actions for the changes the model tells its recorder of, one
// per kind of change, with the meaning EditRecorder gives its arguments.

std::unique_ptr<EditAction> connectionAction(bool added, Port& a, Port& b, int positionInA, int positionInB);
std::unique_ptr<EditAction> portListAction(bool added, PortList& list, Port& port, std::size_t position);
std::unique_ptr<EditAction> portMoveAction(PortList& list, int from, int to);
std::unique_ptr<EditAction> nodeListAction(bool added, NodeList& list, Node& node, std::size_t position);
std::unique_ptr<EditAction> nodeListReplacedAction(NodeList& list, const std::vector<AddRefWrapper<Node>>& before);
std::unique_ptr<EditAction> portParentAction(Port& port, PortNotification* before);
std::unique_ptr<EditAction> nodeParentAction(Node& node, Compound* before);
std::unique_ptr<EditAction> ownedCompoundAction(Node& node, const AddRefWrapper<Compound>& before);
std::unique_ptr<EditAction> portNameAction(Port& port, const char* before);
std::unique_ptr<EditAction> nodeNameAction(Node& node, const char* before);
std::unique_ptr<EditAction> nodeIdAction(Node& node, const char* before);
std::unique_ptr<EditAction> nodeTypeNameAction(Node& node, const char* before);
std::unique_ptr<EditAction> dataTypeAction(Port& port, const AddRefWrapper<PortDataType>& before);
std::unique_ptr<EditAction> defaultValueAction(Port& port, const char* before);
std::unique_ptr<EditAction> hiddenAction(Port& port, bool before);

} // namespace Quorl

#endif
