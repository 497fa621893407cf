/*
 * Covers the message bus, where listeners register for a message type and each send calls them in
 * order. Listeners share one call log, so a single comparison shows both who was called and in
 * which order. Most tests change the registrations from inside a callback, which pins the main
 * rule: a send works on the list as it stood when it began, and changes count from the next send
 * on, nested ones included. The last tests cover payloads, the values that travel with a message.
 */
#include "core/Send.h"

#include "support/GameTest.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

/// A bus listener that records its calls and can run an action inside them.
struct Listener {
    Listener(Calls* log, std::string listenerName) : calls(log), name(std::move(listenerName)) {}

    // The name is logged before the action runs, so calls made by a nested send appear after this
    // one in the log.
    void OnGameStart(const Payload& payload)
    {
        calls->push_back(name);
        // Only the address is kept, to be compared later. The payload itself belongs to the
        // sender.
        lastPayload = &payload;
        if (during) {
            during();
        }
    }
    void CoinChange(const Payload&) { calls->push_back(name + ".CoinChange"); }

    // Each call builds a new callback. Unregister still finds the old one because equality looks
    // at owner and method, not at the callback object.
    BroadcastCallBack Callback() { return BroadcastCallBack::Bind(this, &Listener::OnGameStart); }
    void Register() { Send::RegisterMsg(SendType::OnGameStart, Callback()); }
    void Unregister() { Send::UnregisterMsg(SendType::OnGameStart, Callback()); }

    // Borrowed from the fixture and shared by the listeners, so it has to outlive them.
    Calls* calls;
    std::string name;
    // Optional action run inside OnGameStart; empty means just record the call.
    std::function<void()> during;
    const Payload* lastPayload = nullptr;
};

void SendGameStart() { Send::SendMsg(SendType::OnGameStart); }

} // namespace

class MessageBus : public GameTest {
protected:
    Calls m_calls;
    Listener a{&m_calls, "A"};
    Listener b{&m_calls, "B"};
    Listener c{&m_calls, "C"};
};

TEST_F(MessageBus, CallsListenersInRegistrationOrderAndKeepsDuplicatesOnce)
{
    b.Register();
    // Registering b before a shows that the order comes from registration and not from the names
    // or addresses.
    a.Register();
    // The second registration is dropped and does not move the listener, so the count stays at
    // two.
    a.Register();
    SendGameStart();
    EXPECT_EQ(m_calls, (Calls{"B", "A"}));
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::OnGameStart), 2u);
}

TEST_F(MessageBus, ListenerUnregisteredDuringSendIsStillCalledInThatSendOnly)
{
    a.Register();
    b.Register();
    // b is removed while the send is still on its way to it. It is called once more, so a listener
    // must live until the running send ends.
    a.during = [this] { b.Unregister(); };
    SendGameStart();
    EXPECT_EQ(m_calls, (Calls{"A", "B"}));

    m_calls.clear();
    SendGameStart();
    EXPECT_EQ(m_calls, Calls{"A"});
}

TEST_F(MessageBus, ListenerRegisteredDuringSendIsFirstCalledByTheNextSend)
{
    a.Register();
    a.during = [this] { c.Register(); };
    SendGameStart();
    EXPECT_EQ(m_calls, Calls{"A"});

    m_calls.clear();
    // The action runs again here and registers c a second time. The duplicate is ignored, so C is
    // heard only once.
    SendGameStart();
    EXPECT_EQ(m_calls, (Calls{"A", "C"}));
}

TEST_F(MessageBus, SendWithoutListenersDoesNothing)
{
    SendGameStart();
    a.Register();
    a.Unregister();
    SendGameStart();
    // Unregistering a listener that is already gone is allowed and logs nothing.
    a.Unregister();
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(m_log.Texts().empty());
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::OnGameStart), 0u);
}

TEST_F(MessageBus, TwoOwnersOfTheSameMethodAreTwoListeners)
{
    a.Register();
    b.Register();
    // Both callbacks point to the same method, so only the owner decides which one is removed.
    a.Unregister();
    SendGameStart();
    EXPECT_EQ(m_calls, Calls{"B"});
}

