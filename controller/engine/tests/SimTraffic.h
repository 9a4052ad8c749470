// Reading back what the simulated device received during a test, from the
// simulator's traffic log, and checking it against the job streaming rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SimExchange {
    std::string request;
    std::string reply; // empty when the device gave none
};

// Every request in order with the reply that followed it.
std::vector<SimExchange> ReadTraffic(const std::string& logPath);

// The traffic cut before every "r" (a job's first request, also the last of
// a connection's start-up); what came before the first "r" is dropped.
std::vector<std::vector<SimExchange>> SplitAtFifoResets(const std::vector<SimExchange>& traffic);

// Checks one job's traffic (starting at its "r") against the listing: the
// accepted lines are exactly the listing in order, a refused line is the one
// offered next, and every line offered is followed by exactly one status read.
// Empty when all holds, else what broke.
std::string CheckStreaming(const std::vector<SimExchange>& job, const std::vector<std::string>& lines);

// For a job that may have ended early: the lines the device got are the
// listing's first ones in order, none twice and none left out (a refused
// line is offered again), and no second FIFO reset came. Empty when all
// holds, else what broke.
std::string CheckStreamedPrefix(const std::vector<SimExchange>& job, const std::vector<std::string>& lines);

// The G-code line a status reply ("g10:<status>;<line>;...") reports;
// nothing for any other exchange.
std::optional<std::int32_t> ReportedLine(const SimExchange& exchange);
// The line the last status reply among the first `count` exchanges reported.
std::optional<std::int32_t> LastReportedLine(const std::vector<SimExchange>& traffic, std::size_t count);

// How often request occurs.
int CountRequests(const std::vector<SimExchange>& traffic, const std::string& request);
