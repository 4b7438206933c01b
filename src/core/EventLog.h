#pragma once
// The game's analytics hook: callers report named events; nothing is recorded.
#include <string>

class EventLog {
public:
    void finish() {}
    void logEvent(std::string /*name*/, bool /*flag*/) {}
    void logEventWithParams(std::string /*name*/, bool /*flag*/,
                            std::string /*key1*/ = {}, std::string /*value1*/ = {},
                            std::string /*key2*/ = {}, std::string /*value2*/ = {},
                            std::string /*key3*/ = {}, std::string /*value3*/ = {}) {}
};