TEST_F(MessageBus, ListenerEqualityIsOwnerAndMethod)
{
    EXPECT_TRUE(a.Callback() == BroadcastCallBack::Bind(&a, &Listener::OnGameStart));
    EXPECT_FALSE(a.Callback() == b.Callback());
    EXPECT_FALSE(a.Callback() == BroadcastCallBack::Bind(&a, &Listener::CoinChange));

    // One owner with two methods on the same message makes two entries, and removing OnGameStart
    // must leave this one.
    Send::RegisterMsg(SendType::OnGameStart, BroadcastCallBack::Bind(&a, &Listener::CoinChange));
    a.Register();
    a.Unregister();
    SendGameStart();
    EXPECT_EQ(m_calls, Calls{"A.CoinChange"}) << "unregistering one method leaves the other";
}

TEST_F(MessageBus, ThrowingListenerSkipsLaterListenersAndReachesTheSender)
{
    a.Register();
    b.Register();
    c.Register();
    b.during = [] { throw std::runtime_error("listener failed"); };

    // The bus does not catch the exception: it ends the loop at b, so c misses this send, and the
    // sender has to handle it.
    EXPECT_THROW(SendGameStart(), std::runtime_error);
    EXPECT_EQ(m_calls, (Calls{"A", "B"}));

    b.during = nullptr;
    m_calls.clear();
    SendGameStart();
    // The registrations outlive the exception, so c is called again once b stops throwing.
    EXPECT_EQ(m_calls, (Calls{"A", "B", "C"})) << "the bus is intact after the error";
}

TEST_F(MessageBus, NestedSendCompletesInsideTheListener)
{
    Listener coins{&m_calls, "Coins"};
    Send::RegisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(&coins, &Listener::CoinChange));
    a.Register();
    b.Register();
    // The inner send runs to its end before the outer one goes on, which puts the coin call
    // between A and B.
    a.during = [] { Send::SendMsg(SendType::CoinChange, Payload{12.5}); };
    SendGameStart();
    EXPECT_EQ(m_calls, (Calls{"A", "Coins.CoinChange", "B"}));
}

TEST_F(MessageBus, MessagesWithoutDataShareOneEmptyPayload)
{
    a.Register();
    SendGameStart();
    ASSERT_NE(a.lastPayload, nullptr);
    // Comparing addresses shows that no new payload is built for a message without data. Equal
    // contents alone would not prove that.
    EXPECT_EQ(a.lastPayload, &Send::EMPTY);
    EXPECT_TRUE(a.lastPayload->empty());
}

TEST_F(MessageBus, PayloadReaderGivesTypedValuesAndLogsMismatches)
{
    // Elements are read by position and by exact type, so the order here is what the indices below
    // refer to.
    const Payload payload{7, 2.5f, std::string("Coin"), FloorType::Axe};
    EXPECT_EQ(PayloadReader::Read<int>(payload, 0, "FloorEarnCoin"), 7);
    EXPECT_EQ(PayloadReader::Read<float>(payload, 1, "AddEXP"), 2.5f);
    EXPECT_EQ(PayloadReader::Read<std::string>(payload, 2, "PlayFX"), "Coin");
    EXPECT_EQ(PayloadReader::Read<FloorType>(payload, 3, "GetWeapon"), FloorType::Axe);
    EXPECT_TRUE(m_log.Texts().empty());

    struct Case {
        std::optional<int> read;
        const char* logged;
    };
    // Index 4 is one past the last element and gives the same message as a wrong type, so callers
    // need no length check of their own. The reads run while this table is being built, before the
    // loop looks at the log.
    const Case mismatches[] = {
        {PayloadReader::Read<int>(payload, 1, "AddEXP"), "AddEXP: payload element 1 is not int"},
        {PayloadReader::Read<int>(payload, 3, "GetWeapon"), "GetWeapon: payload element 3 is not int"},
        {PayloadReader::Read<int>(payload, 4, "FinishCheck"), "FinishCheck: payload element 4 is not int"},
        {PayloadReader::Read<int>(Send::EMPTY, 0, "OnFloorUpgrade"), "OnFloorUpgrade: payload element 0 is not int"},
    };
    for (const Case& mismatch : mismatches) {
        EXPECT_FALSE(mismatch.read.has_value()) << mismatch.logged;
        EXPECT_EQ(m_log.Count(mismatch.logged), 1) << mismatch.logged;
    }
    // Element 1 holds a float, and no conversion is made even where it would lose nothing.
    EXPECT_FALSE(PayloadReader::Read<double>(payload, 1, "CoinChange").has_value()) << "a float is not a double";
    EXPECT_TRUE(m_log.Contains("CoinChange: payload element 1 is not double"));
}

