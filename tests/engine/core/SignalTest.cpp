/*
 * Checks signals, the slots that listeners use to connect to them, and the manager's table of
 * signals. Listeners append their tag and the value to one shared string, so the text shows who
 * was called and in which order. Connecting puts a slot at the front of the chain, which makes the
 * newest listener the first one called.
 */
#include "engine/core/SignalManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_calls;

struct Listener {
    char tag;
    SignalSlot slot;
    SignalSlot* toDisconnect = nullptr;
    explicit Listener(char t) : tag(t) {}
    void OnValue(int value)
    {
        g_calls += tag;
        g_calls += char('0' + value);
        // Runs inside the emission, after the call is recorded, so a listener that disconnects
        // itself still appears once in the text.
        if (toDisconnect)
            toDisconnect->Disconnect();
    }
};

struct SignalTest : ::testing::Test {
    Signal signal;
    Listener a{'A'}, b{'B'}, c{'C'};
    // Connects a, b, c in that order, so an emission reaches C first. It may be run again in one
    // test, because connecting a slot again moves it to the front.
    void SetUp() override
    {
        g_calls.clear();
        for (Listener* l : {&a, &b, &c})
            l->slot.Connect<&Listener::OnValue>(&signal, l);
    }
};

TEST_F(SignalTest, NewestListenerIsCalledFirst)
{
    signal.EmitObject(1);
    EXPECT_EQ(g_calls, "C1B1A1");
    a.slot.Connect<&Listener::OnValue>(&signal, &a); // reconnecting moves to the front
    g_calls.clear();
    signal.EmitObject(2);
    EXPECT_EQ(g_calls, "A2C2B2");
}

TEST_F(SignalTest, DisconnectingDuringEmissionKeepsTheRestRunning)
{
    struct Case {
        const char* name;
        Listener* caller;
        Listener* target;
        const char* expected;
    };
    // B disconnecting itself must not stop A from being called. When C disconnects B, B is next in
    // line and must be skipped, giving C1A1.
    const Case cases[] = {
        {"itself", &b, &b, "C1B1A1"},
        {"the next one", &c, &b, "C1A1"},
    };
    for (const Case& k : cases) {
        // Restores all three connections and clears the text, since the case before removed a
        // slot.
        SetUp();
        k.caller->toDisconnect = &k.target->slot;
        signal.EmitObject(1);
        EXPECT_EQ(g_calls, k.expected) << k.name;
        k.caller->toDisconnect = nullptr;
    }
}

TEST_F(SignalTest, DestroyedListenerLeavesTheChain)
{
    {
        // Going out of scope has to unlink the slot. A slot left linked would be called first by
        // the emission below, on a dead listener.
        Listener temporary{'T'};
        temporary.slot.Connect<&Listener::OnValue>(&signal, &temporary);
    }
    b.slot.Disconnect();
    signal.EmitObject(3);
    EXPECT_EQ(g_calls, "C3A3");
}

struct Node : ref_object {};

struct RefListener {
    SignalSlot slot;
    ref<Node>* kept = nullptr;
    void OnEnded(ref<Node>* node) { kept = node; }
};

TEST(SignalReferenceTest, EachListenerOwnsItsOwnReference)
{
    Signal signal;
    RefListener first, second;
    first.slot.Connect<&RefListener::OnEnded>(&signal, &first);
    second.slot.Connect<&RefListener::OnEnded>(&signal, &second);
    auto* node = new Node();
    // Each listener receives a separate reference allocated for it, and so must delete its own;
    // the node still belongs to the test.
    signal.EmitReference(node);
    ASSERT_NE(first.kept, nullptr);
    ASSERT_NE(first.kept, second.kept);
    EXPECT_EQ(first.kept->Get(), node);
    delete node;
    EXPECT_FALSE(first.kept->IsValid());
    EXPECT_FALSE(second.kept->IsValid());
    delete first.kept;
    delete second.kept;
}

TEST(SignalManagerTest, AddSignalsGrowsTheTableAndDropsConnections)
{
    SignalManager manager;
    // A new manager accepts ids up to 16. Adding two signals makes 17 and 18 valid, and ids
    // outside the table answer null.
    EXPECT_NE(manager.GetSignal(16), nullptr);
    EXPECT_EQ(manager.GetSignal(17), nullptr);
    EXPECT_EQ(manager.GetSignal(-1), nullptr);
    Listener listener{'L'};
    listener.slot.Connect<&Listener::OnValue>(manager.GetSignal(SignalPauseChanged), &listener);
    EXPECT_TRUE(manager.AddSignals(2));
    EXPECT_NE(manager.GetSignal(18), nullptr);
    EXPECT_EQ(manager.GetSignal(19), nullptr);
    // Growing the table drops existing connections, so signals have to be added before listeners
    // connect, or the listeners must connect again.
    EXPECT_FALSE(listener.slot.IsConnected());
}

} // namespace
