/*
 * Turns each property of an event into its own JSON line and flushes after the whole event. A
 * failed stream stays failed, so later events return at the top of Write.
 */
#include "services/EventSink.h"

#include <nlohmann/json.hpp>

EventSink::EventSink(const std::string& path) : m_path(path), m_out(path, std::ios::app | std::ios::binary)
{
    if (!m_out) {
        m_error = "Cannot open the events file \"" + path + "\"";
    }
}

void EventSink::Write(double time, const std::string& eventName, const EventProperties& properties)
{
    if (!m_out) {
        return;
    }
    for (const auto& [key, value] : properties) {
        nlohmann::json line = {{"time", time}, {"event", eventName}, {"key", key}};
        std::visit([&line](const auto& boxed) { line["value"] = boxed; }, value);
        // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would
        // throw.
        m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    m_out.flush();
    if (!m_out && m_writeError.empty()) {
        m_writeError = "Cannot write the events file \"" + m_path + "\": the events from game time " +
                       std::to_string(time) + " s on are lost";
    }
}
