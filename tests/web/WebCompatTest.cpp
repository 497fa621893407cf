// The browser build's additions to emscripten's libc++ 13 (cmake/web-compat), compiled with
// em++ and run under node: the number texts the game shows and reads must come out as with a
// complete C++20 library. Prints "N passed, N failed"; exits 1 on any failure.
#include <algorithm>
#include <bit>
#include <charconv>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace {

int passed = 0;
int failed = 0;

// Counts one check and prints its text only on failure. The text is built by the caller before the
// call, so it is assembled for passing checks too.
void Check(bool ok, const std::string& what)
{
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// to_chars writes no terminating zero, so the string is built from the range up to the returned
// end. On failure it returns "error", which matches none of the expected texts.
std::string Shortest(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : "error";
}

std::string Fixed(double value, int precision)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
    return error == std::errc() ? std::string(buffer, end) : "error";
}

// One from_chars case. The value and the count of characters used are compared only when ok is
// true.
struct Read {
    const char* text;
    bool ok;
    double value;
    size_t used;
};

// A minimal generator. Task has no destructor and a copy shares the same handle, so whoever holds
// it must call destroy() exactly once.
struct Task {
    struct promise_type {
        Task get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body does not start until the first resume(), so no value is available before that.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() can still be asked and destroy()
        // is still valid after the body has finished.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
        // Leaves the value in the promise, where the caller reads it before resuming again.
        std::suspend_always yield_value(int value)
        {
            last = value;
            return {};
        }
        int last = 0;
    };
    std::coroutine_handle<promise_type> handle;
};

Task CountTo(int limit)
{
    for (int i = 1; i <= limit; ++i) {
        co_yield i;
    }
}

} // namespace

int main()
{
    // The shortest text that reads back as the same value.
    const struct {
        double value;
        const char* text;
    } shortest[] = {{0.1, "0.1"}, {1.5, "1.5"}, {-2.25, "-2.25"}, {0.3, "0.3"}, {1.0 / 3.0, "0.3333333333333333"},
                    {123456.0, "123456"}, {1e21, "1e+21"}, {0.0, "0"}};
    // The shorter of plain and exponent form is expected: 123456 stays plain, while 1e21 becomes
    // "1e+21" instead of 22 digits.
    for (const auto& c : shortest) {
        Check(Shortest(c.value) == c.text, "to_chars(" + std::string(c.text) + ") gave " + Shortest(c.value));
    }
    // The float overload needs only enough digits to single out a float; the same value widened to
    // double would need more.
    float third = 1.0f / 3.0f;
    char floatText[32];
    const auto floatEnd = std::to_chars(floatText, floatText + sizeof(floatText), third).ptr;
    Check(std::string(floatText, floatEnd) == "0.33333334", "float shortest gave " + std::string(floatText, floatEnd));
    Check(Fixed(1234567.0, 0) == "1234567", "fixed 0 gave " + Fixed(1234567.0, 0));
    Check(Fixed(2.5, 2) == "2.50", "fixed 2 gave " + Fixed(2.5, 2));
    char tiny[3];
    // 12345 needs five characters and the buffer holds three.
    Check(std::to_chars(tiny, tiny + sizeof(tiny), 12345.0).ec == std::errc::value_too_large, "a short buffer is refused");

    // Reading follows from_chars: no leading space or '+', no hex prefix, stops at the first
    // character that is not part of the number.
    const Read reads[] = {{"2.5", true, 2.5, 3},  {"-0.75", true, -0.75, 5}, {"1e3", true, 1000.0, 3},
                          {"7abc", true, 7.0, 1}, {"+1", false, 0, 0},       {" 1", false, 0, 0},
                          {"0x10", false, 0, 0},  {"", false, 0, 0},         {"abc", false, 0, 0}};
    for (const Read& r : reads) {
        double value = 0.0;
        const std::string_view text(r.text);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool ok = error == std::errc();
        Check(ok == r.ok && (!ok || (value == r.value && static_cast<size_t>(end - text.data()) == r.used)),
              "from_chars(\"" + std::string(r.text) + "\")");
    }
    // The text is well formed but beyond the largest double, about 1.8e308, so the error differs
    // from that for unreadable text.
    double huge = 0.0;
    const std::string_view tooBig = "1e999";
    Check(std::from_chars(tooBig.data(), tooBig.data() + tooBig.size(), huge).ec == std::errc::result_out_of_range,
          "from_chars(1e999) is out of range");

    Check(std::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u, "bit_cast of 1.0f");
    // Setting bit 0x20 folds ASCII letters to lower case: 'T' (0x54) becomes 't' (0x74).
    Check(std::ranges::equal(std::string_view("Test"), std::string_view("tEST"),
                             [](char a, char b) { return (a | 0x20) == (b | 0x20); }),
          "ranges::equal with a predicate");
    Check(!std::ranges::equal(std::string_view("Test"), std::string_view("Tes")), "ranges::equal of unequal lengths");

    Task task = CountTo(3);
    int sum = 0;
    while (!task.handle.done()) {
        task.handle.resume();
        // The fourth resume() leaves the loop in CountTo and yields nothing. Without this second
        // test the stale 3 would be added again, giving 9 instead of 6.
        if (!task.handle.done()) {
            sum += task.handle.promise().last;
        }
    }
    task.handle.destroy();
    Check(sum == 6, "a coroutine yields 1, 2, 3");

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
