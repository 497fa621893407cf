#pragma once
// Where analytics events end up on the desktop: a file that receives one JSON object a
// line, {"time": game seconds, "event": name, "key": property, "value": value}, appended
// and flushed at once so that nothing is lost when the program stops.

#include "services/EventValue.h"

#include <fstream>
#include <memory>
#include <string>

class EventSink {
public:
    /// Opens `path` for appending; Error() tells why when it cannot be opened.
    explicit EventSink(const std::string& path);

    const std::string& Error() const { return m_error; }
    /// Why a write failed (the first failure; later events are lost too), or empty.
    const std::string& WriteError() const { return m_writeError; }
    /// Writes one line per property, at game time `time`.
    void Write(double time, const std::string& eventName, const EventProperties& properties);

private:
    std::string m_path;
    std::ofstream m_out;
    std::string m_error;
    std::string m_writeError;
};
