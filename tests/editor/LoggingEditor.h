// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_LOGGINGEDITOR_H
#define QUORL_TESTS_LOGGINGEDITOR_H

// An editor that logs its name for every callback it gets, keeps the arguments,
// and on its first callback runs an action the test gives it: registering,
// unregistering or destroying editors, or starting another delivery.

#include <quorl/HostEditor.h>
#include <quorl/Port.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QuorlTest {

// The arguments of one callback; what a callback does not pass stays empty.
struct Received {
    int type = -1;
    Quorl::Port* first = nullptr;
    Quorl::Port* second = nullptr;
    std::string firstName; // read while the callback runs
    Quorl::Compound* compound = nullptr;
    Quorl::Node* node = nullptr;
};

class LoggingEditor : public Quorl::HostEditor {
public:
    LoggingEditor(std::string editorName, std::vector<std::string>& calls) : name(std::move(editorName)), m_calls(calls)
    {
    }

    const std::string name;
    std::vector<Received> received;
    std::function<void()> onFirstCall;

    void quorl_onConnectionChange(Quorl::ECnxChangeType type, const Quorl::AddRefWrapper<Quorl::Port>& first,
                                  const Quorl::AddRefWrapper<Quorl::Port>& second) override
    {
        heard(portPair(type, first, second));
    }
    void quorl_onCompoundConnectionChange(Quorl::ECnxChangeType type, const Quorl::AddRefWrapper<Quorl::Port>& first,
                                          const Quorl::AddRefWrapper<Quorl::Port>& second) override
    {
        heard(portPair(type, first, second));
    }
    void quorl_onCompoundPortChange(Quorl::ECompoundPortChangeType type,
                                    const Quorl::AddRefWrapper<Quorl::Port>& port) override
    {
        heard(portPair(type, port, Quorl::AddRefWrapper<Quorl::Port>()));
    }
    void quorl_onNodeChange(Quorl::ENodeChangeType type, const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                            const Quorl::AddRefWrapper<Quorl::Node>& node) override
    {
        Received call;
        call.type = type;
        call.compound = compound.get();
        call.node = node.get();
        heard(call);
    }

private:
    static Received portPair(int type, const Quorl::AddRefWrapper<Quorl::Port>& first,
                             const Quorl::AddRefWrapper<Quorl::Port>& second)
    {
        Received call;
        call.type = type;
        call.first = first.get();
        call.second = second.get();
        call.firstName = first ? first->getName() : "";
        return call;
    }

    void heard(const Received& call)
    {
        received.push_back(call);
        m_calls.push_back(name);
        if (!onFirstCall)
            return;
        const std::function<void()> action = std::move(onFirstCall);
        onFirstCall = nullptr;
        action(); // may destroy this editor: nothing of it is touched afterwards
    }

    std::vector<std::string>& m_calls;
};

} // namespace QuorlTest

#endif
