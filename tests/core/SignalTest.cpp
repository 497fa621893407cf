/*
 * Checks a small signal class: Connect returns an id, Disconnect takes it back, and Emit calls the
 * listeners in the order they were connected. The second test changes the list from inside a
 * running emit. Unlike the message bus, a removal there takes effect at once, while an addition
 * waits for the next emit.
 */
#include "core/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Signal, CallsEachListenerInConnectionOrderWithTheValue)
{
    Signal<int> changed;
    std::vector<std::string> heard;
    changed.Connect([&heard](int value) { heard.push_back("a" + std::to_string(value)); });
    const auto b = changed.Connect([&heard](int value) { heard.push_back("b" + std::to_string(value)); });
    changed.Emit(3);
    changed.Disconnect(b);
    changed.Emit(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"a3", "b3", "a4"}));
}

TEST(Signal, AListenerMayDisconnectAnotherOrConnectOneWhileCalled)
{
    Signal<> fired;
    std::vector<std::string> heard;
    // Captured by reference below, because the id is not known until the second listener has been
    // connected.
    Signal<>::ConnectionId second = 0;
    fired.Connect([&] {
        heard.push_back("first");
        fired.Disconnect(second);
        fired.Connect([&heard] { heard.push_back("late"); });
    });
    second = fired.Connect([&heard] { heard.push_back("second"); });
    fired.Emit();
    EXPECT_EQ(heard, std::vector<std::string>{"first"}) << "a listener gone during the emit is not called; a new one waits";
    heard.clear();
    fired.Emit();
    // The first listener runs again, disconnects an id that is already gone without harm, and adds
    // another "late". That one waits too, so only one is heard.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}
