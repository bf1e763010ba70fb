#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/config/ConfigKeys.h"
#include "server/config/NetworkRange.h"

namespace orvane::server {

// The kinds of value the settings file holds. Each reader checks the type and range of one
// key and stores it only when both are right, so a refused file names what is wrong.

KeyReader Text(std::string& out);
KeyReader Flag(bool& out);
KeyReader Texts(std::vector<std::string>& out);
/// A count that must be at least 1.
KeyReader Count(std::size_t& out);
/// A duration in seconds; 0 switches it off.
KeyReader Seconds(std::chrono::seconds& out);
/// How many failed logins in a row cost nothing: 1 to 1000.
KeyReader FreeFailures(int& out);
/// A whole number from `least` to `most`; `unit` follows them in the error.
KeyReader Within(std::size_t least, std::size_t most, std::string unit, std::size_t& out);
/// A TCP port, 0 to 65535.
KeyReader Port(std::uint16_t& out);
/// One of the log levels spdlog knows by name.
KeyReader LogLevel(std::string& out);
/// Addresses and CIDR blocks.
KeyReader Networks(std::vector<NetworkRange>& out);
/// A postgresql:// or postgres:// URL.
KeyReader PostgresUrl(std::string& out);

}  // namespace orvane::server