TEST_F(MessageBus, ChangesDuringASendReachANestedSendButNotTheOuterOne)
{
    a.Register();
    b.Register();
    a.during = [this] {
        a.during = nullptr;
        b.Unregister();
        c.Register();
        SendGameStart();
    };
    SendGameStart();
    // The outer send starts with A and B. Inside A, b leaves and c joins, so the nested send calls
    // A and C. Then the outer send resumes its own list and still calls B.
    EXPECT_EQ(m_calls, (Calls{"A", "A", "C", "B"})) << "the nested send sees the change, the outer one its snapshot";

    m_calls.clear();
    SendGameStart();
    EXPECT_EQ(m_calls, (Calls{"A", "C"}));
}

TEST_F(MessageBus, ListenerRemovedAndAddedAgainDuringASendMovesToTheEndAfterIt)
{
    a.Register();
    b.Register();
    c.Register();
    a.during = [this] {
        a.during = nullptr;
        b.Unregister();
        b.Register();
    };
    SendGameStart();
    // The running send keeps b in its old place and calls it just once, although b was removed and
    // added again.
    EXPECT_EQ(m_calls, (Calls{"A", "B", "C"}));

    m_calls.clear();
    SendGameStart();
    // Registering again appends, so b loses its place and follows c.
    EXPECT_EQ(m_calls, (Calls{"A", "C", "B"}));
}

TEST_F(MessageBus, PayloadsOfAnyLengthKeepTheirValuesInOrder)
{
    // Seven values of different types, among them a string long enough to need heap storage, so
    // copying and growing are tested with elements that own memory.
    const std::vector<PayloadValue> values{1, 2.5f, 3.25, std::string("a string too long to be stored in place"),
                                           glm::vec3(1.0f, 2.0f, 3.0f), FloorType::Ring, BuildType::Minecar};
    // Runs from zero to seven elements, so the empty payload and any change of storage as it grows
    // are included.
    for (size_t length = 0; length <= values.size(); ++length) {
        SCOPED_TRACE(length);
        Payload payload;
        for (size_t i = 0; i < length; ++i) {
            payload.push_back(values[i]);
        }
        ASSERT_EQ(payload.size(), length);
        EXPECT_EQ(payload.empty(), length == 0);
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(), values.begin()));
        const Payload copy = payload;
        EXPECT_EQ(copy, payload);
        // An extra element alone must make two payloads unequal, even though the shared start is
        // the same.
        Payload longer = payload;
        longer.push_back(0);
        EXPECT_NE(longer, payload);
        if (length > 0) {
            Payload rebuilt;
            // Copies all but the last element and then adds a different one, so length and start
            // agree and only the last value can tell the two apart. Length zero is left out,
            // having no last element.
            for (size_t i = 0; i + 1 < length; ++i) {
                rebuilt.push_back(values[i]);
            }
            rebuilt.push_back(std::string("other"));
            EXPECT_NE(rebuilt, payload);
        }
    }
    EXPECT_EQ((Payload{7, std::string("Coin")}), (Payload{7, std::string("Coin")}));
}
